// Colour bombs, ultra colour bombs and rainbow hearts on real boards.
#include "board/FieldAssistant.h"
#include "board/SugarChip.h"
#include "lab/BoardState.h"
#include "powerups/CrossBomb.h"
#include "powerups/PowerupWorld.h"
#include "powerups/RainbowHeart.h"

#include <gmock/gmock.h>

namespace Zelk::Testing {
namespace {

// The new cross bombs exist only for a short while, so the board is polled during the run and each
// one is held by a Ref. The Ref empties when its chip leaves, so one list proves both that four
// were made and that all four went.
TEST(ColorBombs, MixedWithACrossBombOnAFourColourBoardMakeFourCrossBombsAndSetThemOff) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(6, 6, 4);
    PowerupWorld::Put(rows, {2, 2}, 'C');
    PowerupWorld::Put(rows, {3, 2}, 'X');
    p.Play(rows, {{"colorCount", 4}});
    // Taken before the drag, so that the cross bomb used in the mix can be told from the ones the
    // mix makes.
    const Engine::Ref<Chip> secondary = PowerupWorld::At({3, 2});
    std::vector<Engine::Ref<Chip>> made;
    const auto watch = [&] {
        for (CrossBomb* bomb : p.w.world.FindObjectsOfType<CrossBomb>())
            if (Chip* c = bomb->chip();
                c != secondary.get() &&
                std::none_of(made.begin(), made.end(), [c](const auto& r) { return r.get() == c; }))
                made.emplace_back(c);
        // Returning false keeps RunUntil going for its full 240 frames, so bombs made late are
        // recorded too. Its result says nothing here and is dropped.
        return false;
    };
    p.w.Drag({3, 2}, Side::Left);
    p.w.RunUntil(watch, 240);
    EXPECT_EQ(made.size(), 4u) << "one per colour on the board";
    ASSERT_TRUE(p.w.RunUntilStill());
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const auto& r) { return !r; }))
        << "and every one of them went off";
}

// The expected cells come from the ids on the board before the blast. The colour bomb carries the
// colour itself, so its own cell is among them.
TEST(ColorBombs, ASingleBombTakesEveryChipOfItsColourAndNoOther) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(5, 5);
    PowerupWorld::Put(rows, {2, 2}, 'C');
    p.Play(rows, {{"colorCount", 3}, {"board", {{"colors", {".....", ".....", "..2..", ".....", "....."}}}}});
    const int colour = PowerupWorld::At({2, 2})->id;
    const auto before = PowerupWorld::Chips();
    Cells expected;
    for (const auto& [coord, chip] : before)
        if (chip->id == colour)
            expected.insert({coord.x, coord.y});
    // Guards against a board with hardly any chip of the colour, on which the comparison below
    // would prove little.
    ASSERT_GT(expected.size(), 5u);
    p.SetOff({2, 2});
    ASSERT_TRUE(p.w.RunUntilStill());
    EXPECT_EQ(PowerupWorld::Taken(before), expected);
}

TEST(ColorBombs, WithNothingOfItsColourToHitItLeavesItsCellBeforeTheBoardIsStill) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(5, 5);
    PowerupWorld::Put(rows, {2, 2}, 'C');
    // Colour 4 on a board of colours 1 to 3.
    p.Play(rows, {{"colorCount", 3}, {"board", {{"colors", {".....", ".....", "..4..", ".....", "....."}}}}});
    const Engine::Ref<Chip> bomb = PowerupWorld::At({2, 2});
    p.SetOff({2, 2});
    std::vector<std::string> breaches;
    ASSERT_TRUE(p.w.RunUntil(
        [&] {
            // Invariants are checked only in frames where the board counts as still, and the first
            // breaches found are kept, so a later clean frame cannot overwrite them.
            if (breaches.empty() && Lab::BoardState::IsStill())
                breaches = Lab::BoardState::CheckInvariants();
            // The run ends once the bomb is gone, so the frames checked are those in which it
            // might still sit in its cell on a still board.
            return !bomb;
        },
        300));
    EXPECT_THAT(breaches, ::testing::IsEmpty());
}

