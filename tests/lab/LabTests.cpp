#include "ads/AdsManager.h"
#include "ads/LocalAdClient.h"
#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/Slot.h"
#include "core/FieldTarget.h"
#include "core/Limitation.h"
#include "core/RulesVersion.h"
#include "core/Side.h"
#include "engine/Camera.h"
#include "engine/MemoryStore.h"
#include "engine/SceneManager.h"
#include "engine/SystemLanguage.h"
#include "game/GameStart.h"
#include "lab/BoardState.h"
#include "lab/Bot.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"
#include "lab/Playtest.h"
#include "lab/PlaytestBaseline.h"
#include "lab/PlaytestReport.h"
#include "lab/PlaytestShards.h"
#include "lab/Preview.h"
#include "lab/Replay.h"
#include "lab/Soak.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

#ifdef ZELK_HAVE_SDL
#include <SDL_image.h>
#endif

namespace Zelk::Lab {
namespace {

// Tests ask for the content here again instead of keeping it; some call this and drop the result,
// only to have the content loaded before a level is read.
const Engine::Content& Content() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

// Small and short, so that whole bot plays stay quick even under the sanitizers.
LabLevel SmallLevel() {
    // Run for its effect alone, so the order in which tests run does not decide whether the
    // content is there when the level text is parsed.
    Content();
    // The second argument is the name the level goes by in errors: the breach test expects exactly
    // "small.json" back in BoardBreach::level.
    return LabLevel::FromText(R"({"width": 5, "height": 5, "colorCount": 4, "limit": 4,
        "firstStarScore": 50, "secondStarScore": 100, "thirdStarScore": 10000,
        "board": {"cells": ["GGGGG", ".....", ".....", ".....", "....."]}})",
                              "small.json");
}

// Plays a single drag and returns the state it leads to. The first idle wait lets the board settle
// so that the drag meets a board at rest, the second lets everything the swap sets off finish
// before the state is read. EXPECT is used because the ASSERT macros return without a value and so
// cannot stand in a function that returns one.
nlohmann::ordered_json RunLevel(const LabLevel& level, std::uint64_t seed, int2 cell, Side side) {
    LabWorld w(Content(), level, seed);
    EXPECT_TRUE(w.RunUntilBuilt());
    w.RunUntilIdle();
    w.Drag(cell, side);
    w.RunUntilIdle();
    return w.State(level, seed);
}

// Each way a board can break its rules, made by hand on a settled board: the checks name it, and the
// lab's world stops at the frame with the level and seed, also when it checks a still board only once
// (a play test's way): the breach changes the board it checked.
TEST(BoardChecks, EveryBreachIsNamedAndStopsThePlay) {
    struct Case {
        const char* breach;
        std::function<void()> make;
    };
    const std::vector<Case> cases{
        {"has no cell and is neither busy nor being destroyed",
         [] {
             Slot::GetSlot({0, 0})->chip()->slot = nullptr;
         }},
        {"holds chip",
         [] {
             Slot::GetSlot({0, 0})->chip()->slot = Slot::GetSlot({1, 0});
         }},
        {"is being destroyed but keeps its cell",
         [] {
             Slot::GetSlot({2, 2})->chip()->destroying = true;
         }},
        {"holds gravity on a still board",
         [] {
             Slot::GetSlot({2, 2})->chip()->SetGravity(false);
         }},
        {"a swap under way", [] { SessionAssistant::main->swaping = true; }},
        {"movesCount is -1", [] { SessionAssistant::main->movesCount = -1; }},
        {"timeLeft is -1", [] { SessionAssistant::main->timeLeft = -1; }},
        {"stars are 4", [] { SessionAssistant::main->stars = 4; }},
        {"is outside the board",
         [] {
             Slot::GetSlot({2, 2})->chip()->transform().SetPosition({0, 40, 0});
         }},
        {"is at no finite place",
         [] {
             Slot::GetSlot({2, 2})->chip()->transform().SetPosition({NAN, 0, 0});
         }},
    };
    const LabLevel level = SmallLevel();
    for (const BoardChecks checks : {BoardChecks::EveryFrame, BoardChecks::StillBoards})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.breach);
            SCOPED_TRACE(checks == BoardChecks::EveryFrame ? "every frame" : "still boards");
            LabWorld w(Content(), level, 3);
            w.checkBoard = checks;
            ASSERT_TRUE(w.RunUntilBuilt());
            w.RunUntilIdle();
            w.Wait(0.5); // long settled: the still board has been checked already
            ASSERT_TRUE(BoardState::CheckInvariants().empty());
            ASSERT_TRUE(BoardState::Holds(true));
            c.make();
            EXPECT_FALSE(BoardState::Holds(true));
            const std::vector<std::string> breaches = BoardState::CheckInvariants();
            EXPECT_TRUE(std::any_of(breaches.begin(), breaches.end(), [&](const std::string& b) {
                return b.find(c.breach) != std::string::npos;
            })) << ::testing::PrintToString(breaches);
            // A play test checks still boards only: a breach that unsettles the board waits for the frame
            // checks.
            if (checks == BoardChecks::StillBoards && !BoardState::IsStill())
                continue;
            try {
                w.Step();
                FAIL() << "the play went on";
            } catch (const BoardBreach& e) {
                EXPECT_EQ(e.level, "small.json");
                EXPECT_EQ(e.seed, 3u);
                EXPECT_EQ(e.frame, w.frame());
            }
        }
}

// A still board has filled every cell chips can reach: one emptied by hand is named, with the cells no chip
// reaches left alone (the content check refuses those), and the board's own moves fill it again.
TEST(BoardChecks, AnEmptyCellChipsCanReachIsNamedOnAStillBoard) {
    LabWorld w(Content(), SmallLevel(), 3);
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunUntilIdle();
    ASSERT_THAT(BoardState::CheckRefill(), ::testing::IsEmpty());
    for (const int2 c : {int2{2, 2}, int2{4, 0}}) {
        Chip* chip = Slot::GetSlot(c)->chip();
        Slot::GetSlot(c)->SetChip(nullptr);
        Engine::Destroy(&chip->gameObject());
    }
    EXPECT_THAT(
        BoardState::CheckRefill(),
        ::testing::ElementsAre("cells (4, 0) and (2, 2) are empty on a still board although chips can "
                               "reach them"));
    for (int frame = 0; frame < 5; ++frame)
        w.Step();
    w.RunUntilIdle();
    EXPECT_TRUE(BoardState::CheckRefill().empty());
}

