// The level map: its file, which pieces exist, the buttons' lock, pulse and stars, taps, scrolling stops
// and zoom, on the real game scene.
#include "ads/AdsManager.h"
#include "board/ContentAssistant.h"
#include "board/FieldBackground.h"
#include "core/Level.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/LineRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/ContentSet.h"
#include "lab/ButtonPress.h"
#include "progression/LevelButton.h"
#include "progression/LevelMap.h"
#include "progression/MapFile.h"
#include "progression/MapLocation.h"
#include "progression/ProfileAssistant.h"
#include "progression/ScoreStarFromMemory.h"
#include "session/SessionAssistant.h"
#include "support/CapturedLog.h"
#include "support/GameWorld.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace Zelk;
using Engine::InputEvent;
using Engine::Vector2;

namespace {

// A piece of `slots` buttons in a column, 1.5 world units apart.
MapPiece Piece(int slots, const std::string& name) {
    MapPiece p;
    p.name = name;
    // Each slot takes 1.5 units of height and sits in the middle of its share, so two stacked
    // pieces keep the same spacing across the seam. With 20 slots the piece is 30 high, its first
    // button at 0.75 and its last at 29.25.
    p.height = 1.5f * static_cast<float>(slots);
    p.nextConnector = {0, p.height};
    for (int j = 0; j < slots; ++j)
        p.slots.push_back({0, 0.75f + 1.5f * static_cast<float>(j)});
    return p;
}

// The game as it opens on its map, rebuilt around `currentLevel`, optionally over pieces of its own.
struct MapWorld : Testing::GameWorld {
    // The base class has already built the game scene when this body runs, which is why the
    // singletons can be used here. The profile's level has to be set before Refresh, because the
    // map is rebuilt around it.
    explicit MapWorld(int currentLevel = 1, std::vector<MapPiece> pieces = {}, bool withAds = false) {
        ProfileAssistant::main->local_profile->current_level = currentLevel;
        // The ads object has to exist before Refresh, so that it is there for the first pieces the
        // map puts up.
        if (withAds)
            world.content()->FindPrefab("AdsManager")->Instantiate(world);
        map = LevelMap::main;
        // EXPECT rather than ASSERT: a fatal gtest assertion returns from its function without a
        // value, which a constructor does not allow.
        EXPECT_TRUE(map && map->isActiveAndEnabled()) << "the game opens on the map";
        // An empty list keeps the pieces the map already has. New pieces need the table of level
        // numbers computed again before Refresh, since that table is derived from their slot
        // counts and decides which piece holds a level.
        if (!pieces.empty()) {
            map->locations = std::move(pieces);
            map->ComputeLocationLevelNumber();
        }
        map->Refresh();
        RunFrames(2);
    }
    LevelMap* map = nullptr;

    Engine::Camera& camera() const { return *map->mapCamera; }
    Vector2 ScreenOf(const Engine::Transform& t) const {
        // The depth is dropped and pixels remain. Screen y grows upwards, as the scrolling test
        // shows: it expects the map's bottom at 0 and its top at the screen height.
        const Engine::Vector3 p = camera().WorldToScreenPoint(t.position());
        return {p.x, p.y};
    }
    // Finds a button by its level among those in the scene now. A level whose piece is not built
    // has no button and gives null, and scrolling or a Refresh can replace the pieces, so look a
    // button up again after either.
    LevelButton* Button(int level) const {
        for (LevelButton* b : world.FindObjectsOfType<LevelButton>())
            if (b->level == level)
                return b;
        return nullptr;
    }
    // The mouse pressed at `from`, moved to `to` in `frames` even steps, released there.
    void MouseDrag(Vector2 from, Vector2 to, int frames) {
        // The press gets a frame of its own, then come `frames` moves and a frame for the release,
        // so the button goes up `frames` + 1 frames after it went down. The last move already
        // lands exactly on `to`, and the release adds no movement of its own.
        world.input().Push(InputEvent::MouseDown(from));
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            world.input().Push(InputEvent::MouseMove(from + (to - from) * (static_cast<float>(i) / frames)));
            RunFrames(1);
        }
        world.input().Push(InputEvent::MouseUp(to));
        RunFrames(1);
    }
};

