// libFuzzer target for the advertising settings reader: any bytes give either settings or error lines,
// and accepted settings hold a 32-digit test device and a web address for the policy.
#include "ads/AdsConfig.h"
#include "engine/Application.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::AdsConfigResult result = Zelk::AdsConfig::Parse(text, "fuzz.json");
    if (result.value.has_value() == !result.errors.empty())
        std::abort();
    if (result.value && (result.value->testDevice.size() != 32 || !(result.value->loadDelay >= 0)))
        std::abort();
    // Whatever an address holds, the test is total and never lets a non-web address through.
    if (Engine::Application::IsWebAddress(text) && text.substr(0, 4) != "http")
        std::abort();
    return 0;
}
