#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// One kind of the chip catalogue: the chip-type name, the template it is made from and whether the
// template exists once per colour (the colour name is then appended to `contentName`).
struct ChipInfo {
    std::string name;
    std::string contentName;
    bool color = true;

    // Reads config/chipInfos.json: a list of {"name", "contentName", "color"}. Each problem is one line
    // "FILE: entry N: FIELD: what was expected"; the entries that read cleanly are returned.
    static std::vector<ChipInfo> ParseList(std::string_view text, const std::string& fileName,
                                           std::vector<std::string>& errors);
};

} // namespace Zelk
