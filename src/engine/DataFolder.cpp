/*
 * Finds the data folder by testing candidate paths for the file levels/index.json, first at two
 * places next to the program's bin folder, then in its parents. A failed file test counts as no
 * match.
 */
#include "engine/DataFolder.h"

#include <system_error>

namespace Engine {

namespace {

bool IsDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "levels" / "index.json", ec);
}

} // namespace

std::filesystem::path FindDataFolderFor(const std::filesystem::path& program) {
    std::error_code ec;
    // Links are resolved first, so a program started through a link is searched for from its real
    // place.
    const std::filesystem::path real = std::filesystem::weakly_canonical(program, ec);
    const std::filesystem::path bin = (ec ? program : real).parent_path();
    const std::filesystem::path prefix = bin.parent_path();
    for (const std::filesystem::path& installed :
         {prefix / "share" / "zelk", prefix / "share" / "games" / "zelk"})
        if (IsDataFolder(installed))
            return installed;
    // A build tree sits a few folders below the source tree's root.
    std::filesystem::path up = bin;
    // Six folders at most are tested, the program's own first.
    for (int i = 0; i < 6 && !up.empty(); ++i) {
        if (IsDataFolder(up / "data"))
            return up / "data";
        // The root is its own parent: climbing further would test it again.
        if (up == up.parent_path())
            break;
        up = up.parent_path();
    }
    return {};
}

std::filesystem::path FindDataFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return FindDataFolderFor(self);
}

} // namespace Engine
