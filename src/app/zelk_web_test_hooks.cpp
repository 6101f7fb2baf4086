// What the page's tests read of the running game, built only into the test module (zelk-web-test, which
// scripts/web-test serves): the player's module has neither these functions nor the lab code they use.
#include "engine/World.h"
#include "lab/ButtonPress.h"
#include "lab/Finger.h"
#include "platform/web/WebGame.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfile.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Where a screen point of the game (drawable pixels, origin bottom left) is on the page (CSS pixels,
// origin top left).
nlohmann::json OnPage(const Engine::World& world, Engine::Vector2 p, double pixelsPerCss) {
    return {p.x / pixelsPerCss, (static_cast<double>(world.input().screenHeight()) - p.y) / pixelsPerCss};
}

std::string answer; // what the last call below returned, alive until the next one

} // namespace

extern "C" {

// The frame figures of the running game (WebGame::Figures).
EMSCRIPTEN_KEEPALIVE const char* zelk_figures() {
    answer = Zelk::Web::WebGame::Figures();
    return answer.c_str();
}

// What a player sees and could press, for the page's own tests: the page shown, the level and its score,
// the lives, the buttons a tap would press and one swap that makes a match, all on the page in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* zelk_look(double pixelsPerCss) {
    nlohmann::json look = nlohmann::json::object();
    const Engine::World* world = Zelk::Web::WebGame::World();
    if (world) {
        if (Zelk::UIAssistant::main)
            look["page"] = Zelk::UIAssistant::main->GetCurrentPage();
        look["moving"] = Zelk::CPanel::uiAnimation > 0; // panels move: taps on them are not heard yet
        if (Zelk::SessionAssistant::main) {
            look["playing"] = Zelk::SessionAssistant::main->isPlaying;
            look["score"] = Zelk::SessionAssistant::main->score;
            look["still"] = Zelk::SessionAssistant::main->CanIWait(); // in play, nothing on the board moving
        }
        if (Zelk::ProfileAssistant::main && Zelk::ProfileAssistant::main->local_profile) {
            const Zelk::UserProfile& profile = *Zelk::ProfileAssistant::main->local_profile;
            look["lives"] = profile.GetItemCount("life");
            look["currentLevel"] = profile.current_level;
        }
        nlohmann::json buttons = nlohmann::json::array();
        for (const Zelk::Lab::ButtonPress::Target& t : Zelk::Lab::ButtonPress::Pressable(*world))
            buttons.push_back({{"path", t.path}, {"at", OnPage(*world, t.screen, pixelsPerCss)}});
        look["buttons"] = buttons;
        if (Zelk::SessionAssistant::main && Zelk::SessionAssistant::main->isPlaying) {
            const std::vector<Zelk::Move> moves = Zelk::SessionAssistant::main->FindMoves();
            for (const Zelk::Move& m : moves) {
                if (!m.solution)
                    continue;
                look["move"] = {
                    {"from", OnPage(*world, Zelk::Lab::Finger::ScreenPointOf(m.from), pixelsPerCss)},
                    {"to", OnPage(*world, Zelk::Lab::Finger::ScreenPointOf(m.to), pixelsPerCss)}};
                break;
            }
        }
    }
    answer = look.dump();
    return answer.c_str();
}

} // extern "C"
