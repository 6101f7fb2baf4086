// Building the live board from a level: one cell per frame, walls drawn once per pair, and the board
// service's factories and hits by coordinate.
#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotTeleport.h"
#include "core/ChipInfo.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <set>

using namespace Zelk;
using nlohmann::json;
using Zelk::Testing::GameWorld;

// Only the board plays: the session's own routines would shuffle these small boards.
const Testing::GameWorldOptions quiet{.sessionRoutines = false};

namespace {

// Looks at direct children only and keeps them in the order they hang under the cell, which lets a
// caller pick pieces by index. Pieces already destroyed but still attached are skipped, so a count
// covers just the walls that stay.
std::vector<const Engine::GameObject*> Walls(const Slot* s) {
    std::vector<const Engine::GameObject*> out;
    for (const Engine::Transform* child : s->transform().children())
        if (child->gameObject().name.starts_with("Wall_") && !child->gameObject().IsDestroyed())
            out.push_back(&child->gameObject());
    return out;
}

// Runs with the session's own routines on, unlike the tests that pass `quiet`. It uses StartLevel
// and steps the frames by hand, because the number of cells after each single frame is the thing
// under test.
TEST(BoardBuild, BuildsOneCellPerFrameAfterTakingALife) {
    GameWorld w;
    w.StartLevel(GameWorld::Level({"GGG", "..."}));
    // Read before any frame has run, so the life must go in StartLevel itself and not in the build
    // that follows. The restart below takes one more, from 4 to 3.
    EXPECT_EQ(ProfileAssistant::main->local_profile->GetItemCount("life"), 4) << "before the board is built";
    std::vector<std::size_t> cells;
    // Six cells need six frames. The two frames after them show that the count stops at 6 and that
    // play still does not begin the moment the last cell exists.
    for (int i = 0; i < 8; ++i) {
        w.RunFrames(1);
        cells.push_back(Slot::all.size());
        EXPECT_FALSE(SessionAssistant::main->isPlaying) << "no play on a half-built board, frame " << i;
    }
    EXPECT_EQ(cells, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 6, 6}));
    ASSERT_TRUE(w.RunUntilStill());
    // Slot::all keeps the order of insertion, so its first entry is the first cell built. The
    // level's strings run from the top row down: "GGG" is y = 1 and "..." is y = 0, which is the
    // row built first.
    EXPECT_EQ(Slot::all.at(0).second->gameObject().name, "Slot_0x0") << "cells are added bottom row first";
    EXPECT_EQ(Slot::folder->name, "Slots");
    EXPECT_EQ(w.shownPages(), (std::vector<std::string>{"Loading", "Field"}));
    EXPECT_GE(SessionAssistant::main->eventCount, 1) << "the board being ready is an event";
    for (const auto& [coord, slot] : Slot::all)
        EXPECT_NE(slot->chip(), nullptr) << coord.ToString();

    // A restart builds a fresh board: the old cells go with their folder.
    const Engine::Ref<Slot> old = Slot::GetSlot({0, 0});
    // The level is started again in the same world, so cells left over from the first build would
    // show up as more than six in Slot::all. The reference to an old cell turns false once that
    // cell is destroyed.
    w.StartLevel(*LevelProfile::main);
    ASSERT_TRUE(w.RunUntilStill());
    EXPECT_FALSE(old);
    EXPECT_EQ(Slot::all.size(), 6u);
    EXPECT_EQ(ProfileAssistant::main->local_profile->GetItemCount("life"), 3);
}

