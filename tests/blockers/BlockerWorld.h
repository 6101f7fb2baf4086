#pragma once

// A small hand-made board over the shipped content: cells are placed one by one, and blockers, jelly and
// chips are put in them the way the board puts them there when it builds a level.
#include "audio/AudioAssistant.h"
#include "audio/AudioComponents.h"
#include "blockers/BlockerComponents.h"
#include "blockers/IBlock.h"
#include "board/BoardComponents.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "core/CoreComponents.h"
#include "core/ProjectParameters.h"
#include "core/int2.h"
#include "engine/Content.h"
#include "engine/EngineComponents.h"
#include "engine/SceneManager.h"
#include "game/GameStart.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionComponents.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace Zelk::Testing {

inline const Engine::Content& ShippedContent() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

struct BlockerWorld : ::testing::Test {
    const Engine::Content& content = ShippedContent();
    TestWorld w;
    SessionAssistant* session = nullptr;
    Engine::GameObject* board = nullptr;

    void SetUp() override {
        w.world.SetContent(&content);
        Engine::LoadScene("game");
        w.RunFrames(1);
        ASSERT_NE(ContentAssistant::main, nullptr);
        // The cells are the test's: a first start leaves the level alone, as zelk-lab's does.
        if (ProfileAssistant::main)
            ProfileAssistant::main->firstStartMenuSkiping = false;
        session = w.world.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>();
        session->isPlaying = true;
        session->eventCount = 1;
        board = w.world.CreateObject("Slots");
        Slot::folder = board;
    }

    // A cell at `c`, one unit per cell; gravity pulls down.
    Slot* AddSlot(int2 c) {
        Engine::GameObject* o =
            w.world.CreateObject(fmt::format("Slot_{}x{}", c.x, c.y), &board->transform());
        o->transform().localPosition = {static_cast<float>(c.x), static_cast<float>(c.y), 0};
        auto* gravity = o->AddComponent<SlotGravity>();
        auto* slot = o->AddComponent<Slot>();
        gravity->slot = slot;
        slot->coord = c;
        return slot;
    }
    // A column of cells (x, 0) … (x, height − 1), linked.
    void Column(int x, int height) {
        for (int y = 0; y < height; ++y)
            AddSlot({x, y});
        Slot::Initialize();
    }
    static Slot* At(int2 c) { return Slot::GetSlot(c); }

    // A blocker of the catalogue placed in the cell by the board's own placement.
    template <class T> T* PutBlock(const std::string& item, Slot* slot, int level = 1) {
        IBlock* placed = FieldAssistant::PlaceBlock(*slot, item, level);
        EXPECT_NE(placed, nullptr) << item;
        auto* b = dynamic_cast<T*>(placed);
        EXPECT_NE(b, nullptr) << item;
        return b;
    }
    template <class T> T* PutLayer(const std::string& item, Slot* slot) {
        Engine::GameObject* o = ContentAssistant::main->GetItem(item);
        EXPECT_NE(o, nullptr) << item;
        if (!o)
            return nullptr;
        o->transform().SetParent(&slot->transform(), false);
        o->transform().localPosition = {};
        return o->GetComponent<T>();
    }
    // A bare chip (no kind behaviour) resting in the cell.
    Chip* PutChip(Slot* slot) {
        Engine::GameObject* o = w.world.CreateObject("Chip");
        o->transform().SetPosition(slot->transform().position());
        auto* chip = o->AddComponent<Chip>();
        slot->SetChip(chip);
        return chip;
    }

    void NextEvent() { ++session->eventCount; }
    int Sounds(const std::string& name) { return w.world.audioLog().Count(name); }
};

} // namespace Zelk::Testing
