#pragma once

#include <filesystem>

namespace Engine {

// Where a program's data folder is, found from where the program itself is, never from a path fixed when
// it was built: installed, the programs sit in PREFIX/bin and the data in PREFIX/share/zelk, or, in Debian's
// layout for games, in PREFIX/games and PREFIX/share/games/zelk; in a build of the source tree
// (build/<preset>/src/zelk) the data folder is the tree's data/, found by walking up from the program. A
// folder counts when it has a level index. Empty when none is found.
std::filesystem::path FindDataFolder();

// The same search, starting from a given program file (the running one in FindDataFolder).
std::filesystem::path FindDataFolderFor(const std::filesystem::path& program);

} // namespace Engine