TEST(BoardBuild, AOneByOneBoardIsWalledOnAllFourSides) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"."})));
    const Slot* s = GameWorld::SlotAt({0, 0});
    ASSERT_NE(s, nullptr);
    std::vector<std::string> names;
    for (const Engine::GameObject* wall : Walls(s)) {
        names.push_back(wall->name);
        // The wall picture fits a left or right edge as it is; the pieces on the top and bottom
        // edges are turned by 90 degrees. The flag is true for those turned pieces.
        const bool upright = wall->name == "Wall_Top" || wall->name == "Wall_Bottom";
        EXPECT_EQ(wall->transform().localRotation, upright ? 90.0f : 0.0f) << wall->name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Wall_Top", "Wall_Bottom", "Wall_Right", "Wall_Left"}));
    // Indices 0 and 3 are the top and left pieces by the order checked just above. A cell is 0.7
    // wide, so its edge lies at 0.35 and the wall's centre a touch outside it.
    EXPECT_EQ(Walls(s)[0]->transform().localPosition, Engine::Vector3(0, 0.353f, 0));
    EXPECT_EQ(Walls(s)[3]->transform().localPosition, Engine::Vector3(-0.353f, 0, 0));
}

// New chips start a little outside a generator's cell; the frame on that edge covers them until they are in.
TEST(BoardBuild, TheFrameOverAGeneratorLiesOverTheChipsComingIn) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"G.", ".."})));
    // Gives null when the cell has no wall of that name, so both results are asserted before they
    // are used.
    auto wall = [](int2 cell, const std::string& name) -> const Engine::GameObject* {
        for (const Engine::GameObject* o : Walls(GameWorld::SlotAt(cell)))
            if (o->name == name)
                return o;
        return nullptr;
    };
    const Engine::GameObject* hood = wall({0, 1}, "Wall_Top");
    const Engine::GameObject* plain = wall({1, 1}, "Wall_Top");
    ASSERT_TRUE(hood && plain);
    const auto* hoodSprite = hood->GetComponent<Engine::SpriteRenderer>();
    const auto* chipSprite = GameWorld::ChipAt({0, 1})->GetComponent<Engine::SpriteRenderer>();
    // The sorting order decides only between sprites of one layer, so the layers have to match
    // before the comparison of orders means anything.
    EXPECT_EQ(hoodSprite->sortingLayerName, chipSprite->sortingLayerName);
    EXPECT_GT(hoodSprite->sortingOrder, chipSprite->sortingOrder);
    EXPECT_EQ(plain->GetComponent<Engine::SpriteRenderer>()->sortingLayerName, "Board")
        << "other edges stay under";
    // It reaches from the cell's edge out past where a new chip starts (0.4 of a cell out) and its reach.
    const float centre = hood->transform().localPosition.y;
    // The piece is turned by 90 degrees, so its local x runs up and down on the board. That is why
    // the x scale gives the extent along y.
    const float half = 0.1f * hood->transform().localScale.x / 2; // the wall picture is 0.1 thick
    EXPECT_LE(centre - half, 0.35f);
    // The lower side must reach down to the cell's edge at 0.35, and the upper side at least to
    // 0.28 + 0.31 = 0.59, so the hood has to be 0.24 thick or more.
    EXPECT_GE(centre + half, 0.4f * 0.7f + 0.31f);
}

// The board's markers of a kind on a cell.
std::vector<const Engine::GameObject*> Markers(int2 cell, const std::string& name) {
    // The cell must exist, since the slot is used without a null check. Names are compared whole,
    // unlike the prefix test in Walls, so "Generator" matches no longer name.
    std::vector<const Engine::GameObject*> out;
    for (const Engine::Transform* child : GameWorld::SlotAt(cell)->transform().children())
        if (child->gameObject().name == name && !child->gameObject().IsDestroyed())
            out.push_back(&child->gameObject());
    return out;
}

