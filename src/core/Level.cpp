/*
 * Hands out the loaded game data's level table, or one shared empty table before loading, and
 * enters profiles into a table under numbers counted from 1.
 */
#include "core/Level.h"

#include "core/GameData.h"

namespace Zelk {

const Level::Table& Level::all() {
    static const Table empty;
    const GameData* data = GameData::TryGet();
    return data ? data->levels : empty;
}

bool Level::Register(Table& table, int position, LevelProfile profile) {
    const int number = position + 1;
    if (table.contains(number))
        return false;
    profile.level = number;
    table.emplace(number, std::make_shared<const LevelProfile>(std::move(profile)));
    return true;
}

} // namespace Zelk
