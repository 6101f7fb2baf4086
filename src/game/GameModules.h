#pragma once

#include <vector>

namespace Zelk {

class ContentSet;

// One folder of the game as the game as a whole sees it: how its component classes are registered, how its
// class-wide state is put back for a new world, how its content is read and checked. Any part may be left
// out. The rows are in the order they are walked: a reader may use what an earlier row read.
struct GameModule {
    const char* folder;
    // Lists the folder's component classes in the component registry (once per process).
    void (*registerComponents)();
    // Puts the folder's class-wide state back as a new world finds it; run when a world is made and when it
    // ends. Each row resets only what its own folder owns.
    void (*reset)();
    // Reads the folder's tables into the set, through its content reader; problems go to its report.
    void (*read)(ContentSet& set);
    // Checks the folder's tables against the others' once every row has read.
    void (*check)(ContentSet& set);
};

// The module table: every game folder, bottom up. Registration (GameStart::RegisterAll), the world reset,
// loading (ContentSet) and `zelk-lab check` all walk it.
const std::vector<GameModule>& GameModules();

} // namespace Zelk
