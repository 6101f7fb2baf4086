#include "session/GameStart.h"

#include "ads/AdsComponents.h"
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
#include "progression/MapComponents.h"
#include "progression/ProfileAssistant.h"
#include "progression/ProgressionComponents.h"
#include "session/SessionComponents.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "ui/UiComponents.h"

#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

// The first frame creates the scene; the frame after, its services have woken. The program has picked the
// level (`level`, or the given profile), so a first start hands out its items and lives but leaves the
// level alone; once the profile is ready, the level is selected and its board built.
Engine::Routine StartLevelWhenReady(int level, std::shared_ptr<const LevelProfile> given) {
    co_await Engine::NextFrame();
    while (Engine::World::Current().sceneManager().loadPending() || CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();
    // Must come before the wait on Starting: by the end of that wait a first start has already run
    // its course with whatever the flag said.
    if (ProfileAssistant::main)
        ProfileAssistant::main->firstStartMenuSkiping = false;
    while (ProfileAssistant::main && ProfileAssistant::main->Starting())
        co_await Engine::NextFrame();
    // A given profile wins and `level` is then not used for the selection; otherwise the outcome
    // of LoadLevel is read from LevelProfile::main further down.
    if (given)
        LevelProfile::main = given;
    else
        Level::LoadLevel(level);
    // As a player would, who taps play once the level's pop-up has come to rest.
    while (CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();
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
    RegisterProgressionComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterMapComponents();
    RegisterAdsComponents();
}

const Engine::Content& GameStart::LoadContent(const std::filesystem::path& dataDir) {
    RegisterAll();
    GameData::Load(dataDir);
    const Engine::Content& content = Engine::Content::Load(dataDir);
    UIAssistant::LoadPages(dataDir, content);
    return content;
}

void GameStart::Open(Engine::World& world, const Engine::Content& content) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("consent");
}

void GameStart::Begin(Engine::World& world, const Engine::Content& content, int level) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("game");
    // A negative level is treated like 0: no coroutine is started.
    if (level > 0)
        world.StartCoroutine(StartLevelWhenReady(level, nullptr));
}

void GameStart::Begin(Engine::World& world, const Engine::Content& content, LevelProfile level) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("game");
    // The coroutine outlives this call, so it gets shared ownership of the profile rather than a
    // reference to the parameter.
    std::shared_ptr<const LevelProfile> given = std::make_shared<const LevelProfile>(std::move(level));
    world.StartCoroutine(StartLevelWhenReady(0, given));
}

} // namespace Zelk