TEST(MapFile, TheShippedMapHasThreePiecesWithPicturesBackgroundsAndAWindingRow) {
    const MapSettings& map = *ContentSet::Load(ZELK_DATA_DIR).Find<MapSettings>();
    ASSERT_GE(map.pieces.size(), 3u);
    for (const MapPiece& p : map.pieces) {
        EXPECT_FALSE(p.picture.empty()) << p.name;
        EXPECT_FALSE(p.background.empty()) << p.name;
        ASSERT_GE(p.slots.size(), 3u) << p.name;
        // Winding: the row turns left and right rather than running straight up.
        float minX = p.slots.front().x, maxX = minX;
        for (const Vector2 s : p.slots) {
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
        }
        EXPECT_GT(maxX - minX, 2.0f) << p.name;
    }
}

TEST(MapFile, BrokenFilesAreRefusedWithTheFieldNamed) {
    const Engine::Content& content = *Testing::GameRegistration().content;
    const std::string piece = R"({"name": "A", "height": 10, "slots": [[0, 1]]})";
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{", "m.json: JSON: not valid JSON: parse error at line 1"},
        {"[]", "m.json: map: expected an object"},
        {R"({"mapSize": 1024})", "m.json: pieces: a map needs its list of pieces"},
        {R"({"pieces": []})", "m.json: pieces: a map needs at least one piece"},
        {R"({"piece": [], "pieces": [)" + piece + "]}", "m.json: piece: unknown field"},
        {R"({"pieces": [{"height": 10}]})", "m.json: pieces[0].name: a piece needs a name"},
        {R"({"pieces": [{"name": "A"}]})", "m.json: pieces[0] (A).height: a piece needs its height"},
        {R"({"pieces": [{"name": "A", "height": 10, "slots": [[9, 1]]}]})",
         "m.json: pieces[0] (A).slots[0]: (9, 1) lies outside the piece"},
        {R"({"pieces": [{"name": "A", "height": 10, "slots": [[0, "up"]]}]})",
         "m.json: pieces[0] (A).slots[0][1]: expected a number"},
        {R"({"pieces": [{"name": "A", "height": 10, "nextConnector": [0, 0]}]})",
         "m.json: pieces[0] (A).nextConnector: the top connector must lie above the bottom one"},
        {R"({"pieces": [{"name": "A", "height": 10, "picture": "NoSuchPicture"}]})",
         "m.json: pieces[0] (A).picture: unknown sprite 'NoSuchPicture'"},
        {R"({"pieces": [)" + piece + "," + piece + "]}",
         "m.json: pieces[1] (A).name: another piece has this name"},
        {R"({"roadColor": "beige", "pieces": [)" + piece + "]}", "m.json: roadColor:"},
        {R"({"viewHeight": 0, "pieces": [)" + piece + "]}", "m.json: viewHeight:"},
        {R"({"sideColor": "grey", "pieces": [)" + piece + "]}", "m.json: sideColor:"},
    };
    for (const auto& c : cases) {
        const MapFile::Result r = MapFile::Parse(c.text, "m.json", &content);
        EXPECT_FALSE(r.value) << c.text;
        ASSERT_FALSE(r.errors.empty()) << c.text;
        EXPECT_EQ(r.errors.front().rfind(c.expected, 0), 0u) << r.errors.front();
    }
}

TEST(LevelMap, PiecesOfTwentyLevelsPutLevelTwentyOneOnTheSecondPiece) {
    MapWorld t(21, {Piece(20, "A"), Piece(20, "B"), Piece(20, "C")});
    EXPECT_EQ(t.map->locationLevelNumber, (std::vector<int>{0, 20, 40}));
    EXPECT_EQ(SessionAssistant::ChooseLocation(t.map->locationLevelNumber, 20), 0);
    EXPECT_EQ(SessionAssistant::ChooseLocation(t.map->locationLevelNumber, 21), 1);
    EXPECT_EQ(SessionAssistant::ChooseLocation(t.map->locationLevelNumber, 99), 2);
    // The map opens on the piece of the current level, centred on the level's button, and the rest appear
    // around it.
    ASSERT_TRUE(t.map->locationsList.contains(1));
    const MapLocation& piece = *t.map->locationsList.at(1);
    EXPECT_EQ(piece.gameObject().name, "B");
    EXPECT_NEAR(t.camera().transform().position().y, piece.transform().position().y + 0.75f, 1e-3);
    for (const auto& [number, location] : t.map->locationsList)
        EXPECT_EQ(location->GetLevelCount(), 20);
}

