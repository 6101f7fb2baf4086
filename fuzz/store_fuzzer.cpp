// libFuzzer target for the store's content reader: any bytes give either a catalogue or error lines, and
// an accepted catalogue holds only identifiers the stored inventory can keep, each item once.
#include "store/StoreConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::StoreConfigResult result = Zelk::StoreConfig::Parse(text, "fuzz.json");
    if (result.value.has_value() == !result.errors.empty())
        std::abort();
    if (!result.value)
        return 0;
    for (const Zelk::ItemInfo& item : result.value->items)
        if (!Zelk::IsItemIdentifier(item.id) || result.value->FindItem(item.id) != &item)
            std::abort();
    for (const Zelk::TestStoreProduct& product : result.value->testStore)
        if (product.price.empty())
            std::abort();
    return 0;
}