// What the player sees of the board's moves: an arrow on the edge chips leave by where they do not fall
// down, chevrons where a generator inside the board brings chips in, and both mouths of a teleport, each
// turned to its cell's gravity.
TEST(BoardBuild, TheBoardShowsWhichWayChipsFallWhereTheyComeInAndWhereTeleportsLead) {
    GameWorld w{quiet};
    // Rows are listed from the top, y = 3, down to y = 0. The generators are therefore at (0, 3)
    // and (0, 1), and the ">" in the second gravity row makes (0, 2) the one cell that falls to
    // the right.
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"G..", "...", "G  ", "..."},
                                             {{"board", {{"gravity", {"...", ">..", "...", "..."}}}},
                                              {"teleports", {{{"from", {0, 1}}, {"to", {0, 0}}}}}})));
    std::size_t arrows = 0;
    // Goes over the whole level and not just (0, 2), so an arrow drawn on a cell with ordinary
    // downward gravity would raise the count above 1.
    for (const SlotSettings& s : *LevelProfile::main->slots)
        arrows += Markers(s.position, "GravityArrow").size();
    ASSERT_EQ(arrows, 1u) << "only the cell that does not fall down";
    const Engine::GameObject* arrow = Markers({0, 2}, "GravityArrow").front();
    EXPECT_GT(arrow->transform().localPosition.x, 0.2f) << "on the right edge, where chips leave";
    EXPECT_FLOAT_EQ(arrow->transform().localRotation, 90) << "a downward picture turned to the right";
    EXPECT_EQ(Markers({0, 3}, "Generator").size(), 0u) << "the top generator shows its hood instead";
    ASSERT_EQ(Markers({0, 1}, "Generator").size(), 1u) << "under a cell: no frame there to hood";
    const std::vector<const Engine::GameObject*> in = Markers({0, 1}, "TeleportIn");
    const std::vector<const Engine::GameObject*> out = Markers({0, 0}, "TeleportOut");
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(out.size(), 1u);
    // Both cells fall down, so the way in sits at the bottom of (0, 1) and the way out at the top
    // of (0, 0). The edges are at -0.35 and 0.35, just beyond the bounds used here.
    EXPECT_LT(in.front()->transform().localPosition.y, -0.3f) << "on the edge the chip leaves by";
    EXPECT_GT(out.front()->transform().localPosition.y, 0.3f) << "on the edge it comes in over";
    for (const Engine::GameObject* o : {arrow, in.front(), out.front()})
        EXPECT_EQ(o->GetComponent<Engine::SpriteRenderer>()->sortingLayerName, "Chips") << o->name;
}

// A generator at the side edge has its hood where the board meets the screen's edge: it shows its chevrons
// on the cell too, turned to its gravity.
TEST(BoardBuild, AGeneratorAtTheSideShowsWhereItsChipsComeIn) {
    GameWorld side{quiet};
    ASSERT_TRUE(side.PlayLevel(GameWorld::Level({"..G", "..G"}, {{"board", {{"gravity", {"<<<", "<<<"}}}}})));
    const std::vector<const Engine::GameObject*> chevrons = Markers({2, 1}, "Generator");
    ASSERT_EQ(chevrons.size(), 1u);
    // Angles start from a downward picture and turn counterclockwise: 0 is down, 90 is right and
    // 270 is left, the "<" of this level.
    EXPECT_FLOAT_EQ(chevrons.front()->transform().localRotation, 270);
}

TEST(BoardBuild, AWallCutsBothStraightLinksKeepsTheDiagonalAndIsDrawnOnce) {
    GameWorld w{quiet};
    // A vertical wall is named by the cell on its right: {3, 2} stands between (2, 2) and (3, 2).
    ASSERT_TRUE(w.PlayLevel(
        GameWorld::Level({"....", "....", "....", "...."}, {{"walls", {{"vertical", {{3, 2}}}}}})));
    Slot* left = GameWorld::SlotAt({2, 2});
    Slot* right = GameWorld::SlotAt({3, 2});
    EXPECT_EQ((*left)[Side::Right], nullptr);
    EXPECT_EQ((*right)[Side::Left], nullptr);
    EXPECT_TRUE(left->HasWall(Side::Right));
    EXPECT_TRUE(right->HasWall(Side::Left));
    // The two diagonals checked pass the two ends of the wall, the upper one from the left cell
    // and the lower one from the right cell.
    EXPECT_EQ((*left)[Side::TopRight], GameWorld::SlotAt({3, 3})) << "a single wall leaves the diagonal";
    EXPECT_EQ((*right)[Side::BottomLeft], GameWorld::SlotAt({2, 1}));

    // The piece may hang under either cell, as the left one's right wall or the right one's left
    // wall. Both are counted, so a sum of 2 would mean it was drawn twice and 0 not at all.
    int between = 0;
    for (const Engine::GameObject* wall : Walls(left))
        between += wall->name == "Wall_Right";
    for (const Engine::GameObject* wall : Walls(right))
        between += wall->name == "Wall_Left";
    EXPECT_EQ(between, 1);
    // 16 edge pieces around the board plus the one between the two cells.
    std::size_t all = 0;
    for (const auto& [coord, slot] : Slot::all)
        all += Walls(slot.get()).size();
    EXPECT_EQ(all, 17u);
}