// On every screen the map opens with the player's current level where a tap reaches it: on the screen and
// clear of the bars over the map, at both ends of a piece and of the whole map. Fully zoomed out a
// landscape screen shows the whole width of the map and at least `viewHeight` of its height, with the
// lives beside it over none of its level buttons; a portrait one the map across its width, as always.
TEST(LevelMap, TheCurrentLevelOpensInReachOnEveryScreen) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{960, 720},  {1280, 720}, {1920, 1080}, {2560, 1080},
                          {1680, 720}, {540, 960},  {720, 1280},  {1080, 2400}};
    for (const int level : {1, 7, 20, 21, 40, 60}) {
        MapWorld t(level);
        for (const Size& size : sizes) {
            SCOPED_TRACE(fmt::format("level {} on {}x{}", level, size.width, size.height));
            t.world.input().Push(InputEvent::Resize(size.width, size.height));
            t.RunFrames(1);
            t.map->Refresh();
            t.RunFrames(2);
            std::string error;
            EXPECT_TRUE(Lab::ButtonPress::Find(t.world, fmt::format("Level{}", level), error)) << error;

            const float half = t.camera().orthographicSize;
            EXPECT_FLOAT_EQ(half, t.map->camSizeMax);
            const float edge = t.map->mapSize / 200;
            const Engine::Vector3 left = t.camera().WorldToScreenPoint({-edge, 0, 0});
            const Engine::Vector3 right = t.camera().WorldToScreenPoint({edge, 0, 0});
            if (size.width > size.height) {
                EXPECT_GE(2 * half, t.map->viewHeight - 1e-4f);
                EXPECT_GE(left.x, -0.5f) << "the whole width of the map is on the screen";
                EXPECT_LE(right.x, static_cast<float>(size.width) + 0.5f);
                const auto* lives = UIAssistant::main->transform()
                                        .Find("Canvas/MapBar/Lives")
                                        ->gameObject()
                                        .GetComponent<Engine::RectTransform>();
                const std::array<Vector2, 4> box = lives->GetScreenCorners();
                const float reach =
                    0.55f * static_cast<float>(size.height) / (2 * half); // the button's collider
                for (const LevelButton* b : t.world.FindObjectsOfType<LevelButton>()) {
                    const Vector2 p = t.ScreenOf(b->transform());
                    const bool covered = p.x + reach > std::min(box[0].x, box[2].x) &&
                                         p.x - reach < std::max(box[0].x, box[2].x) &&
                                         p.y + reach > std::min(box[0].y, box[2].y) &&
                                         p.y - reach < std::max(box[0].y, box[2].y);
                    EXPECT_FALSE(covered) << "the lives lie over level " << b->level;
                }
            } else {
                EXPECT_NEAR(left.x, 0, 0.5f) << "the map fills the width";
                EXPECT_NEAR(right.x, static_cast<float>(size.width), 0.5f);
            }
        }
    }
}

TEST(LevelMap, TheRoadRunsOnIntoTheNextPieceWithoutACorner) {
    MapWorld t(20); // the first piece's last level: the seam between the two pieces on the screen
    ASSERT_TRUE(t.map->locationsList.contains(0) && t.map->locationsList.contains(1));
    // The direction of the road's end on a piece, in world space, as it leaves the piece (or enters it).
    const auto heading = [&](int piece, bool top) {
        const Engine::Transform* road = t.map->locationsList.at(piece)->transform().Find("Road");
        const std::vector<Engine::Vector3>& p =
            road->gameObject().GetComponent<Engine::LineRenderer>()->positions;
        const Engine::Vector3 d = top ? p[p.size() - 1] - p[p.size() - 2] : p[1] - p[0];
        return std::atan2(d.y, d.x);
    };
    EXPECT_NEAR(heading(0, true), heading(1, false), 0.15) << "radians";
}

TEST(LevelButton, CurrentLevelSevenOpensOneToSevenPulsesSevenAndLocksEight) {
    MapWorld t(7);
    std::vector<LevelButton*> buttons;
    for (int level = 1; level <= 8; ++level) {
        // The buttons are made straight from the content, so the test does not depend on how many
        // levels the first piece holds. The level must be set before Initialize, which runs for
        // that level.
        auto* b = ContentAssistant::main->GetItem<LevelButton>("LevelButton");
        ASSERT_NE(b, nullptr);
        b->level = level;
        b->Initialize();
        buttons.push_back(b);
    }
    t.RunFrames(2);
    for (LevelButton* b : buttons) {
        SCOPED_TRACE(b->level);
        EXPECT_EQ(b->level_number->text, std::to_string(b->level));
        EXPECT_EQ(b->IsLocked(), b->level == 8);
        EXPECT_EQ(b->background->sprite == b->locked_sprite, b->level == 8);
        EXPECT_EQ(b->stars->gameObject().activeSelf(), b->level != 8);
        EXPECT_EQ(b->anim->IsPlaying(), b->level == 7);
    }
    // Level 2 of the shipped levels is a jelly level: its button shows the jelly picture.
    ASSERT_EQ(Level::all().at(2)->target, FieldTarget::Jelly);
    // Index 1 is level 2. It is open at current level 7, so its picture comes from the level's
    // target and not from the lock.
    EXPECT_EQ(buttons[1]->background->sprite, "LevelButtonJelly");
}

