// Touch control: a press on a cell and a drag away from it become a swap request.
#include "board/Chip.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "core/Utils.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "support/GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace Zelk;
using Engine::InputEvent;
using Engine::Vector2;
using Testing::GameWorld;

namespace {

// The tests push raw input events and look at two results: the requests collected by the listener,
// and `pressedSlot`, which tells whether a press is still waiting to become a drag.
class Control : public ::testing::Test {
protected:
    void SetUp() override {
        // One is created only if the world did not bring its own, so there are never two of them
        // reading the same input.
        if (!ControlAssistant::main)
            w.world.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
        control = ControlAssistant::main;
        // Chips "1-43" over "2232": cell (1, 1) is empty, and swapping the last two makes a line.
        ASSERT_TRUE(
            w.PlayLevel(GameWorld::Level({"....", "...."}, {{"board", {{"chips", {"1-43", "2232"}}}}})));
        // Record the requests instead of swapping.
        ControlAssistant::RemoveChipSwap();
        // With the chip swap removed, this listener is the one that hears a request. The board
        // therefore stays as it was laid out, and a test can drag the same chip many times.
        ControlAssistant::swap.AddListener(
            [this](Chip* chip, Side side) { requests.emplace_back(chip, side); });
    }

    // A mouse press on the cell, then a move of `by` pixels, each in its own frame.
    void Drag(int2 cell, Vector2 by) {
        // The start point is worked out once, so the drag is exactly `by` pixels long even if the
        // board moves on the screen during these frames.
        const Vector2 from = w.ScreenPointOf(cell);
        w.world.input().Push(InputEvent::MouseMove(from));
        w.world.input().Push(InputEvent::MouseDown(from));
        w.RunFrames(1);
        // The press had a frame of its own, so the control has already noted the cell when the
        // pointer moves. With both in one frame there would be no earlier position to measure
        // from.
        w.world.input().Push(InputEvent::MouseMove(from + by));
        w.RunFrames(1);
        w.world.input().Push(InputEvent::MouseUp(from + by));
        w.RunFrames(1);
    }

    // The world is declared first and so destroyed last, after the pointers below that refer into
    // it.
    GameWorld w;
    ControlAssistant* control = nullptr;
    std::vector<std::pair<Chip*, Side>> requests;
};

using Requests = std::vector<std::pair<Chip*, Side>>;

} // namespace

// The limit is 0.05 × 1920 = 96 pixels, and the drag must be longer than that: 96 gives nothing,
// 97 gives one request. The first assertion pins the height these numbers rest on.
TEST_F(Control, ADragCountsOnceItIsLongerThanFivePercentOfTheScreenHeight) {
    ASSERT_EQ(Engine::Screen::height(), 1920);
    Chip* chip = GameWorld::ChipAt({0, 1});
    Drag({0, 1}, {0, 96});
    EXPECT_TRUE(requests.empty()) << "96 pixels is 5 % of 1920: not yet a drag";
    // Drag has already released the button here, so the release alone does not clear
    // `pressedSlot`; a drag that counts does, as the check after the second one shows.
    EXPECT_TRUE(control->pressedSlot) << "a short drag keeps the press";
    Drag({0, 1}, {0, 97});
    EXPECT_EQ(requests, (Requests{{chip, Side::Top}}));
    EXPECT_FALSE(control->pressedSlot) << "one request per press";
}

// A side is raised when the drag lies within 45 degrees of it, the limit included. At 30 degrees
// above the right, Right is 30 away and Top 60, so only Right is raised; (100, 100) is 45 from
// both and raises two.
TEST_F(Control, TheDragPointsToTheSideWithinFortyFiveDegreesAndADiagonalToBoth) {
    struct Case {
        Vector2 by;
        std::vector<Side> sides;
    };
    // 150 pixels is over the 96 needed for a drag, and so are the diagonals at about 141, so no
    // case fails for being too short.
    const float r = 150;
    const float d30 = 30 * Engine::Deg2Rad;
    const std::vector<Case> cases{
        {{r * std::cos(d30), r * std::sin(d30)}, {Side::Right}},
        {{-r, -10}, {Side::Left}},
        {{10, -r}, {Side::Bottom}},
        {{100, 100}, {Side::Top, Side::Right}},
        {{-100, -100}, {Side::Bottom, Side::Left}},
    };
    Chip* chip = GameWorld::ChipAt({1, 0});
    for (const Case& c : cases) {
        requests.clear();
        Drag({1, 0}, c.by);
        Requests expected;
        for (Side side : c.sides)
            expected.emplace_back(chip, side);
        // The lists are compared in order, so a diagonal must raise Top before Right and Bottom
        // before Left.
        EXPECT_EQ(requests, expected) << c.by.x << ", " << c.by.y;
    }
}