TEST(BoardBuild, TwoWallsMeetingAtACornerCutThatDiagonal) {
    GameWorld w{quiet};
    // A horizontal wall is named by the cell above it, so {2, 3} lies between (2, 2) and (2, 3).
    // With the vertical wall on the right of (2, 2), the two meet at that cell's top right corner.
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level(
        {"....", "....", "....", "...."}, {{"walls", {{"vertical", {{3, 2}}}, {"horizontal", {{2, 3}}}}}})));
    const Slot* s = GameWorld::SlotAt({2, 2});
    EXPECT_EQ((*s)[Side::TopRight], nullptr);
    EXPECT_EQ((*GameWorld::SlotAt({3, 3}))[Side::BottomLeft], nullptr);
    // These two diagonals pass the far ends of the walls, where only one wall touches the corner,
    // so they must survive.
    EXPECT_EQ((*s)[Side::TopLeft], GameWorld::SlotAt({1, 3}));
    EXPECT_EQ((*s)[Side::BottomRight], GameWorld::SlotAt({3, 1}));
}

TEST(BoardBuild, TeleportsKeepOnlyTheirReachableDestinations) {
    GameWorld w{quiet};
    // The first teleport ends on a cell of this two by two board; the second points to (5, 5),
    // outside it.
    const LevelProfile level = GameWorld::Level(
        {"..", ".."},
        {{"teleports", {{{"from", {0, 0}}, {"to", {1, 1}}}, {{"from", {1, 0}}, {"to", {5, 5}}}}}});
    ASSERT_TRUE(w.PlayLevel(level));
    const Slot* from = GameWorld::SlotAt({0, 0});
    ASSERT_NE(from->slotTeleport, nullptr);
    EXPECT_EQ(from->slotTeleport->target, GameWorld::SlotAt({1, 1}));
    EXPECT_TRUE(GameWorld::SlotAt({1, 1})->teleportTarget);
    EXPECT_EQ(GameWorld::SlotAt({1, 0})->slotTeleport, nullptr) << "a teleport into no cell is removed";
    EXPECT_EQ(GameWorld::SlotAt({0, 1})->slotTeleport, nullptr) << "a cell without a destination has none";
    // The pointer being null is not enough: the component itself must be gone from the cell's
    // object.
    EXPECT_EQ(GameWorld::SlotAt({1, 0})->gameObject().GetComponent<SlotTeleport>(), nullptr);
}

