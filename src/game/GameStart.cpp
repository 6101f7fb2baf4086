#include "game/GameStart.h"

#include "board/FieldAssistant.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/EngineComponents.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "game/ContentSet.h"
#include "game/GameModules.h"
#include "progression/ProfileAssistant.h"
#include "session/MatchingConfig.h"
#include "ui/CPanel.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <spdlog/spdlog.h>
#include <system_error>

namespace Zelk {

namespace {

// The first frame creates the scene; the frame after, its services have woken. The program has picked the
// level (`level`, or the given profile), so a first start hands out its items and lives but leaves the
// level alone; once the profile is ready, the level is selected and its board built.
Engine::Routine StartLevelWhenReady(int level, std::shared_ptr<const LevelProfile> given,
                                    GameStart::Chooser chooser) {
    co_await Engine::NextFrame();
    while (Engine::World::Current().sceneManager().loadPending() || CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();
    const bool player = chooser == GameStart::Chooser::Player;
    // The player's choice keeps to the lock, as a tap on the map does: a locked level is not started.
    if (const ProfileAssistant* profiles = ProfileAssistant::main;
        player && profiles && profiles->local_profile && level > profiles->local_profile->current_level) {
        spdlog::warn("level {} is locked (the highest open level is {}); the game opens as it would without "
                     "--level",
                     level, profiles->local_profile->current_level);
        co_return;
    }
    if (ProfileAssistant::main)
        ProfileAssistant::main->firstStartMenuSkiping = false;
    while (ProfileAssistant::main && ProfileAssistant::main->Starting())
        co_await Engine::NextFrame();
    if (given)
        LevelProfile::main = given;
    else
        Level::LoadLevel(level);
    // And to the lives: with none left the map's choice shows "NotEnoughLifes", and the level waits.
    if (const ProfileAssistant* profiles = ProfileAssistant::main;
        player && profiles && profiles->local_profile && profiles->local_profile->GetItemCount("life") <= 0) {
        spdlog::warn("no life left to play level {}; the game says so", level);
        co_return;
    }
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
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::RegisterEngineComponents();
        for (const GameModule& module : GameModules()) {
            if (module.registerComponents)
                module.registerComponents();
            if (module.reset)
                Engine::World::AddResetHook(module.reset);
        }
    });
}

const Engine::Content& GameStart::LoadContent(const std::filesystem::path& dataDir) {
    RegisterAll();
    // Refused here with what `zelk-lab check` says of the same folder, before anything of the player's is
    // opened: the game never starts on content the check refuses.
    const ContentSet& set = ContentSet::Load(dataDir);
    if (!set.ok())
        throw Engine::ContentError(fmt::format("Content in {} cannot be loaded", dataDir.generic_string()),
                                   set.report().errors);
    // The play code reaches the game data and the matching tables without a world; they are this set's.
    GameData::Keep(std::shared_ptr<const GameData>(set.Find<GameData>(), [](const GameData*) {}));
    MatchingConfig::Keep(
        std::shared_ptr<const MatchingConfig>(set.Find<MatchingConfig>(), [](const MatchingConfig*) {}));
    return set.objects();
}

std::vector<std::string> GameStart::CheckGameScene(const Engine::Content& content) {
    const std::string file = content.Shown("scenes/game.json");
    const Engine::Scene* scene = content.FindScene("game");
    std::error_code ec;
    if (!scene && std::filesystem::exists(
                      std::filesystem::symlink_status(content.folder() / "scenes" / "game.json", ec)))
        return {}; // there, and refused with its reasons when it was read
    if (!scene)
        return {fmt::format("{}: cannot be read (no such file); the game scene lists the services the game "
                            "starts with",
                            file)};
    std::vector<std::string> problems;
    for (const char* service : {"ContentAssistant", "SessionAssistant", "FieldAssistant"}) {
        const bool listed = std::any_of(scene->objects().begin(), scene->objects().end(), [&](const auto& e) {
            const auto& components = e.object().root().components;
            return std::any_of(components.begin(), components.end(),
                               [&](const auto& c) { return c.type && c.type->name == service; });
        });
        if (!listed)
            problems.push_back(fmt::format("{}: the game scene has no {} (no level can be played without it)",
                                           file, service));
    }
    return problems;
}

void GameStart::Open(Engine::World& world, const Engine::Content& content) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("consent");
}

void GameStart::Begin(Engine::World& world, const Engine::Content& content, int level, Chooser chooser) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("game");
    if (level > 0)
        world.StartCoroutine(StartLevelWhenReady(level, nullptr, chooser));
}

void GameStart::Begin(Engine::World& world, const Engine::Content& content, LevelProfile level) {
    world.SetContent(&content);
    world.sceneManager().LoadScene("game");
    std::shared_ptr<const LevelProfile> given = std::make_shared<const LevelProfile>(std::move(level));
    world.StartCoroutine(StartLevelWhenReady(0, given, Chooser::Tool));
}

} // namespace Zelk