TEST(ScoreStarFromMemory, AStarNeedsAScoreAboveItsThreshold) {
    MapWorld t(3);
    const LevelProfile& level = *Level::all().at(1);
    UserProfile& profile = *ProfileAssistant::main->local_profile;
    const struct {
        std::int32_t score;
        int stars;
    } cases[] = {
        {0, 0},
        {level.firstStarScore, 0},
        {level.firstStarScore + 1, 1},
        {level.secondStarScore, 1},
        {level.secondStarScore + 1, 2},
        {level.thirdStarScore, 2},
        {level.thirdStarScore + 1, 3},
    };
    for (const auto& c : cases) {
        profile.score = {{1, c.score}};
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), c.stars) << c.score;
    }
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(999), 0) << "a level the registry does not know";

    // The button of level 1 picks the matching picture when the map's page is shown again.
    profile.score = {{1, level.secondStarScore + 1}};
    UIAssistant::main->ShowPage("Store");
    ASSERT_TRUE(t.RunUntil([] { return CPanel::uiAnimation == 0; }));
    UIAssistant::main->ShowPage("LevelList");
    ASSERT_EQ(UIAssistant::main->GetCurrentPage(), "LevelList");
    LevelButton* b = t.Button(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->stars->srenderer->sprite, b->stars->twoStar);
}

TEST(LevelMap, AShortQuickPressOpensALevelAndASlowOrLongOneDoesNot) {
    const struct {
        int frames; // at 60 per second
        float distance;
        bool opens;
    } cases[] = {
        {12, 3, true},   // 0.2 s, 3 pixels
        {24, 3, false},  // 0.4 s
        {12, 60, false}, // over 5% of the smaller side (54 pixels)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // A new game for each case. The first case opens level 2, and the later ones check that
        // level 2 is not the open one.
        MapWorld t(3);
        LevelButton* b = t.Button(2);
        ASSERT_NE(b, nullptr);
        const Vector2 at = t.ScreenOf(b->transform());
        // One less than the frame count, because MouseDrag adds a frame for the release: 12 frames
        // become 11 moves and a release on the 12th, which is 0.2 s at 60 frames per second.
        t.MouseDrag(at, at + Vector2{0, c.distance}, c.frames - 1);
        const bool opened = LevelProfile::main && LevelProfile::main->level == 2;
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(!t.shownPages().empty() && t.shownPages().back() == "LevelSelectedPopup", c.opens);
        EXPECT_EQ(t.audioLog().Count("UIButton"), c.opens ? 1 : 0) << "a tap clicks; a drag is no tap";
    }
}

TEST(LevelMap, LockedLevelsAndNoLivesDoNotOpenTheLevelSelectedPage) {
    // With current level 2, level 3 is the first locked one and level 2 is still open, so the two
    // taps differ only in the lock and in the lives.
    MapWorld t(2);
    LevelButton* locked = t.Button(3);
    ASSERT_NE(locked, nullptr);
    const Vector2 at = t.ScreenOf(locked->transform());
    t.MouseDrag(at, at, 1);
    EXPECT_FALSE(LevelProfile::main);
    ProfileAssistant::main->local_profile->SetItemCount("life", 0);
    const Vector2 open = t.ScreenOf(t.Button(2)->transform());
    // The level is open this time, so it is the empty life count that turns the tap away, and the
    // player is told so by a page.
    t.MouseDrag(open, open, 1);
    ASSERT_FALSE(t.shownPages().empty());
    EXPECT_EQ(t.shownPages().back(), "NotEnoughLifes");
}

