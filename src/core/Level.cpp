#include "core/Level.h"

#include "core/GameData.h"
#include "progression/ProfileAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <spdlog/spdlog.h>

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

void Level::LoadLevel(int key) {
    if (CPanel::uiAnimation > 0)
        return;
    const auto found = all().find(key);
    if (found == all().end()) {
        spdlog::debug("LoadLevel: there is no level {}", key);
        return;
    }
    LevelProfile::main = found->second;

    // Without a loaded profile the player has no lives to spend.
    const ProfileAssistant* profiles = ProfileAssistant::main;
    const int lives = profiles && profiles->local_profile ? profiles->local_profile->GetItemCount("life") : 0;
    if (UIAssistant::main)
        UIAssistant::main->ShowPage(lives <= 0 ? "NotEnoughLifes" : "LevelSelectedPopup");
}

} // namespace Zelk
