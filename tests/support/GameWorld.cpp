#include "support/GameWorld.h"

#include "blockers/BlockerComponents.h"
#include "blockers/IBlock.h"
#include "board/BoardComponents.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "core/CoreComponents.h"
#include "core/GameData.h"
#include "core/LevelFile.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/EngineComponents.h"
#include "engine/Input.h"
#include "engine/MemoryStore.h"
#include "engine/SceneManager.h"
#include "engine/SqliteStore.h"
#include "game/GameStart.h"
#include "lab/BoardState.h"
#include "lab/ButtonPress.h"
#include "lab/Finger.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/FullDiskStore.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Zelk::Testing {

GameRegistration::GameRegistration() {
    content = &GameStart::LoadContent(ZELK_DATA_DIR);
}

GameWorld::GameWorld(GameWorldOptions options)
    : TestWorld(Engine::WorldOptions{options.seed, options.frameTime}), options_(options) {
    world.SetContent(content);
    std::unique_ptr<Engine::KeyValueStore> store;
    if (!options.storeFile.empty())
        store = std::make_unique<Engine::SqliteStore>(options.storeFile);
    if (options.diskFull)
        store = std::make_unique<FullDiskStore>(
            store ? std::move(store) : std::make_unique<Engine::MemoryStore>(), options.diskFull);
    if (store)
        world.SetStore(std::move(store));
    if (options.now)
        world.clock().SetMoment(*options.now);
    Engine::LoadScene("game");
    world.Step();
    // A test picks its levels itself, as zelk-lab does: the first start (a fresh store) hands out its items
    // and fills the lives, and leaves the level to the test unless it asks for the game's own first start.
    if (ProfileAssistant::main && !options.firstStartMenuSkiping)
        ProfileAssistant::main->firstStartMenuSkiping = false;
    RunUntil([] { return !ProfileAssistant::main || !ProfileAssistant::main->Starting(); });
    // The default page shown as the page service starts is the scene's, not the test's.
    if (UIAssistant* ui = UIAssistant::main; ui && ui->GetDefaultPage() && !ui->shownPages.empty() &&
                                             ui->shownPages.front() == ui->GetDefaultPage()->name)
        ui->shownPages.erase(ui->shownPages.begin());
}

LevelProfile GameWorld::ParseLevel(const nlohmann::json& record) {
    LevelFile::Result r = LevelFile::Parse(record.dump(), "test.json", 1);
    if (!r.profile)
        throw std::runtime_error(
            fmt::format("the test level cannot be read:\n{}", fmt::join(r.errors, "\n")));
    return *r.profile;
}

LevelProfile GameWorld::Level(const std::vector<std::string>& cells, nlohmann::json record) {
    record["height"] = cells.size();
    record["width"] = cells.empty() ? 0 : cells.front().size();
    record["board"]["cells"] = cells;
    return ParseLevel(record);
}

void GameWorld::StartLevel(const LevelProfile& level) {
    LevelProfile::main = std::make_shared<const LevelProfile>(level);
    if (FieldAssistant::main)
        FieldAssistant::main->StartLevel();
}

bool GameWorld::RunUntilBuilt(int maxFrames) {
    if (!RunUntil([this] { return BoardBuilt(); }, maxFrames))
        return false;
    if (!options_.sessionRoutines)
        SessionAssistant::main->StopAllCoroutines();
    return true;
}

bool GameWorld::PlayLevel(const LevelProfile& level, int maxFrames) {
    StartLevel(level);
    return RunUntilBuilt(maxFrames) && RunUntilStill(maxFrames);
}

bool GameWorld::BoardBuilt() const {
    return Lab::BoardState::BoardBuilt();
}

bool GameWorld::IsStill() const {
    return Lab::BoardState::IsStill();
}

bool GameWorld::RunUntilStill(int maxFrames) {
    // A chip that lands frees the chip above it to slide only in the next frame's gravity pass, so the
    // board counts as still once a whole frame has gone by without anything to move.
    int stillFrames = 0;
    for (int i = 0; i < maxFrames; ++i) {
        world.Step();
        stillFrames = IsStill() ? stillFrames + 1 : 0;
        if (stillFrames == 2) {
            // Every test that lets its board settle also checks that the board still keeps its rules.
            const std::vector<std::string> breaches = Lab::BoardState::CheckInvariants();
            if (!breaches.empty())
                ADD_FAILURE() << "the settled board breaks its rules at frame " << world.time().frameCount
                              << ":\n  " << fmt::format("{}", fmt::join(breaches, "\n  "));
            return true;
        }
    }
    return false;
}

Engine::Vector2 GameWorld::ScreenPointOf(int2 cell) const {
    return Lab::Finger::ScreenPointOf(cell);
}

void GameWorld::Drag(int2 cell, Side side) {
    for (const std::vector<Engine::InputEvent>& frame :
         Lab::Finger::Drag(cell, side, world.input().screenHeight())) {
        for (const Engine::InputEvent& e : frame)
            world.input().Push(e);
        world.Step();
    }
}

void GameWorld::Tap(int2 cell) {
    for (const std::vector<Engine::InputEvent>& frame : Lab::Finger::Tap(cell)) {
        for (const Engine::InputEvent& e : frame)
            world.input().Push(e);
        world.Step();
    }
}

bool GameWorld::Press(const std::string& name, std::string& error) {
    // A tap while the interface moves is ignored by the buttons; a player waits for it to settle.
    RunUntil([] { return CPanel::uiAnimation == 0; }, 600);
    const auto target = Lab::ButtonPress::Find(world, name, error);
    if (!target)
        return false;
    for (const std::vector<Engine::InputEvent>& frame : Lab::ButtonPress::Tap(*target)) {
        for (const Engine::InputEvent& e : frame)
            world.input().Push(e);
        world.Step();
    }
    return true;
}

Slot* GameWorld::SlotAt(int2 cell) {
    return Slot::GetSlot(cell);
}

Chip* GameWorld::ChipAt(int2 cell) {
    const Slot* s = Slot::GetSlot(cell);
    return s ? s->chip() : nullptr;
}

const std::vector<std::string>& GameWorld::shownPages() const {
    static const std::vector<std::string> none;
    return UIAssistant::main ? UIAssistant::main->shownPages : none;
}

} // namespace Zelk::Testing
