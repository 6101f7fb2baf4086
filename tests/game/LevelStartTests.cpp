// Starting the game on a level: the player's choice (zelk --level) keeps to the lock and the lives as a
// tap on the map does; a tool's (zelk-lab, zelk --any-level) plays any level.
#include "board/FieldAssistant.h"
#include "core/LevelProfile.h"
#include "game/GameStart.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/UIAssistant.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

struct Stored {
    int currentLevel;
    int lives;
};

// A world started on `level` by `chooser`, over a store holding a profile past its first start.
struct StartWorld : Testing::GameRegistration, Testing::TestWorld {
    StartWorld(Stored stored, int level, GameStart::Chooser chooser) {
        UserProfile profile;
        profile.current_level = stored.currentLevel;
        profile.SetItemCount("life", stored.lives);
        profile.next_life_time = world.clock().Now() + Engine::TimeSpan::FromHours(1); // no refill meanwhile
        UserProfileUtils::Write(profile, world.store(), world.clock());
        world.store().SetInt("FirstPass", 1);
        world.store().SetInt(ProfileAssistant::kFirstStartGiftKey, 1);
        world.store().Save();
        GameStart::Begin(world, *content, level, chooser);
        RunFrames(300);
    }
    bool Playing() const { return SessionAssistant::main && SessionAssistant::main->isPlaying; }
    int Lives() const { return ProfileAssistant::main->local_profile->GetItemCount("life"); }
};

TEST(LevelStart, ThePlayersLevelKeepsToTheLockAndTheLives) {
    struct Case {
        const char* name;
        Stored stored;
        int level;
        bool plays;
        int livesAfter;
        const char* page;
    };
    for (const Case& c : {
             Case{"an open level with a life", {5, 3}, 5, true, 2, "Field"},
             Case{"a locked level", {1, 3}, 40, false, 3, "LevelList"},
             Case{"no life left", {5, 0}, 3, false, 0, "NotEnoughLifes"},
         }) {
        SCOPED_TRACE(c.name);
        StartWorld w(c.stored, c.level, GameStart::Chooser::Player);
        EXPECT_EQ(w.Playing(), c.plays);
        EXPECT_EQ(w.Lives(), c.livesAfter);
        EXPECT_EQ(UIAssistant::main->GetCurrentPage(), c.page);
    }
}

TEST(LevelStart, AToolPlaysAnyLevel) {
    StartWorld w({1, 0}, 40, GameStart::Chooser::Tool);
    EXPECT_TRUE(w.Playing());
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main->level, 40);
}

} // namespace