TEST(LevelMap, ScrollingStopsAtTheFirstPiecesBottomAndTheLastPiecesTop) {
    MapWorld t(1);
    const int h = t.world.input().screenHeight();
    // A finger pulling the map up past its bottom.
    t.MouseDrag({540, 300}, {540, 1500}, 6);
    const MapLocation& first = *t.map->locationsList.at(0);
    EXPECT_NEAR(t.ScreenOf(first.previousLocationConnector->transform()).y, 0, 0.5);
    EXPECT_EQ(t.map->inertion.magnitude(), 0);

    // Pulling it down, over and over, until the top: every piece appears on the way, and the last piece's
    // top connector ends on the screen's top edge.
    for (int i = 0; i < 40; ++i)
        t.MouseDrag({540, 1800}, {540, 200}, 4);
    const int last = static_cast<int>(t.map->locations.size()) - 1;
    ASSERT_TRUE(t.map->locationsList.contains(last));
    EXPECT_NEAR(t.ScreenOf(t.map->locationsList.at(last)->nextLocationConnector->transform()).y, h, 0.5);
    EXPECT_FALSE(t.map->locationsList.contains(0)) << "the first piece went when it left the band";
}

TEST(LevelMap, WheelZoomStaysWithinItsLimitsAndSidewaysMovesOnlyWhenZoomedIn) {
    MapWorld t(1);
    Engine::Camera& camera = t.camera();
    EXPECT_FLOAT_EQ(camera.orthographicSize, t.map->camSizeMax);
    t.MouseDrag({200, 900}, {900, 900}, 4);
    EXPECT_FLOAT_EQ(camera.transform().position().x, 0) << "fully zoomed out the map fills the width";
    // More steps than the limit should need, so that the exact comparison below tests the clamp
    // and not the size of one step.
    for (int i = 0; i < 10; ++i) {
        t.world.input().Push(InputEvent::MouseWheel(-1));
        t.RunFrames(1);
    }
    EXPECT_FLOAT_EQ(camera.orthographicSize, t.map->camSizeMin);
    t.MouseDrag({100, 900}, {1000, 900}, 4);
    // The same as mapSize / 200 * (1 - camSizeMin / camSizeMax): the part of the half width that
    // no longer fits on the screen. A mapSize of 1024 with a minimum half the maximum would give
    // 5.12 * 0.5 = 2.56 units. With equal sizes it is 0, in line with the check made while zoomed
    // out.
    const float margin = (t.map->camSizeMax - t.map->camSizeMin) * t.map->mapSize / (t.map->camSizeMax * 200);
    // The sign is dropped because the camera moves against the finger.
    EXPECT_NEAR(std::abs(camera.transform().position().x), margin, 1e-4);
    for (int i = 0; i < 10; ++i) {
        t.world.input().Push(InputEvent::MouseWheel(1));
        t.RunFrames(1);
    }
    EXPECT_FLOAT_EQ(camera.orthographicSize, t.map->camSizeMax);
}

// Fingers on the screen, each from its first point to its second in `frames` even steps, then lifted.
void Fingers(MapWorld& t, const std::vector<std::pair<Vector2, Vector2>>& paths, int frames) {
    Engine::InputState& in = t.world.input();
    // The index in `paths` serves as the finger's id through all its events. The fingers are put
    // down within one frame, so a pinch starts as a pinch and not as a one-finger drag.
    for (std::size_t f = 0; f < paths.size(); ++f)
        in.Push(InputEvent::TouchBegan(static_cast<int>(f), paths[f].first));
    t.RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
        for (std::size_t f = 0; f < paths.size(); ++f) {
            const auto [from, to] = paths[f];
            in.Push(InputEvent::TouchMoved(static_cast<int>(f),
                                           from + (to - from) * (static_cast<float>(i) / frames)));
        }
        t.RunFrames(1);
    }
    for (std::size_t f = 0; f < paths.size(); ++f)
        in.Push(InputEvent::TouchEnded(static_cast<int>(f), paths[f].second));
    t.RunFrames(2); // the frame the fingers lift, and the first without them, which ends the drag
}