// A weed that withers lets go of its cell at the end of its clip, in a frame when nothing else moves: the
// cell is empty on a still board for that one frame, and the chip beside it slides in the next. Level 35 (two
// weeds under the generators) did that at seed 300118, frame 2170, and the play stopped as a breach.
TEST(BoardChecks, ACellAWeedLetGoOfThisFrameIsNotYetABreach) {
    const Engine::Content& content = Content(); // loaded before the level index is read
    const PlayResult played =
        Bot::PlayOnce(content, LabLevel::Resolve("35"), 300118, 0, {}, BoardChecks::StillBoards);
    EXPECT_TRUE(played.finished);
}

// The busy and gravity lists are only compared with the live chips: an entry that is none of them (a chip
// freed without leaving the list) is named once per entry, one listed twice is still a live chip.
TEST(BoardChecks, ListEntriesThatAreNoLiveChipAreNamed) {
    LabWorld w(Content(), SmallLevel(), 3);
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunUntilIdle();
    Chip* live = Slot::GetSlot({1, 1})->chip();
    // Two distinct addresses that belong to no chip. They stand in the lists as Chip pointers and
    // may only be compared, since reading a Chip through them would be undefined behaviour.
    int freed[2] = {};
    for (std::vector<Chip*>* list : {&Chip::busyList, &Chip::gravityBlockers}) {
        const std::size_t size = list->size();
        // The live chip goes in twice while the frame check must still hold, so a fix that rejects
        // duplicates would break this line.
        list->insert(list->end(), {live, live});
        EXPECT_TRUE(BoardState::Holds(false));
        list->insert(list->end(), {reinterpret_cast<Chip*>(&freed[0]), reinterpret_cast<Chip*>(&freed[1])});
        EXPECT_FALSE(BoardState::Holds(false));
        const std::vector<std::string> breaches = BoardState::CheckFrame();
        // The lists are static and the game reads them, so the four added entries are taken off
        // before anything else runs. The breaches are already copied out as strings and outlive
        // them.
        list->resize(size);
        // Two foreign addresses must give exactly two lines; the doubled live chip must add none.
        EXPECT_EQ(std::count_if(breaches.begin(), breaches.end(),
                                [](const std::string& b) {
                                    return b.ends_with("list holds a chip that is no longer on the board");
                                }),
                  2)
            << ::testing::PrintToString(breaches);
    }
    // With both lists back at their old size the full check holds again, which shows that the test
    // left nothing behind on the board.
    EXPECT_TRUE(BoardState::Holds(true));
}

// A short soak of two levels: every play ends with every check held, and a world's heap is measured on
// each level before and after.
TEST(Soak, PlaysEveryLevelWithTheChecksAndMeasuresAWorld) {
    const std::vector<LabLevel> levels{SmallLevel(), LabLevel::Resolve("1")};
    SoakOptions options;
    options.plays = 3; // rounded up to two per level
    options.jobs = 2;
    const SoakReport report = Soak::Run(Content(), levels, options);
    // The message dereferences breach, which is sound because it is evaluated only when the
    // assertion fails, and then breach has a value.
    ASSERT_FALSE(report.breach.has_value()) << ::testing::PrintToString(report.breach->breaches);
    // 3 plays over 2 levels round up to 2 per level, so 2 x 2 = 4 are played.
    EXPECT_EQ(report.plays, 4);
    EXPECT_GT(report.frames, 0);
    ASSERT_EQ(report.first.size(), 2u);
    ASSERT_EQ(report.last.size(), 2u);
    for (const auto* measured : {&report.first, &report.last})
        for (const WorldMemory& m : *measured) {
            EXPECT_GT(m.atStart, 0) << m.level;
            // What is left once the world is gone need not be zero; it only has to be less than
            // the heap in use at the end of the play.
            EXPECT_LT(m.leftOver, m.atEnd) << m.level << ": the world's heap stays behind it";
        }
}

TEST(Run, OneSeedGivesTheSameStateAndAnotherSeedAnotherBoard) {
    Content();
    const LabLevel level = LabLevel::Resolve("1");
    const nlohmann::ordered_json first = RunLevel(level, 7, {3, 3}, Side::Right);
    // The whole dumps are compared, and ordered_json keeps its keys in the order they were added,
    // so a change in key order between two runs would fail here as well.
    EXPECT_EQ(first.dump(), RunLevel(level, 7, {3, 3}, Side::Right).dump());
    const nlohmann::ordered_json other = RunLevel(level, 8, {3, 3}, Side::Right);
    // Only the boards are compared, because State is also given the seed and a difference
    // elsewhere would not show that the chips lie differently.
    EXPECT_NE(first["board"], other["board"]);
    EXPECT_EQ(first["board"].size(), 8u);
    EXPECT_EQ(first["pages"].back(), "Field");
}

// The bombs of level 5 swapped together: the refill after the blast makes new lines, and the run waits for
// the scan that takes them instead of stopping on a board that still holds a line.
TEST(Run, IdleWaitsForTheLinesTheLastChipsToLandMake) {
    Content();
    const LabLevel level = LabLevel::Resolve("5");
    // What falls in after the blast depends on the seed, so several seeds are tried to meet
    // refills that form new lines.
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        LabWorld w(Content(), level, seed);
        ASSERT_TRUE(w.RunUntilBuilt());
        w.RunUntilIdle();
        w.Drag({3, 4}, Side::Right);
        w.RunUntilIdle();
        EXPECT_TRUE(SessionAssistant::main->FindSolutions().empty()) << "seed " << seed;
        // Guards the check above: if the drag had swapped nothing, the settled board would hold no
        // line either and the test would pass without having tested anything.
        EXPECT_GE(SessionAssistant::main->swapEvent, 1) << "seed " << seed;
    }
}