TEST(BoardBuild, StartingChipsTakeTheirColourThroughTheMaskAndBlockersDecideWhetherTheyStay) {
    GameWorld w{quiet};
    // Read by column: a coloured chip alone, a coloured chip under a level 1 block, a stone under
    // a branch, and a coloured chip alone. The letters S and B are understood even though the
    // level's legend is empty.
    const LevelProfile level = GameWorld::Level(
        {"...."}, {{"board", {{"chips", {"21S2"}}, {"blocks", {".1B."}}}}, {"legend", json::object()}});
    ASSERT_TRUE(w.PlayLevel(level));
    // The expected colour is read from the session's mask and not written as a number, so the test
    // holds whichever real colour the mask gives to the designed one.
    const int real = SessionAssistant::main->colorMask[1]; // designed colour 2, 0-based 1
    const Chip* first = GameWorld::ChipAt({0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, std::string("SimpleChip") + Chip::chipTypes[real]);
    EXPECT_EQ(first->id, real);
    EXPECT_EQ(first->chipType, "SimpleChip");
    EXPECT_EQ(GameWorld::ChipAt({1, 0}), nullptr) << "a block fills its cell";
    ASSERT_NE(GameWorld::ChipAt({2, 0}), nullptr) << "a branch keeps the chip under it";
    EXPECT_EQ(GameWorld::ChipAt({2, 0})->chipType, "Stone");
    EXPECT_EQ(GameWorld::SlotAt({1, 0})->block->gameObject().name, "Block_1x0");
    EXPECT_EQ(GameWorld::SlotAt({1, 0})->block->slot, GameWorld::SlotAt({1, 0}));
}

TEST(BoardBuild, AChipKindTheCatalogueDoesNotKnowLeavesTheCellEmpty) {
    GameWorld w{quiet};
    // The legend does translate Q, but to a kind that is not in the catalogue. The neighbour's
    // chip shows that the build goes on after the cell it could not fill.
    const LevelProfile level = GameWorld::Level(
        {".."}, {{"board", {{"chips", {"Q1"}}}}, {"legend", {{"chips", {{"Q", "Pumpkin"}}}}}});
    ASSERT_TRUE(w.PlayLevel(level));
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), nullptr);
    EXPECT_NE(GameWorld::ChipAt({1, 0}), nullptr);
}

// A power-up kind for the factories: the plain chip templates under a catalogue name of its own.
void AddTestKind() {
    // The list belongs to the running session, so call this after PlayLevel. A colour name is
    // appended to the template name, which is how a TestBomb comes out as an object called
    // "SimpleChipOrange".
    SessionAssistant::main->chipInfos.push_back({"TestBomb", "SimpleChip", true});
}

TEST(BoardBuild, PowerupsReplaceAChipSilentlyKeepingItsColour) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "..."}, {{"board", {{"chips", {"---", "1--"}}}}})));
    AddTestKind();
    FieldAssistant& board = *FieldAssistant::main;
    // The colour and the score are copied now because AddPowerup destroys this chip during the
    // call, after which it can no longer be asked.
    const Engine::Ref<Chip> old = GameWorld::ChipAt({0, 0});
    const int colour = old->id;
    const int score = SessionAssistant::main->score;

    Chip* made = board.AddPowerup({0, 0}, "TestBomb");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(old) << "the old chip goes at once, without its end";
    EXPECT_EQ(made->id, colour);
    EXPECT_EQ(made->slot, GameWorld::SlotAt({0, 0}));
    EXPECT_EQ(GameWorld::ChipAt({0, 0}), made);
    EXPECT_EQ(SessionAssistant::main->score, score);

    Chip* orange = board.GetNewBomb({2, 1}, "TestBomb", GameWorld::SlotAt({2, 1})->transform().position(),
                                    Chip::universalColorId);
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(orange->gameObject().name, "SimpleChipOrange") << "the universal colour is clamped to 5";

    // Two different failures follow: an unknown kind on a real cell, then a known kind on a cell
    // that does not exist. Each must return null, and the equal object count shows that neither
    // leaves a half-made chip behind.
    const std::size_t objects = w.world.objectCount();
    EXPECT_EQ(board.GetNewBomb({1, 1}, "NoSuchKind", {}, 0), nullptr);
    EXPECT_EQ(board.AddPowerup({7, 7}, "TestBomb"), nullptr);
    EXPECT_EQ(w.world.objectCount(), objects);
}

TEST(BoardBuild, ARandomPowerupNeedsAColouredChipAtRest) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "..."}, {{"board", {{"chips", {"S..", "..."}}}}})));
    AddTestKind();
    std::set<const Chip*> before;
    for (const auto& [coord, slot] : Slot::all) {
        before.insert(slot->chip());
        // Busy chips are not at rest, so marking all six leaves the random choice without a
        // candidate. The marks are taken off again before the second call.
        slot->chip()->SetBusy(true);
    }
    FieldAssistant::main->AddPowerup("TestBomb");
    for (const auto& [coord, slot] : Slot::all)
        EXPECT_TRUE(before.contains(slot->chip())) << "every coloured chip is busy: nothing changes";

    for (const auto& [coord, slot] : Slot::all)
        slot->chip()->SetBusy(false);
    FieldAssistant::main->AddPowerup("TestBomb");
    int replaced = 0;
    for (const auto& [coord, slot] : Slot::all)
        replaced += !before.contains(slot->chip());
    // Five coloured chips are now candidates, and one call must replace exactly one of them.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(GameWorld::ChipAt({0, 1})->chipType, "Stone") << "stones are never chosen";
}

