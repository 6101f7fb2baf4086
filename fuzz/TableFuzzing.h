// What the targets of the configuration tables share: the chip names of the shipped catalogue, which the
// matching tables are checked against, and the check that every problem line names the file.
#pragma once

#include "FuzzData.h"
#include "core/ChipInfo.h"
#include "engine/TextFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ZelkFuzz {

inline const std::vector<std::string>& ShippedChipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> errors, out;
        const auto file = ZelkFuzz::DataDir() / "config" / "chipInfos.json";
        for (const Zelk::ChipInfo& info :
             Zelk::ChipInfo::ParseList(Engine::ReadTextFile(file).value_or(""), "chipInfos", errors))
            out.push_back(info.name);
        if (!errors.empty() || out.empty())
            std::abort(); // the shipped catalogue reads
        return out;
    }();
    return names;
}

inline void EveryLineNames(const std::vector<std::string>& lines, const std::string& file) {
    for (const std::string& line : lines)
        if (line.rfind(file + ": ", 0) != 0)
            std::abort();
}

} // namespace ZelkFuzz