// A picture taken as the level starts waits for the camera, which glides the board in after it is built
// and idle: before that the board is off the screen.
TEST(Run, APictureWaitsForTheCameraToBringTheBoardIn) {
    Content();
    LabWorld w(Content(), LabLevel::Resolve("1"), 1);
    ASSERT_TRUE(w.RunUntilBuilt());
    w.RunUntilIdle();
    const GameCamera& camera = *GameCamera::main;
    const Engine::Vector3 target = camera.GetTargetPosition(camera.GetTargetSize());
    EXPECT_FALSE(camera.cam->transform().position() == target) << "still gliding in";
    w.AwaitCamera();
    EXPECT_TRUE(camera.cam->transform().position() == target);
}

// `run --start menu --press ...`: the game as it starts, driven by taps on its buttons; the state tells
// the pages shown and the texts on screen. On a fresh store it starts where the desktop game does, on the
// consent question; a press waits for its button while the game scene is still coming.
TEST(Run, StartedOnTheMenuButtonsArePressedByNameAndTheLabelsAreRead) {
    LabSetup setup;
    setup.startMenu = true;
    LabWorld w(Content(), LabLevel{}, 1, LabWorld::kFrameTime, 540, 960, std::move(setup));
    w.Step();
    EXPECT_EQ(w.world.sceneManager().activeScene(), "consent");
    EXPECT_TRUE(w.shownPages().empty()) << "no page of the game yet";
    std::string error;
    ASSERT_TRUE(w.Press("NotPersonalised", error)) << error;
    ASSERT_TRUE(w.Press("Level1", error)) << "the level list comes with the game scene: " << error;
    EXPECT_EQ(w.world.sceneManager().activeScene(), "game");
    ASSERT_TRUE(AdsManager::instance);
    for (const LocalAdClient::Request& r :
         dynamic_cast<LocalAdClient&>(*AdsManager::instance->client).requests)
        EXPECT_EQ(r.request.extras.at("npa"), "1");
    ASSERT_TRUE(w.Press("LevelSelectedPopup/Close", error)) << error;
    w.Wait(0.5);
    // The first start's seeds are on the map's store button, not the empty profile's count it was drawn with.
    const nlohmann::ordered_json map = w.State(LabLevel{}, 1);
    EXPECT_EQ(map["labels"]["UIAssistant/Canvas/MapBar/OpenStore/Count"].get<std::string>(),
              std::to_string(map["profile"]["inventory"]["seed"].get<int>()));
    EXPECT_GT(map["profile"]["inventory"]["seed"].get<int>(), 0);
    EXPECT_FALSE(w.Press("Level3", error)) << "not open yet";
    EXPECT_NE(error.find("no button matches 'Level3'"), std::string::npos) << error;
    EXPECT_NE(error.find("Map/Meadow/Buttons/Slot1/Level1"), std::string::npos) << error;
    ASSERT_TRUE(w.Press("Level1", error)) << error;
    w.Wait(0.5);
    const nlohmann::ordered_json state = w.State(LabLevel{}, 1);
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["pages"],
              (nlohmann::ordered_json{"LevelList", "LevelSelectedPopup", "LevelList", "LevelSelectedPopup"}));
    EXPECT_EQ(state["labels"]["UIAssistant/Canvas/LevelSelectedPopup/Title"], "Level 1");
    ASSERT_TRUE(w.Press("Play", error)) << error;
    EXPECT_TRUE(w.RunUntilBuilt());
    EXPECT_EQ(w.shownPages().back(), "Field");
}

// The state's level is the level on screen: after "Next" on the win page, the next one.
TEST(Run, TheStatesLevelIsTheLevelOnScreen) {
    Content();
    const LabLevel level = LabLevel::Resolve("1");
    LabWorld w(Content(), level, 1);
    ASSERT_TRUE(w.RunUntilBuilt());
    EXPECT_EQ(w.State(level, 1)["level"], 1);
    ASSERT_TRUE(w.world.debugPanel().Invoke("Complete the level"));
    for (int i = 0; i < 3000 && (w.shownPages().empty() || !w.shownPages().back().starts_with("YouWin")); ++i)
        w.Step();
    std::string error;
    ASSERT_TRUE(w.Press("Next", error)) << error;
    for (int i = 0; i < 3000 && w.shownPages().back() != "LevelSelectedPopup"; ++i)
        w.Step();
    EXPECT_EQ(w.State(level, 1)["level"], 2) << w.State(level, 1)["pages"].dump();
}

// A level button of the map that no tap reaches (under the map's bars, or on a piece of the map not made
// yet) is scrolled to by a finger's drags before the tap, and the last level's button clears the bars once
// the map is at its top, on every phone shape.
TEST(Run, PressingAMapButtonOutOfReachScrollsTheMapToItFirst) {
    struct Case {
        int width, height;
        const char* press;
        int level;
    };
    for (const Case& c :
         {Case{1080, 1920, "Level60", 60}, Case{1170, 2532, "Level60", 60}, Case{1080, 2400, "Level60", 60},
          Case{1536, 2048, "Level60", 60}, Case{1080, 1920, "Level3", 3}}) {
        SCOPED_TRACE(fmt::format("{}x{} {}", c.width, c.height, c.press));
        LabSetup setup;
        setup.startMenu = true;
        setup.store = std::make_unique<Engine::MemoryStore>();
        setup.store->SetInt("FirstPass", 1);
        setup.store->SetInt("Profile_current_level", 60);
        LabWorld w(Content(), LabLevel{}, 1, LabWorld::kFrameTime, c.width, c.height, std::move(setup));
        w.Step();
        std::string error;
        ASSERT_TRUE(w.Press("NotPersonalised", error)) << error;
        ASSERT_TRUE(w.Press(c.press, error)) << error;
        w.Wait(0.5);
        const nlohmann::ordered_json state = w.State(LabLevel{}, 1);
        EXPECT_EQ(state["labels"]["UIAssistant/Canvas/LevelSelectedPopup/Title"],
                  fmt::format("Level {}", c.level));
    }
}