TEST(BoardBuild, AHitWithRadiusBreaksTheStonesBesideItEvenThroughAWall) {
    GameWorld w{quiet};
    // The stones stand left, right and above the centre (1, 0), with the wall between the centre
    // and the right one. The cells marked "-" start empty and there is no generator, so nothing
    // can drop into the places the stones leave.
    const LevelProfile level = GameWorld::Level(
        {"...", "..."}, {{"board", {{"chips", {"-S-", "S1S"}}}}, {"walls", {{"vertical", {{2, 0}}}}}});
    ASSERT_TRUE(w.PlayLevel(level));
    // Starting from zero makes the final 30 the points of the three stones alone.
    SessionAssistant::main->score = 0;
    FieldAssistant::main->BlockCrush({1, 0}, false, false);
    w.RunFrames(2);
    EXPECT_NE(GameWorld::ChipAt({0, 0}), nullptr) << "without the radius only the cell itself is hit";

    FieldAssistant::main->BlockCrush({1, 0}, true, false);
    // The flag is checked before another frame runs: a stone is marked within the call but stays
    // in its cell until its end has played, which is why the cells are checked for emptiness only
    // after the board is still.
    for (int2 c : {int2{0, 0}, int2{2, 0}, int2{1, 1}})
        EXPECT_TRUE(GameWorld::ChipAt(c)->destroying) << c.ToString();
    EXPECT_FALSE(GameWorld::ChipAt({1, 0})->destroying) << "the centre's chip is the caller's business";
    ASSERT_TRUE(w.RunUntilStill());
    for (int2 c : {int2{0, 0}, int2{2, 0}, int2{1, 1}})
        EXPECT_EQ(GameWorld::ChipAt(c), nullptr) << c.ToString();
    EXPECT_EQ(SessionAssistant::main->score, 30) << "10 points a stone";
}

TEST(BoardBuild, RemovingTheBoardTakesEverythingWithIt) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"G.", ".."})));
    const Engine::Ref<Chip> chip = GameWorld::ChipAt({0, 0});
    // The chips and the list of cells must be gone as soon as this returns. The busy list and the
    // "Slots" folder are checked only after a few frames.
    FieldAssistant::main->RemoveField();
    EXPECT_FALSE(chip);
    EXPECT_TRUE(Slot::all.empty());
    EXPECT_EQ(GameWorld::SlotAt({0, 0}), nullptr);
    w.RunFrames(3);
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_EQ(w.world.Find("Slots"), nullptr);
}

} // namespace

namespace {

TEST(ShippedLevels, EachBuildsItsWholeBoardAndSettles) {
    const Level::Table& levels = GameData::Load(ZELK_DATA_DIR).levels;
    // Without this an empty table would let the loop below pass having checked nothing.
    ASSERT_FALSE(levels.empty());
    for (const auto& [number, profile] : levels) {
        SCOPED_TRACE(number);
        // A new world for each level, so no board, score or session carries over to the next. The
        // session's routines stay on here, so the levels settle under the conditions of real play.
        GameWorld w;
        ASSERT_TRUE(w.PlayLevel(*profile));
        EXPECT_EQ(Slot::all.size(), profile->slots->size());
        for (const auto& [coord, slot] : Slot::all) {
            // A cell may stay empty only under a blocker that cannot hold a chip. Open cells, and
            // those under a blocker such as a branch, must have one once the board has settled.
            if (!slot->block || slot->block->CanItContainChip()) {
                EXPECT_NE(slot->chip(), nullptr) << coord.ToString();
            }
        }
    }
}

} // namespace
