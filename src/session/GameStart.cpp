#include "session/GameStart.h"

#include "audio/AudioComponents.h"
#include "blockers/BlockerComponents.h"
#include "board/BoardComponents.h"
#include "board/FieldAssistant.h"
#include "core/CoreComponents.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/Content.h"
#include "engine/EngineComponents.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "powerups/PowerupComponents.h"
#include "session/SessionComponents.h"
#include "ui/CPanel.h"
#include "ui/UiComponents.h"

#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

// The first frame creates the scene; the frame after, its services have woken and the board service can
// start the level.
Engine::Routine StartLevelWhenReady(int level) {
    co_await Engine::NextFrame();
    while (Engine::World::Current().sceneManager().loadPending() || CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();
    Level::LoadLevel(level);
    if (!LevelProfile::main) {
        spdlog::warn("there is no level {}; the game shows its scene without a board", level);
        co_return;
    }
    if (!FieldAssistant::main) {
        spdlog::warn("the game scene has no board service; level {} is not built", level);
        co_return;
    }
    FieldAssistant::main->StartLevel();
}

} // namespace

void GameStart::RegisterAll() {
    Engine::RegisterEngineComponents();
    RegisterCoreComponents();
    RegisterBoardComponents();
    RegisterSessionComponents();
    RegisterBlockerComponents();
    RegisterPowerupComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
}

const Engine::Content& GameStart::LoadContent(const std::filesystem::path& dataDir) {
    RegisterAll();
    GameData::Load(dataDir);
    return Engine::Content::Load(dataDir);
}

void GameStart::Begin(Engine::World& world, const Engine::Content& content, int level) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("game");
    if (level > 0)
        world.StartCoroutine(StartLevelWhenReady(level));
}

} // namespace Zelk
