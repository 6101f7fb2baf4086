#pragma once

#include "core/LevelProfile.h"

#include <map>
#include <memory>

namespace Zelk {

// The level registry: every level's profile by level number, level 1 first.
class Level {
public:
    using Table = std::map<int, std::shared_ptr<const LevelProfile>>;

    // The shipped levels, shared read-only by every world of the process once the game data is loaded
    // (GameData::Load); empty before.
    static const Table& all();

    // Enters a level found at `position` (0-based) of its list as level position + 1, overwriting the
    // authored number. The first registration of a number wins; false when the number was taken.
    static bool Register(Table& table, int position, LevelProfile profile);

    // Selects a level from the map or as the next one: it becomes LevelProfile::main, then the player is
    // offered to play it, or told that no life is left. Ignored while a panel is animating and for a
    // number that is not registered. It reads the player's lives and shows a page, which the bottom layer
    // cannot see, so it is written beside the level map (progression/LevelLoad.cpp).
    static void LoadLevel(int key);
};

} // namespace Zelk