// `run --press BoosterList/Finger --tap X,Y`: an aimed booster driven headless, as a player's finger would.
TEST(Run, AFingerPressedOnItsButtonAndTappedOnAChipMakesAPowerup) {
    Content();
    const LabLevel level = LabLevel::Resolve("1");
    LabWorld w(Content(), level, 1);
    ASSERT_TRUE(w.RunUntilBuilt());
    ASSERT_TRUE(w.RunUntilIdle());
    std::string error;
    ASSERT_TRUE(w.Press("BoosterList/Finger", error)) << error;
    // The order matters: the press picks the booster, the wait for the aim at this cell comes
    // next, and only then the tap. The three seconds after it leave the booster time to act.
    w.AwaitAim({2, 5});
    w.Tap({2, 5});
    w.Wait(3);
    // The chip is looked up after the wait and not before the tap, because the booster may put
    // another chip object into the cell.
    const Chip* chip = Slot::GetSlot({2, 5})->chip();
    ASSERT_TRUE(chip);
    EXPECT_NE(chip->chipType, "SimpleChip");
    // Zero shows that the tap spent the booster.
    EXPECT_EQ(ProfileAssistant::main->local_profile->GetItemCount("finger"), 0) << "the first-start finger";
    EXPECT_EQ(w.shownPages().back(), "Field");
}

// The shipped German phrases, reached both ways a player reaches a language: the device's language on a
// first start, and the one stored by the language menu, which wins over the device's.
TEST(Run, TheGameSpeaksGermanByTheDevicesLanguageOrTheStoredChoice) {
    struct Case {
        Engine::SystemLanguage device;
        const char* stored;
        const char* title;
        const char* play;
    };
    for (const Case& c : {Case{Engine::SystemLanguage::German, nullptr, "Level 1", "Spielen"},
                          Case{Engine::SystemLanguage::English, "German", "Level 1", "Spielen"},
                          Case{Engine::SystemLanguage::German, "English", "Level 1", "Play"}}) {
        LabSetup setup;
        setup.startMenu = true;
        setup.store = std::make_unique<Engine::MemoryStore>();
        if (c.stored)
            setup.store->SetString("Language", c.stored);
        setup.systemLanguage = c.device;
        setup.store->SetInt("GDPR", 3); // asked and answered before
        LabWorld w(Content(), LabLevel{}, 1, LabWorld::kFrameTime, 540, 960, std::move(setup));
        w.RunUntilStarted();
        EXPECT_EQ(w.shownPages(), std::vector<std::string>{"LevelList"}) << "on to the game scene at once";
        std::string error;
        ASSERT_TRUE(w.Press("Level1", error)) << error;
        w.Wait(0.5);
        const nlohmann::ordered_json labels = w.State(LabLevel{}, 1)["labels"];
        EXPECT_EQ(labels["UIAssistant/Canvas/LevelSelectedPopup/Title"], c.title) << c.play;
        EXPECT_EQ(labels["UIAssistant/Canvas/LevelSelectedPopup/Play/Label"], c.play)
            << (c.stored ? c.stored : "device");
    }
}

TEST(Run, UnknownLevelsAndBrokenLevelFilesAreNamed) {
    Content();
    EXPECT_THROW(LabLevel::Resolve("999"), std::runtime_error);
    try {
        // A misspelt field must stop the reading instead of being skipped, as the level would
        // otherwise be played without the limit its author wrote. The error has to name both the
        // file and the field.
        LabLevel::FromText(R"({"width": 3, "height": 1, "limitt": 5, "board": {"cells": ["..."]}})",
                           "typo.json");
        FAIL() << "a level with an unknown field was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("typo.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("limitt"), std::string::npos) << e.what();
    }
}

// Shares one recording among the tests, as making it takes a whole bot play. The tests must leave
// it unchanged: those that need a damaged replay edit the JSON that ToJson gives them.
class Replays : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the suite, not before each test.
    static void SetUpTestSuite() {
        recorded = new Replay(Replay::Record(Content(), ZELK_DATA_DIR, SmallLevel(), 3));
    }
    static void TearDownTestSuite() {
        delete recorded;
        // Cleared so that no dangling pointer is left if the suite is set up again in the same
        // process, as with repeated runs.
        recorded = nullptr;
    }
    // Through the file format, as zelk-lab replay reads it.
    static Replay Reread(const nlohmann::ordered_json& j) {
        // "test.replay" is only a name for error messages; no such file is read.
        return Replay::FromJson(j.dump(), "test.replay");
    }

    static Replay* recorded;
};
Replay* Replays::recorded = nullptr;

TEST_F(Replays, ARecordedBotSessionReplaysToTheSameFinalState) {
    // An empty recording would replay to the same state without proving anything, so inputs and
    // checkpoints are required first.
    ASSERT_FALSE(recorded->inputs.empty());
    ASSERT_FALSE(recorded->checkpoints.empty());
    const ReplayOutcome outcome = RunReplay(Content(), Reread(recorded->ToJson()));
    EXPECT_TRUE(outcome.ok) << (outcome.diffs.empty() ? "" : outcome.diffs.front());
    EXPECT_EQ(outcome.finalState.dump(), recorded->finalState.dump());
}

TEST_F(Replays, ALevelFileInAFolderIsNamedAlikeWhenRecordedAndReplayed) {
    const Testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "lv");
    const std::filesystem::path file = folder.path() / "lv" / "m.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the level is resolved from it.
    std::ofstream(file) << SmallLevel().fileText;
    // generic_string writes forward slashes on any platform, so the recorded name does not depend
    // on the system's separator.
    const std::string spec = file.generic_string();
    const Replay replay = Replay::Record(Content(), ZELK_DATA_DIR, LabLevel::Resolve(spec), 3);
    const ReplayOutcome outcome = RunReplay(Content(), Reread(replay.ToJson()));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.finalState["level"], spec);
    EXPECT_EQ(outcome.finalState.dump(), replay.finalState.dump());
}

