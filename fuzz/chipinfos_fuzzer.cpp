// libFuzzer target for the chip catalogue (config/chipInfos.json): any bytes give the entries that read
// cleanly and error lines naming the file, never a crash; every kind kept has a name of its own and a
// template name.
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "TableFuzzing.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const std::vector<Zelk::ChipInfo> infos = Zelk::ChipInfo::ParseList(text, "fuzz.json", errors);
    ZelkFuzz::EveryLineNames(errors, "fuzz.json");
    std::set<std::string> names;
    for (const Zelk::ChipInfo& info : infos)
        if (info.name.empty() || info.contentName.empty() || !names.insert(info.name).second)
            std::abort();
    return 0;
}
