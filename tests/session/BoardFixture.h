#pragma once

// A game world with a level of fixed chips, played through the finger: the shared set-up of the matching,
// swap, move and praise tests.
#include "board/Chip.h"
#include "core/int2.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Zelk::Testing {

class BoardFixture : public ::testing::Test {
protected:
    BoardFixture();

    // Plays a level whose every cell exists and holds the chips of `chips` (the level format's chips
    // layer, top row first); `record` adds anything else. Fails the test when the board does not settle.
    void Play(const std::vector<std::string>& chips, nlohmann::json record = nlohmann::json::object());

    SessionAssistant& session() { return *SessionAssistant::main; }
    static Chip* At(int2 cell) { return GameWorld::ChipAt(cell); }
    // The colour id of the chip in a cell; -100 for none, so a missing chip never equals a colour.
    static int Id(int2 cell);
    // Steps until the board is still and stays so past the scan that follows every movement.
    void Settle();
    // Steps until the score moves, then returns it (the first scan's award).
    int FirstAward(int maxFrames = 600);

    // The stand-ins for the power-up kinds (tests/data/session): made by the catalogue under the kinds'
    // own names while the game has no templates of its own for them.
    static void InstallStandIns();

    GameWorld w;
};

} // namespace Zelk::Testing