TEST_F(Replays, ATamperedReplayStopsAtTheFirstCheckpointAfterTheChange) {
    // The first swipe taken out: the board goes another way from there.
    nlohmann::ordered_json j = recorded->ToJson();
    // Read before the entries are erased, as index 0 belongs to a later input afterwards.
    const std::int64_t swipe = j["inputs"][0]["frame"].get<std::int64_t>();
    // The swipe takes up four input entries. Erasing index 0 moves the rest down, so the same
    // index is erased four times.
    for (int i = 0; i < 4; ++i)
        j["inputs"].erase(0);
    const ReplayOutcome outcome = RunReplay(Content(), Reread(j));
    EXPECT_FALSE(outcome.ok);
    // Integer division gives the first checkpoint strictly after the swipe. With a step of 100,
    // say, a swipe at frame 250 gives (2 + 1) x 100 = 300, and one at exactly 200 also gives 300.
    EXPECT_EQ(outcome.frame, (swipe / Replay::kCheckpointFrames + 1) * Replay::kCheckpointFrames);
    EXPECT_FALSE(outcome.diffs.empty());

    // A recorded score changed: the replay stops exactly there and names the score.
    nlohmann::ordered_json k = recorded->ToJson();
    // The inputs stay whole, so the play itself is right and the first checkpoint passes; only the
    // second one disagrees.
    k["checkpoints"][1]["score"] = 123456;
    const ReplayOutcome changed = RunReplay(Content(), Reread(k));
    EXPECT_FALSE(changed.ok);
    EXPECT_EQ(changed.frame, k["checkpoints"][1]["frame"].get<std::int64_t>());
    ASSERT_EQ(changed.diffs.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests that the line begins with
    // "score:".
    EXPECT_EQ(changed.diffs[0].rfind("score:", 0), 0u) << changed.diffs[0];
}

TEST_F(Replays, BrokenReplaysAreRefusedNamingEntryAndField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"another version", [](auto& j) { j["version"] = Replay::kVersion + 1; }, "version"},
        {"no rules version", [](auto& j) { j.erase("rulesVersion"); }, "rulesVersion: missing"},
        {"an unknown field", [](auto& j) { j["extra"] = 1; }, "extra"},
        {"an unknown event", [](auto& j) { j["inputs"][0]["events"][0]["type"] = "Jump"; },
         "inputs[0].events[0]"},
        {"a frame out of range", [](auto& j) { j["inputs"][0]["frame"] = -4; }, "inputs[0]: frame"},
        {"a position that is no number", [](auto& j) { j["inputs"][0]["events"][0]["x"] = "left"; }, ": x:"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json j = recorded->ToJson();
        c.edit(j);
        try {
            Reread(j);
            ADD_FAILURE() << c.what << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("test.replay"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(Replay::FromJson("{not json", "x"), std::runtime_error);
}

TEST_F(Replays, AReplayOfOtherRulesIsRefusedNamingBothVersions) {
    // Refused before the rest is read: a replay of older rules may be of an older shape too.
    const std::string now = fmt::format("rules version {}", Zelk::rulesVersion);
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        std::string recorded;
    };
    const std::vector<Case> cases{
        {"older rules", [](auto& j) { j["rulesVersion"] = Zelk::rulesVersion - 1; },
         fmt::format("rules version {}", Zelk::rulesVersion - 1)},
        {"newer rules", [](auto& j) { j["rulesVersion"] = Zelk::rulesVersion + 1; },
         fmt::format("rules version {}", Zelk::rulesVersion + 1)},
        {"format 1, of other fields",
         [](auto& j) {
             j["version"] = 1;
             j.erase("rulesVersion");
             j["checkpoints"] = "of another shape";
         },
         "rules version 0"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json j = recorded->ToJson();
        c.edit(j);
        try {
            Reread(j);
            ADD_FAILURE() << c.what << " was read";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("test.replay: (file): rulesVersion: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.recorded), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(now), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find("record it again"), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(Play, ResultsDoNotDependOnTheNumberOfThreads) {
    PlaytestOptions options;
    options.plays = 3;
    options.seed = 11;
    options.temperature = 5;
    options.jobs = 1;
    const std::vector<LabLevel> levels{SmallLevel()};
    const auto one = Playtest::Json(Playtest::Run(Content(), levels, options), options, false);
    // jobs is the only option that changes, and the same options go into Json, so the number of
    // threads must show neither in the results nor in the printed options.
    options.jobs = 3;
    const auto three = Playtest::Json(Playtest::Run(Content(), levels, options), options, false);
    EXPECT_EQ(one.dump(), three.dump());
    EXPECT_EQ(one["levels"][0]["plays"], 3);
    EXPECT_EQ(one["levels"][0]["unfinished"], 0);
}

TEST(Play, APlayThatDidNotEndIsNoWinThoughItsTargetWasReached) {
    // A target met at once: the score goal is 0.
    const LabLevel level = LabLevel::FromText(R"({"width": 5, "height": 5, "colorCount": 4, "limit": 4,
        "firstStarScore": 0, "secondStarScore": 0, "thirdStarScore": 0,
        "board": {"cells": ["GGGGG", ".....", ".....", ".....", "....."]}})",
                                              "reached.json");
    PlayResult cut;
    {
        LabWorld w(Content(), level, 3);
        ASSERT_TRUE(w.RunUntilBuilt());
        for (int i = 0; i < 600 && !SessionAssistant::main->reachedTheTarget; ++i)
            w.Step();
        ASSERT_TRUE(SessionAssistant::main->reachedTheTarget);
        // Stopped before the win page, as a play that never ends is at the frame limit.
        Bot bot(3, 0);
        cut = bot.Play(w, w.frame() + 5);
    }
    EXPECT_FALSE(cut.finished);
    EXPECT_FALSE(cut.won);

    // And one from a shard file of an older run that counted it.
    PlayResult old = cut;
    old.won = true;
    old.play = 1;
    PlaytestOptions options;
    options.plays = 2;
    options.each = true;
    const std::vector<LevelPlays> results{{level, {cut, old}}};
    EXPECT_EQ(Playtest::Summarise(results.front()).wins, 0);
    EXPECT_EQ(Playtest::Summarise(results.front()).unfinished, 2);
    const auto json = Playtest::Json(results, options, false);
    EXPECT_EQ(json["levels"][0]["wins"], 0);
    EXPECT_EQ(json["levels"][0]["each"][1]["won"], false);
    EXPECT_THAT(Playtest::Table(results, options, false), ::testing::HasSubstr("0.0%"));
}

// Shards of one run, written out and read back as files would be, merge into what the one run prints, in
// any order of the files; a run that is not split has its plays in every slot.
TEST(Play, MergedShardsPrintWhatOneRunPrints) {
    PlaytestOptions options;
    options.plays = 5;
    options.seed = 3;
    options.temperature = 5;
    options.jobs = 2;
    const std::vector<LabLevel> levels{SmallLevel(), LabLevel::FromText(R"({"width": 5, "height": 5,
        "colorCount": 4, "limitation": "Time", "limit": 3, "firstStarScore": 50, "secondStarScore": 100,
        "thirdStarScore": 10000, "board": {"cells": ["GGGGG", ".....", ".....", ".....", "....."]}})",
                                                                        "small-time.json")};
    const auto whole = Playtest::Run(Content(), levels, options);
    const nlohmann::ordered_json profile = {{"lives", 5}};

    std::vector<PlaytestShard> shards;
    std::vector<std::string> files;
    for (int k : {3, 1, 2}) {
        PlaytestOptions o = options;
        o.shard = k;
        o.shards = 3;
        const PlaytestShard shard{"fnv1a64:1", o, profile, Playtest::Run(Content(), levels, o), "build"};
        files.push_back("s" + std::to_string(k) + ".json");
        shards.push_back(PlaytestShard::FromJson(shard.ToJson().dump(1), files.back()));
        EXPECT_EQ(shards.back().levels[0].plays.size(), k == 3 ? 1u : 2u);
    }
    const PlaytestShard merged = PlaytestShard::Merge(shards, files);
    EXPECT_EQ(Playtest::Json(merged.levels, merged.options, false).dump(2),
              Playtest::Json(whole, options, false).dump(2));
    EXPECT_EQ(Playtest::Table(merged.levels, merged.options, false), Playtest::Table(whole, options, false));
    PlaytestOptions each = merged.options;
    each.each = options.each = true;
    EXPECT_EQ(Playtest::Json(merged.levels, each, false).dump(2),
              Playtest::Json(whole, options, false).dump(2));
    EXPECT_EQ(merged.profile, profile);
}

// Shard files are outside input: what does not fit names the file and the field, and so does a set of
// shards that are not the pieces of one run.
TEST(Play, BrokenShardFilesAndSetsAreRefused) {
    PlaytestOptions o;
    o.plays = 3;
    o.shard = 1;
    o.shards = 2;
    const nlohmann::ordered_json profile = nlohmann::ordered_json::object();
    PlaytestShard one{"fnv1a64:1", o, profile, Playtest::Run(Content(), {SmallLevel()}, o), "build"};
    const nlohmann::ordered_json good = one.ToJson();
    o.shard = 2;
    const PlaytestShard two{"fnv1a64:1", o, profile, Playtest::Run(Content(), {SmallLevel()}, o), "build"};

    struct Case {
        std::function<void(nlohmann::ordered_json&)> edit;
        std::string expected;
    };
    const std::vector<Case> cases{
        {[](auto& j) { j["format"] = "zelk-replay"; }, "a.json: format: expected \"zelk-playtest-shard\""},
        {[](auto& j) { j["version"] = 1; }, "a.json: version: this zelk-lab reads version 4 only"},
        {[](auto& j) { j.erase("rulesVersion"); }, "a.json: rulesVersion: missing"},
        {[](auto& j) { j.erase("build"); }, "a.json: build: missing"},
        {[](auto& j) { j["shard"] = "3/2"; }, "a.json: shard: --shard 3/2: expected K/N"},
        {[](auto& j) { j.erase("seed"); }, "a.json: seed: missing"},
        {[](auto& j) { j["extra"] = 1; }, "a.json: extra: unknown field"},
        {[](auto& j) { j["levels"][0]["results"][0]["score"] = "x"; },
         "a.json: levels[0].results[0].score: expected a whole number"},
        {[](auto& j) { j["levels"][0]["results"][1]["play"] = 1; },
         "a.json: levels[0].results: shard 1/2 of 3 plays holds 2 plays"},
        {[](auto& j) { j["levels"][0]["results"][0]["stars"] = 4; },
         "a.json: levels[0].results[0].stars: expected a whole number from 0 to 3"},
        {[](auto& j) { j["levels"][0]["limitation"] = "Lives"; }, "a.json: levels[0].limitation"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json j = good;
        c.edit(j);
        try {
            PlaytestShard::FromJson(j.dump(), "a.json");
            ADD_FAILURE() << c.expected << ": was read";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.expected));
        }
    }
    EXPECT_THAT(
        [] { PlaytestShard::FromJson("{\"format\": ", "a.json"); },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("a.json: (file): not valid JSON")));

    const std::vector<std::string> files{"a.json", "b.json"};
    EXPECT_NO_THROW(PlaytestShard::Merge({one, two}, files));
    EXPECT_THAT([&] { PlaytestShard::Merge({one}, files); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("shard 2/2 is missing")));
    EXPECT_THAT(
        [&] {
            PlaytestShard::Merge({one, one}, files);
        },
        testing::ThrowsMessage<std::runtime_error>(
            testing::HasSubstr("b.json: shard: shard 1/2 is given twice")));
    PlaytestShard other = two;
    other.options.seed = 9;
    EXPECT_THAT(
        [&] {
            PlaytestShard::Merge({one, other}, files);
        },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("b.json: seed: differs from a.json")));
    // Another build may play the same seeds another way: refused, unless asked for.
    other = two;
    other.build = "0.1.0 other (Release, GNU 12.2.0)";
    EXPECT_THAT(
        [&] {
            PlaytestShard::Merge({one, other}, files);
        },
        testing::ThrowsMessage<std::runtime_error>(
            testing::HasSubstr("b.json: build: b.json played on 0.1.0 other")));
    EXPECT_THAT(PlaytestShard::Merge({one, other}, files, true).build, testing::HasSubstr("0.1.0 other"));
    // Other rules play the same seeds another way by design: never one run, whatever the build.
    other.rulesVersion = one.rulesVersion + 1;
    EXPECT_THAT(
        [&] {
            PlaytestShard::Merge({one, other}, files, true);
        },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(fmt::format(
            "b.json: rulesVersion: b.json played under rules version {}, a.json under rules version {}",
            one.rulesVersion + 1, one.rulesVersion))));
    other = two;
    other.contentHash = "fnv1a64:2";
    EXPECT_THAT(
        [&] {
            PlaytestShard::Merge({one, other}, files);
        },
        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("b.json: contentHash: differs")));
}

