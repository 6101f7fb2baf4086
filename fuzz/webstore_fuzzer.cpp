// libFuzzer target for the browser's store record: any bytes give a store (the record's values, or an
// empty store with the record kept aside), and what an accepted record holds is written and read back
// unchanged.
#include "platform/web/WebStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto values = Zelk::Web::WebStore::Parse(text, why);
    if (values.has_value() == !why.empty())
        std::abort();
    if (!values)
        return 0;
    const std::string written = Zelk::Web::WebStore::Text(*values);
    std::string again;
    const auto back = Zelk::Web::WebStore::Parse(written, again);
    if (!back || *back != *values)
        std::abort();
    return 0;
}