TEST(UltraColorBombs, OnAColourLevelTheDrawnColourCountsTheChipsDestroyedAndNotTheBombItself) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(6, 6);
    PowerupWorld::Put(rows, {2, 2}, 'U');
    // Each target of 50 exceeds the 36 cells of the board, so clearing the starting chips cannot
    // bring a counter down to zero and hide a miscount.
    p.Play(rows, {{"colorCount", 3}, {"target", "Color"}, {"countOfEachTargetCount", {50, 50, 50, 0, 0, 0}}});
    const auto before = PowerupWorld::Chips();
    // Ids are copied now because a destroyed chip can no longer be asked for its own, and because
    // an id the bomb takes on later must not count. The list runs parallel to before, index for
    // index.
    std::vector<std::int32_t> colours;
    for (const auto& [coord, chip] : before)
        colours.push_back(chip->id);
    const std::array<std::int32_t, 6> counts = p.session().countOfEachTargetCount;
    p.SetOff({2, 2});
    ASSERT_TRUE(p.w.RunUntilStill());
    p.w.RunSeconds(1.5); // the chips of a target colour fly to its counter before they count
    std::array<std::int32_t, 6> destroyed{};
    // An empty Ref means the chip went. Ids outside 0 to 5 have no counter, so they are left out
    // and would otherwise index past the array.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!before[i].second && colours[i] >= 0 && colours[i] <= 5)
            ++destroyed[static_cast<std::size_t>(colours[i])];
    ASSERT_GT(*std::max_element(destroyed.begin(), destroyed.end()), 5) << "one colour went";
    // If 12 chips of a colour went, its counter must have dropped from 50 to 38. A colour that
    // lost none must still show its starting count.
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(counts[c] - p.session().countOfEachTargetCount[c], destroyed[c]) << "colour " << c;
}

TEST(UltraColorBombs, TwoSwappedTogetherClearEveryChipButThemselves) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(6, 6);
    PowerupWorld::Put(rows, {2, 2}, 'U');
    PowerupWorld::Put(rows, {2, 3}, 'U');
    PowerupWorld::Put(rows, {5, 5}, 'S');
    p.Play(rows);
    const Engine::Ref<Chip> moved = PowerupWorld::At({2, 3});
    const Engine::Ref<Chip> primary = PowerupWorld::At({2, 2});
    // The stone too: with another ultra colour bomb every chip qualifies.
    auto before = PowerupWorld::Chips();
    // Dragging down from (2, 3) swaps with the bomb at (2, 2), which is the one that carries out
    // the mix and is waited for below.
    p.w.Drag({2, 3}, Side::Bottom);
    ASSERT_TRUE(p.w.RunUntil([&] { return !primary; }, 1200)) << "the mixing bomb leaves in the end";
    // Entries whose Ref has emptied are dropped, so what remains is the chips that survived.
    std::erase_if(before, [](const auto& entry) { return !entry.second; });
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(before.empty()) << before.size() << " chips were left, the first at ("
                                << before.front().first.x << ", " << before.front().first.y << ")";
    EXPECT_FALSE(moved);
}

TEST(RainbowHearts, SixBranchesNeverTakeAChipTwice) {
    PowerupWorld p(true);
    auto rows = PowerupWorld::Calm(8, 8);
    PowerupWorld::Put(rows, {3, 3}, 'H');
    p.Play(rows);
    const Engine::Ref<RainbowHeart> heart =
        PowerupWorld::At({3, 3})->gameObject().GetComponent<RainbowHeart>();
    ASSERT_TRUE(heart);
    const auto before = PowerupWorld::Chips();
    p.SetOff({3, 3});
    // The heart is tested first because the component can vanish with its chip. A branchCount of
    // -1 marks the walks as over while the heart still exists.
    ASSERT_TRUE(p.w.RunUntil([&] { return heart && heart->branchCount == -1; }, 1200));
    // Read before the board settles, since the list goes away with the heart.
    const std::size_t entries = heart->chips.size();
    ASSERT_TRUE(p.w.RunUntilStill());
    // Every entry of the shared list is a chip that went, the heart's own first: an entry made twice for
    // one chip would outnumber the chips taken.
    EXPECT_EQ(PowerupWorld::Taken(before).size(), entries);
    EXPECT_GT(entries, 12u) << "six walks of up to ten steps take more than a handful";
}