// The 95 % interval of a win rate, and the flag rule on it: a level is off its designed curve only when the
// whole interval lies more than 10 points from the design, so a short run flags nothing chance explains.
TEST(Play, AWinRateIsFlaggedOnlyWhenItsIntervalLiesOutsideTheBand) {
    struct Case {
        int wins, plays;
        double low, high; // the Wilson interval
        double designed;
        bool off;
    };
    const std::vector<Case> cases{
        {35, 50, 0.5626, 0.8089, 0.70, false},  // on the curve
        {35, 50, 0.5626, 0.8089, 0.50, false},  // 20 points off, yet the interval reaches the band
        {35, 50, 0.5626, 0.8089, 0.90, false},  // the same from above
        {35, 50, 0.5626, 0.8089, 0.95, true},   // 0.81 lies below 0.85
        {140, 200, 0.6332, 0.7593, 0.50, true}, // the same rate at 200 plays: off
        {0, 50, 0.0, 0.0714, 0.20, true},       // none won
        {50, 50, 0.9287, 1.0, 0.95, false},     // all won
        {0, 0, 0.0, 1.0, 0.50, false},          // nothing played says nothing
    };
    for (const Case& c : cases) {
        const WinRate r = WinRate::Of(c.wins, c.plays);
        EXPECT_NEAR(r.low, c.low, 5e-4) << c.wins << "/" << c.plays;
        EXPECT_NEAR(r.high, c.high, 5e-4) << c.wins << "/" << c.plays;
        EXPECT_EQ(r.OffCurve(c.designed), c.off) << c.wins << "/" << c.plays << " against " << c.designed;
    }
    // A change between two runs is real only when its interval leaves 0 out.
    EXPECT_FALSE(WinRateChange::Between(WinRate::Of(35, 50), WinRate::Of(30, 50)).Real());
    const WinRateChange big = WinRateChange::Between(WinRate::Of(140, 200), WinRate::Of(100, 200));
    EXPECT_NEAR(big.change, -0.2, 1e-9);
    EXPECT_TRUE(big.Real());
    EXPECT_LT(big.low, -0.2);
    EXPECT_GT(big.high, -0.2);
}