// The drag of 300 pixels is far over the limit, so it is the empty cell that stops it. The press
// is dropped, unlike after a drag that is too short.
TEST_F(Control, APressOnACellWithoutAChipRaisesNothingAndEndsTheDrag) {
    Drag({1, 1}, {0, 300});
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(control->pressedSlot);
}

TEST_F(Control, APressOnTheInterfaceNeverStartsADragOnTheBoard) {
    // The camera has to have brought the board onto the screen for a picture to lie over it.
    w.RunSeconds(3);
    // Taken after the three seconds, when the camera has brought the board in; the check that
    // follows makes sure the point is on the 1080 by 1920 screen, where the button can cover it.
    const Vector2 at = w.ScreenPointOf({0, 1});
    ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < 1080 && at.y < 1920);
    Engine::GameObject* canvas = w.world.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* button = w.world.CreateObject("Button", &canvas->transform());
    auto* rect = button->AddComponent<Engine::RectTransform>();
    // Anchors at 0 and 1 stretch the button across its canvas, so it covers the pressed point
    // wherever the cell happens to lie.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    button->AddComponent<Engine::Image>();
    Drag({0, 1}, {0, 300});
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(control->pressedSlot);

    // The same drag with the button hidden gives one request, which shows that the button alone
    // held back the first.
    button->SetActive(false);
    Drag({0, 1}, {0, 300});
    EXPECT_EQ(requests.size(), 1u);
}

// A press made during the pause is not kept for later: `pressedSlot` stays empty, and after the
// time scale returns to 1 a fresh press and drag give exactly one request.
TEST_F(Control, NothingIsTakenWhileTheGameIsPaused) {
    Engine::Time::SetTimeScale(0);
    Drag({0, 1}, {0, 300});
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(control->pressedSlot);
    Engine::Time::SetTimeScale(1);
    Drag({0, 1}, {0, 300});
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Control, OnAPhoneTheFirstFingerDragsAndPointsAtACell) {
    // Set by hand so that the touch branch runs on whatever machine the tests run on.
    control->isMobilePlatform = true;
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr) << "no finger, no cell";
    const Vector2 from = w.ScreenPointOf({0, 1});
    w.world.input().Push(InputEvent::TouchBegan(0, from));
    w.RunFrames(1);
    EXPECT_EQ(control->GetSlotFromTouch(), GameWorld::SlotAt({0, 1}));
    // 200 pixels to the right is over the limit of 96, so this single move is enough for a request
    // while the finger is still down.
    w.world.input().Push(InputEvent::TouchMoved(0, from + Vector2(200, 0)));
    w.RunFrames(1);
    EXPECT_EQ(requests, (Requests{{GameWorld::ChipAt({0, 1}), Side::Right}}));
    w.world.input().Push(InputEvent::TouchEnded(0, from + Vector2(200, 0)));
    w.RunFrames(1);

    // The mouse is not read on a phone.
    requests.clear();
    Drag({0, 1}, {0, 300});
    EXPECT_TRUE(requests.empty());
}

// No button is pressed: on a desktop the pointer's position alone picks the cell. The point (5,
// 5), near a corner of the screen, is off the board and gives null.
TEST_F(Control, OnADesktopTheCellUnderTheMouseIsTheOnePointedAt) {
    w.world.input().Push(InputEvent::MouseMove(w.ScreenPointOf({1, 0})));
    w.RunFrames(1);
    EXPECT_EQ(control->GetSlotFromTouch(), GameWorld::SlotAt({1, 0}));
    w.world.input().Push(InputEvent::MouseMove({5, 5}));
    w.RunFrames(1);
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr);
}

TEST_F(Control, PuttingChipSwapBackMakesTheDragASwapAgain) {
    // Drops the recording listener first, so that the count of one below can only be the chip
    // swap.
    ControlAssistant::swap.RemoveAllListeners();
    ControlAssistant::AddChipSwap();
    ControlAssistant::AddChipSwap(); // a second time changes nothing
    EXPECT_EQ(ControlAssistant::swap.listenerCount(), 1u);
    Chip* chip = GameWorld::ChipAt({1, 0});
    // The bottom row is 2 2 3 2, so exchanging its first two chips leaves the colours as they were
    // and makes no line. Comparing the chip pointer, not the colour, is what tells a return from a
    // swap that stayed.
    Drag({0, 0}, {300, 0});
    w.RunSeconds(1);
    EXPECT_EQ(GameWorld::ChipAt({1, 0}), chip) << "an exchange that makes nothing goes back";
    EXPECT_EQ(w.audioLog().Count("SwapFailed"), 1) << "but it was asked for";
}