TEST(RainbowHearts, AWalkStepsOnlyOnChipsItMayDestroyAndNoSugarDropIsReplaced) {
    PowerupWorld p(true);
    // Drops and other chips alternate like a chessboard, so the heart's direct neighbours are
    // three drops and the simple bomb. A walk that ignored what it may destroy would soon step on
    // a drop.
    p.Play({"1D2D3", "D1D2D", "2DHD1", "D3B1D", "3D1D2"});
    std::vector<Engine::Ref<Chip>> drops;
    for (SugarChip* drop : p.w.world.FindObjectsOfType<SugarChip>())
        drops.emplace_back(drop->chip());
    ASSERT_EQ(drops.size(), 11u);
    const Engine::Ref<Chip> heart = PowerupWorld::At({2, 2});
    const auto plain = PowerupWorld::Chips();
    // Mixed with a simple bomb: each walk leaves a bomb at its last cell.
    p.w.Drag({2, 1}, Side::Top);
    ASSERT_TRUE(p.w.RunUntil([&] { return !heart; }, 600));
    ASSERT_TRUE(p.w.RunUntilStill());
    EXPECT_GT(PowerupWorld::Taken(plain).size(), 5u) << "the walks and their bombs took the plain chips";
    // A replaced drop shows up as an empty Ref, or as a chip still marked as being destroyed.
    EXPECT_TRUE(std::all_of(drops.begin(), drops.end(), [](const auto& d) { return d && !d->destroying; }))
        << "a walk's power-up took a sugar drop's place";
    // Nor does anything else that places power-ups (a ladybird's seed on the cell it fell back to).
    const Engine::Ref<Chip> drop = drops.front();
    // Asking for a power-up on a drop's cell must return null and leave the drop in place, which
    // the next line checks.
    EXPECT_EQ(FieldAssistant::main->AddPowerup(drop->slot->coord, "CrossBomb"), nullptr);
    EXPECT_TRUE(drop && !drop->destroying);
}

// A walk never ends on the power-up another walk left: it would put its own in that one's place.
TEST(RainbowHearts, TwoMixedKeepEveryHeartTheirWalksLeave) {
    // Where the walks lead depends on the seed, so several are tried, each in a fresh world. One
    // seed alone could miss the case of two walks ending on the same cell.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        PowerupWorld p(true, seed);
        auto rows = PowerupWorld::Calm(9, 9);
        PowerupWorld::Put(rows, {4, 4}, 'H');
        PowerupWorld::Put(rows, {4, 5}, 'H');
        p.Play(rows);
        std::vector<Engine::Ref<Chip>> original{PowerupWorld::At({4, 4}), PowerupWorld::At({4, 5})};
        std::vector<Engine::Ref<Chip>> made;
        // Hearts are collected frame by frame because a scan of the final board would show only
        // the replacement, not the heart it displaced. The two swapped hearts are left out, as
        // they are meant to go.
        const auto watch = [&] {
            for (RainbowHeart* heart : p.w.world.FindObjectsOfType<RainbowHeart>())
                if (Chip* c = heart->chip();
                    std::none_of(original.begin(), original.end(),
                                 [c](const auto& r) { return r.get() == c; }) &&
                    std::none_of(made.begin(), made.end(), [c](const auto& r) { return r.get() == c; }))
                    made.emplace_back(c);
            return false;
        };
        p.w.Drag({4, 5}, Side::Bottom);
        p.w.RunUntil(watch, 300);
        ASSERT_TRUE(p.w.RunUntilStill());
        // A lower bound, so that the check below cannot pass on an empty or nearly empty list.
        EXPECT_GE(made.size(), 5u) << "seed " << seed;
        EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const auto& r) { return r && !r->destroying; }))
            << "seed " << seed << ": a heart a walk left was replaced by another's";
    }
}

} // namespace
} // namespace Zelk::Testing