// The designers' page stands alone (nothing fetched, no script) and shows each level in every chart and in
// the table, its name escaped: a level file's name is the user's own text. It says what it measured, names
// the levels off the curve, and keeps plays that never ended apart from wins and losses.
TEST(Play, TheReportIsOnePageWithTheChartsAndTheTable) {
    const auto level = [](int number, const std::string& name, Limitation limitation, float designed,
                          std::vector<PlayResult> plays) {
        auto profile = std::make_shared<LevelProfile>();
        profile->limitation = limitation;
        profile->ai_difficult = designed;
        LevelPlays l;
        l.level.profile = profile;
        l.level.number = number;
        l.level.name = name;
        l.plays = std::move(plays);
        return l;
    };
    const PlayResult won{
        .finished = true, .won = true, .score = 900, .stars = 3, .movesAtWin = 4, .timeAtWin = 12};
    const PlayResult wonTwo{.finished = true, .won = true, .score = 700, .stars = 2, .movesAtWin = 2};
    const PlayResult lost{.finished = true, .score = 100, .stars = 0};
    const PlayResult lostThree{.finished = true, .score = 2000, .stars = 3};
    // A play cut off at the frame limit with the target met on its last frame is still no win.
    const PlayResult stuck{.finished = false, .won = true, .score = 500, .stars = 1, .play = 3};
    std::vector<PlayResult> many(30, PlayResult{.finished = true, .score = 300, .targetLeft = 2});
    for (int i = 0; i < 30; ++i)
        many[static_cast<std::size_t>(i)].play = i;
    std::vector<LevelPlays> results{
        level(1, "1", Limitation::Moves, 0.95f, {won, won, wonTwo, lostThree}),
        level(0, "<b>new</b>.json", Limitation::Time, 0.5f, {won, lost, lost, stuck}),
        level(3, "3", Limitation::Moves, 0.8f, many)};
    auto jelly = std::make_shared<LevelProfile>(*results[2].level.profile);
    jelly->target = FieldTarget::Jelly;
    results[2].level.profile = jelly;
    results[2].level.comment = "Jelly under <stones>.";
    PlaytestOptions options;
    options.plays = 4;
    const ReportRun run{"0.1.0 abc (Debug, GNU 12)", "fnv1a64:1234", "data", "zelk-lab play --report r.html",
                        "2027-01-02 10:00 UTC"};
    const std::string html = PlaytestReport::Html(results, options, run);

    for (const char* outside : {"http:", "https:", "<script", " src=", "<link", "@import", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<svg "), 7u) << "win rate, stars, moves left, seconds left, a score histogram per level";
    EXPECT_EQ(count("class=\"whisker\""), 3u);
    EXPECT_EQ(count("<tr>") + count("<tr class"), 4u) << "a header and a row per level";
    EXPECT_EQ(html.find("<b>new</b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;new&lt;/b&gt;.json"), std::string::npos);
    for (const std::string& fact : {run.build, run.contentHash, run.command, run.date,
                                    fmt::format("<dt>rules</dt><dd>version {}</dd>", run.rulesVersion)})
        EXPECT_NE(html.find(fact), std::string::npos) << fact;
    // Level 1: 3 of 4 won, 75% (30–95%) against 95%: within chance. Its lost play with three stars is not
    // one of the wins with three stars (2 of 3).
    EXPECT_NE(html.find("level 1: 75.0% won of 4 plays (95% interval 30–95%), designed 95%"),
              std::string::npos);
    EXPECT_NE(html.find("<td>67%</td>"), std::string::npos);
    // The file level: 1 won of the 3 that ended; the stuck play is named apart with its command.
    EXPECT_NE(html.find("33.3% won of 3 plays"), std::string::npos);
    EXPECT_NE(html.find("1 play did not end"), std::string::npos);
    EXPECT_NE(html.find("--seed 4 --out stuck.replay"), std::string::npos);
    // Level 3 won none of 30 against 80%: the one level flagged, and named at the top.
    EXPECT_EQ(count("class=\"win off\""), 1u);
    EXPECT_NE(html.find("1 level is off the designed curve beyond chance"), std::string::npos);
    EXPECT_NE(html.find("<strong>level 3</strong> (won 0%, 0–11%; designed 80%)"), std::string::npos);
    EXPECT_NE(html.find("12.0 seconds left at a win"), std::string::npos);
    EXPECT_NE(html.find("3.3 moves left at a win"), std::string::npos);
    // Level 3 on its own: its comment, why its plays were lost, and the seeds to record.
    EXPECT_NE(html.find("Jelly under &lt;stones&gt;."), std::string::npos);
    EXPECT_NE(html.find("30 lost plays. At the end: 2 jelly cells left in 30."), std::string::npos);
    EXPECT_NE(html.find("zelk-lab record 3 --seed 1 --out lost-1.replay"), std::string::npos);
    EXPECT_NE(html.find("# and seeds 9, 10,"), std::string::npos);
    EXPECT_NE(html.find("zelk-lab record &#39;&lt;b&gt;new&lt;/b&gt;.json&#39; --seed 1 "),
              std::string::npos);

    // Against an earlier run where level 3 was won 25 times in 30: a change beyond chance, named.
    PlaytestBaseline before;
    before.file = "old.json";
    before.plays = 30;
    before.levels = {{"3", WinRate::Of(25, 30)}, {"1", WinRate::Of(3, 4)}};
    const std::string compared = PlaytestReport::Html(results, options, run, &before);
    EXPECT_NE(compared.find("the win rate moved beyond chance on level 3 (-83 points"), std::string::npos);
    EXPECT_NE(compared.find("<td>75.0%</td><td>+0.0 ("), std::string::npos);
}

// An earlier report to compare with is outside input: what the comparison reads is checked, and a problem
// names the file and the field.
TEST(Play, ABaselineReportIsReadStrictlyWhereItIsUsed) {
    const std::string good = R"({"format": "zelk-playtest-report", "version": 1, "build": "b", "plays": 10,
        "levels": [{"level": 3, "plays": 10, "wins": 6, "unfinished": 1, "winRate": 0.6667},
                   {"level": "new.json", "plays": 10, "wins": 10, "unfinished": 0}]})";
    const PlaytestBaseline b = PlaytestBaseline::FromJson(good, "old.json");
    EXPECT_EQ(b.build, "b");
    EXPECT_EQ(b.levels.at("3").plays, 9);
    EXPECT_EQ(b.levels.at("3").wins, 6);
    EXPECT_EQ(b.levels.at("new.json").wins, 10);
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"format": "zelk-playtest-shard", "version": 1})",
         "old.json: format: expected \"zelk-playtest-report\""},
        {R"({"format": "zelk-playtest-report", "version": 9})",
         "old.json: version: this zelk-lab reads version 1"},
        {R"({"format": "zelk-playtest-report", "version": 1, "plays": 3, "levels": [{"level": 1, "plays": 3,
            "wins": 4, "unfinished": 0}]})",
         "old.json: levels[0].wins: expected a whole number from 0 to 3, got number 4"},
        {R"({"format": "zelk-playtest-report", "version": 1, "plays": 3, "levels": [{"level": true}]})",
         "old.json: levels[0].level: expected a level number"},
        {R"({"format": "zelk-playtest-report", "version": 1, "plays": 3})", "old.json: levels: missing"},
        {"[1, 2", "old.json: (file): not valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string& text = c.first;
        EXPECT_THAT([&] { PlaytestBaseline::FromJson(text, "old.json"); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(c.second)))
            << text;
    }
}

#ifdef ZELK_HAVE_SDL
TEST(Render, WritesAPictureOfTheLevel) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "zelk-lab-render-test.png";
    const Engine::Content& content = Content();
    const std::string error =
        Preview::Render(content, ZELK_DATA_DIR, LabLevel::Resolve("1"), 1, 10, 270, 480, out);
    ASSERT_EQ(error, "");
    SDL_Surface* picture = IMG_Load(out.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto* pixels = static_cast<const std::uint32_t*>(rgba->pixels);
    int different = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            different += pixels[y * rgba->pitch / 4 + x] != pixels[0] ? 1 : 0;
    EXPECT_GT(different, rgba->w * rgba->h / 10);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    std::filesystem::remove(out);
}
#endif

} // namespace
} // namespace Zelk::Lab
