// Resting cells and chips sleep: a settled board does no gravity or motion work, and every change wakes
// exactly what reads it, in the frame it would first have acted.
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "game/GameStart.h"
#include "lab/Bot.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using namespace Zelk;
using Zelk::Testing::GameWorld;

namespace {

const Testing::GameWorldOptions quiet{.sessionRoutines = false};

TEST(SleepingBoard, ASettledBoardDoesNoWorkAndWakesTheFrameACellEmpties) {
    GameWorld w{quiet};
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...", "...", "..."})));
    w.RunFrames(2); // the last sleepers find there is nothing left to do
    const std::uint64_t reactions = SlotGravity::reactions;
    const std::uint64_t wakeups = Chip::motionWakeups;
    w.RunFrames(10);
    EXPECT_EQ(SlotGravity::reactions, reactions) << "no cell's gravity looked at its chip";
    EXPECT_EQ(Chip::motionWakeups, wakeups) << "no resting chip's routine looked at it";

    // A chip of the bottom row goes: the one above falls into its cell in the very next frame, as it did
    // when every cell looked every frame.
    const Engine::Ref<Chip> above = GameWorld::ChipAt({1, 1});
    ASSERT_TRUE(above);
    Engine::Destroy(&GameWorld::ChipAt({1, 0})->gameObject());
    w.RunFrames(1);
    EXPECT_GT(SlotGravity::reactions, reactions);
    EXPECT_EQ(above->slot.get(), GameWorld::SlotAt({1, 0}));
    EXPECT_TRUE(above->busy()) << "and its routine woke to bring it down";
    EXPECT_TRUE(Slot::MissedWakes().empty());
}

const Engine::Content& Content() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

// Whole bot plays over shipped levels with teleports, sugar drops and exits, blocks and branches, walls,
// jam and turned gravity, checked after every frame: no sleeper is ever left asleep while it would act.
TEST(SleepingBoard, NoSleeperIsMissedOverWholePlays) {
    const Engine::Content& content = Content(); // before the levels are looked up: it reads their index
    for (const char* spec : {"19", "28", "32", "44", "45", "52", "58"}) {
        Lab::LabWorld w(content, Lab::LabLevel::Resolve(spec), 5);
        std::string missed;
        w.onFrame = [&missed](std::int64_t frame) {
            if (!missed.empty())
                return;
            for (const std::string& m : Slot::MissedWakes())
                missed += (missed.empty() ? "frame " + std::to_string(frame) + ": " : ", ") + m;
        };
        Lab::Bot bot(5, 0);
        const Lab::PlayResult result = bot.Play(w);
        EXPECT_TRUE(result.finished) << "level " << spec;
        EXPECT_EQ(missed, "") << "level " << spec;
    }
}

} // namespace