TEST(LevelMap, OneFingerScrollsWithInertiaTwoFingersZoomAndAQuickTouchOpensALevel) {
    {
        // In a block of its own, so this game is gone before the next one is built; the two would
        // share the `main` singletons.
        MapWorld t(1);
        const Vector2 at = t.ScreenOf(t.Button(1)->transform());
        Fingers(t, {{at, at + Vector2{2, 2}}}, 3);
        ASSERT_FALSE(t.shownPages().empty());
        EXPECT_EQ(t.shownPages().back(), "LevelSelectedPopup");
    }
    MapWorld t(1);
    Engine::Camera& camera = t.camera();
    // Pulled down by 300 pixels, the map shows what lies above: the camera rises by as much in world
    // units, and the last frame's move carries on after the finger lifts, slowing by `friction` pixels
    // per frame every second.
    const float y = camera.transform().position().y;
    // The orthographic size is half the visible height in world units, hence the 2.
    const float perPixel = 2 * camera.orthographicSize / static_cast<float>(t.world.input().screenHeight());
    Fingers(t, {{{540, 1200}, {540, 900}}}, 6);
    // At least, not exactly: the map may already glide a little in the last frame that Fingers
    // runs.
    EXPECT_GE(camera.transform().position().y - y, 300 * perPixel - 1e-3);
    const float released = camera.transform().position().y;
    const float speed = t.map->inertion.magnitude();
    // 300 pixels in 6 frames make 50 pixels per frame. The tolerance leaves room for the friction
    // of a frame after the lift.
    EXPECT_NEAR(speed, 50, 0.2);
    t.RunFrames(30);
    EXPECT_GT(camera.transform().position().y, released);
    // 30 frames are half a second at 60 per second, so half of `friction` is lost.
    EXPECT_NEAR(t.map->inertion.magnitude(), speed - 30 * t.map->friction / 60, 1e-3);

    // Fingers moving apart zoom in, together zoom out, never past the limits.
    Fingers(t, {{{440, 900}, {40, 900}}, {{640, 900}, {1040, 900}}}, 10);
    EXPECT_LT(camera.orthographicSize, t.map->camSizeMax);
    EXPECT_GE(camera.orthographicSize, t.map->camSizeMin);
    Fingers(t, {{{40, 900}, {440, 900}}, {{1040, 900}, {640, 900}}}, 10);
    EXPECT_FLOAT_EQ(camera.orthographicSize, t.map->camSizeMax);
}

TEST(LevelMap, EveryNewPieceAttemptsAnInterstitial) {
    // Declared before the game, so that messages from the pieces put up during its construction
    // are counted too.
    Testing::CapturedLog log;
    MapWorld t(1, {}, true);
    ASSERT_NE(AdsManager::instance, nullptr);
    for (int i = 0; i < 6; ++i)
        t.MouseDrag({540, 1800}, {540, 200}, 4);
    t.RunFrames(2);
    EXPECT_TRUE(t.map->locationsList.contains(2)) << "the map was scrolled to its last piece";
    // An exact count: a piece that asked twice, or one that did not ask, would both show here.
    EXPECT_EQ(log.Count(spdlog::level::info, AdsManager::kNotReady), 3)
        << "three pieces appeared before any advertisement had loaded";
}

// What a player does: choose level 1 on the map, play it from the pop-up, win, and find the map again with
// the level's stars and level 2 open; the board was laid on the background of level 1's piece.
TEST(LevelMap, AWonLevelComesBackToTheMapWithItsStarsAndTheNextLevelOpen) {
    MapWorld t(1);
    const auto press = [&](const std::string& name) {
        ASSERT_TRUE(t.RunUntil([] { return CPanel::uiAnimation == 0; }));
        std::string error;
        const auto target = Lab::ButtonPress::Find(t.world, name, error);
        ASSERT_TRUE(target) << error;
        for (const auto& frame : Lab::ButtonPress::Tap(*target)) {
            for (const InputEvent& e : frame)
                t.world.input().Push(e);
            t.RunFrames(1);
        }
    };
    ASSERT_TRUE(t.Button(2) && t.Button(2)->IsLocked());
    press("Level1");
    ASSERT_EQ(UIAssistant::main->GetCurrentPage(), "LevelSelectedPopup");
    EXPECT_EQ(FieldBackground::background, t.map->locations[0].background);
    press("Play");
    ASSERT_TRUE(t.RunUntilBuilt());
    EXPECT_FALSE(t.map->isActiveAndEnabled()) << "the map is off while the level plays";
    SessionAssistant& s = *SessionAssistant::main;
    s.score = LevelProfile::main->thirdStarScore + 1;
    s.movesCount = 0;
    ASSERT_TRUE(t.RunUntil([] { return UIAssistant::main->GetCurrentPage().starts_with("YouWin"); }, 6000));
    press("YouWin/Back");
    ASSERT_TRUE(t.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "LevelList"; }, 600));
    t.RunFrames(2);
    LevelButton* one = t.Button(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), 3);
    EXPECT_EQ(one->stars->srenderer->sprite, one->stars->threeStar);
    ASSERT_NE(t.Button(2), nullptr);
    EXPECT_FALSE(t.Button(2)->IsLocked());
}
} // namespace
