// Level::LoadLevel: choosing a level is the map's act (and the session's, for the next level), and it
// speaks to the profile and the page services, which the level table at the bottom of the game may not.
#include "core/Level.h"
#include "progression/ProfileAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <spdlog/spdlog.h>

namespace Zelk {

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
