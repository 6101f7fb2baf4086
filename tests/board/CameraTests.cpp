// Camera framing: the board fits the field area, slides in and out in unscaled time, follows screen-size
// changes while a level is shown; the background picture covers any screen.
#include "board/BoardComponents.h"
#include "board/FieldArea.h"
#include "board/FieldAssistant.h"
#include "board/FieldBackground.h"
#include "board/GameCamera.h"
#include "core/LevelProfile.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EngineComponents.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "game/GameStart.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace Zelk;
using Engine::Vector2;
using Engine::Vector3;

namespace {

struct Registration {
    Registration() { GameStart::RegisterAll(); }
};

struct CameraTest : ::testing::Test {
    Registration registration;
    Testing::TestWorld w;
    FieldAssistant* board = nullptr;
    GameCamera* camera = nullptr;
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        w.world.CreateObject("UI")->AddComponent<UIAssistant>();
        board = w.world.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();
        SetBoard(9, 9);
        Engine::GameObject* eye = w.world.CreateObject("Camera");
        eye->transform().SetPosition(GameCamera::kOffscreen);
        eye->AddComponent<Engine::Camera>();
        camera = eye->AddComponent<GameCamera>();
        canvas = w.world.CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        w.RunFrames(1);
    }

    void SetBoard(int width, int height) {
        LevelProfile level;
        level.width = width;
        level.height = height;
        board->field = std::make_unique<Field>(level);
    }

    // A field area stretched over the whole canvas, or of a fixed size around the canvas centre.
    FieldArea* MakeArea(Vector2 size = {}, Vector2 anchoredPosition = {}) {
        Engine::GameObject* o = w.world.CreateObject("FieldArea", &canvas->transform());
        auto* r = o->AddComponent<Engine::RectTransform>();
        if (size.x == 0) {
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->sizeDelta = {0, 0};
        } else {
            r->sizeDelta = size;
            r->anchoredPosition = anchoredPosition;
        }
        return o->AddComponent<FieldArea>();
    }

    void Resize(int width, int height) {
        w.world.input().Push(Engine::InputEvent::Resize(width, height));
        w.RunFrames(1);
    }

    Engine::Camera& cam() { return *camera->cam; }
    Vector3 eye() { return cam().transform().position(); }
    bool ShowAndSettle() {
        const Engine::RoutineHandle show = camera->ShowField();
        return w.RunUntil([&] { return show.IsEnded(); }, 600);
    }
};

TEST_F(CameraTest, TheHalfHeightFitsTheBoardIntoTheFieldArea) {
    struct Case {
        int screenWidth, screenHeight, boardWidth, boardHeight;
        Vector2 area; // zero: the whole canvas
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, 9, 9, {}, 5.6f},           // the width decides on a portrait phone
        {1080, 1920, 6, 12, {}, 4.2f},          // a tall board: its height decides
        {1920, 1080, 9, 9, {}, 3.15f},          // landscape: the height decides
        {1080, 1920, 9, 9, {1080, 960}, 6.3f},  // half the canvas high: twice the height needed
        {1080, 1920, 9, 9, {540, 1920}, 11.2f}, // half the canvas wide
    };
    for (const Case& c : cases) {
        Resize(c.screenWidth, c.screenHeight);
        SetBoard(c.boardWidth, c.boardHeight);
        FieldArea* area = MakeArea(c.area);
        EXPECT_NEAR(camera->GetTargetSize(), c.expected, 1e-4f)
            << c.screenWidth << "x" << c.screenHeight << " board " << c.boardWidth << "x" << c.boardHeight;
        Engine::Destroy(&area->gameObject());
        w.RunFrames(1);
    }
}

// A generator's hood at the top or bottom stands 0.4 of a cell out over the board's frame; the board stays
// centred, so a hood on one side takes that room on both. Across, the board keeps its own width (the side
// generators show chevrons instead), and a generator inside the board has no hood and takes no room.
TEST_F(CameraTest, TheFramingMakesRoomForTheHoodsOverTheBoardsEdges) {
    const auto generatorAt = [](int2 cell, Side gravity) {
        SlotSettings s(cell);
        s.generator = true;
        s.gravity = gravity;
        return s;
    };
    struct Case {
        const char* what;
        std::vector<SlotSettings> generators;
        float expected; // the half-height on a 1080 × 1920 screen with the area over the whole canvas
    };
    const std::vector<Case> cases{
        {"no generator", {}, 0.7f * 8 / 2 * 1920 / 1080},
        {"a generator on the right edge", {generatorAt({7, 3}, Side::Left)}, 0.7f * 8 / 2 * 1920 / 1080},
        {"a hood on the top edge: the width still decides",
         {generatorAt({3, 7}, Side::Bottom)},
         0.7f * 8 / 2 * 1920 / 1080},
        {"a generator inside the board", {generatorAt({3, 4}, Side::Left)}, 0.7f * 8 / 2 * 1920 / 1080},
    };
    FieldArea* area = MakeArea();
    for (const Case& c : cases) {
        LevelProfile level;
        level.width = 8;
        level.height = 8;
        for (const SlotSettings& s : c.generators)
            level.slots->push_back(s);
        board->field = std::make_unique<Field>(level);
        EXPECT_NEAR(camera->GetTargetSize(), c.expected, 1e-4f) << c.what;
    }
    // On a square screen the height decides, and a top hood adds to it.
    Resize(1000, 1000);
    LevelProfile level;
    level.width = 8;
    level.height = 8;
    level.slots->push_back(generatorAt({3, 7}, Side::Bottom));
    board->field = std::make_unique<Field>(level);
    EXPECT_NEAR(camera->GetTargetSize(), 0.7f * 8.8f / 2, 1e-4f);
    Engine::Destroy(&area->gameObject());
    w.RunFrames(1);
}

TEST_F(CameraTest, TheBoardCentreLandsOnTheCentreOfTheFieldArea) {
    FieldArea* centred = MakeArea({1080, 1200});
    camera->GetTargetSize();
    EXPECT_EQ(camera->GetTargetPosition(camera->GetTargetSize()), Vector3(0, 0, -10));
    Engine::Destroy(&centred->gameObject());
    w.RunFrames(1);

    // Below a top bar: the camera moves up so that the board sits lower on the screen.
    FieldArea* low = MakeArea({1080, 1200}, {0, -200});
    ASSERT_TRUE(ShowAndSettle());
    EXPECT_FLOAT_EQ(FieldArea::position.y, -200);
    const Vector3 origin = cam().WorldToScreenPoint({0, 0, 0});
    const Vector2 areaCentre = low->rect->ScreenPosition();
    EXPECT_NEAR(origin.x, areaCentre.x, 0.01f);
    EXPECT_NEAR(origin.y, areaCentre.y, 0.01f);
    EXPECT_GT(eye().y, 0);
}

TEST_F(CameraTest, ShowAndHideEaseInAndOutInUnscaledTime) {
    MakeArea();
    Engine::Time::SetTimeScale(0); // a page has stopped the game: the camera still moves
    camera->ShowField();
    EXPECT_TRUE(camera->playing);
    EXPECT_FLOAT_EQ(cam().orthographicSize, 5.6f) << "the zoom is set at once";
    std::vector<float> steps;
    float last = eye().y;
    int frames = 0;
    while (!(eye() == Vector3(0, 0, -10)) && frames < 600) {
        w.RunFrames(1);
        ++frames;
        steps.push_back(last - eye().y);
        last = eye().y;
    }
    EXPECT_EQ(eye(), Vector3(0, 0, -10));
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 60);
    const auto largest = std::max_element(steps.begin(), steps.end()) - steps.begin();
    EXPECT_GT(largest, frames / 3);
    EXPECT_LT(largest, 2 * frames / 3);
    EXPECT_GT(steps.back(), 0) << "the slide never stalls: the step keeps a floor";

    camera->ShowField(); // already shown: no second slide
    EXPECT_EQ(eye(), Vector3(0, 0, -10));

    const Engine::RoutineHandle hide = camera->HideField();
    EXPECT_FALSE(camera->playing);
    ASSERT_TRUE(w.RunUntil([&] { return hide.IsEnded(); }, 120));
    EXPECT_EQ(eye(), GameCamera::kOffscreen);
    camera->HideField();
    EXPECT_FALSE(camera->playing);
}

TEST_F(CameraTest, AScreenResizeReframesWhilePlayingAndChangesNothingOnTheMap) {
    MakeArea();
    Resize(1920, 1080);
    EXPECT_EQ(eye(), GameCamera::kOffscreen) << "no level shown: the camera stays where it is";
    EXPECT_FLOAT_EQ(cam().orthographicSize, 5.0f);

    Resize(1080, 1920);
    ASSERT_TRUE(ShowAndSettle());
    ASSERT_FLOAT_EQ(cam().orthographicSize, 5.6f);
    Resize(1920, 1080);
    EXPECT_LT(cam().orthographicSize, 5.6f);
    EXPECT_GT(cam().orthographicSize, 3.15f) << "eased, not snapped";
    ASSERT_TRUE(w.RunUntil([&] { return std::abs(cam().orthographicSize - 3.15f) < 1e-4f; }, 120));
    w.RunFrames(1);
    EXPECT_EQ(eye(), Vector3(0, 0, -10));
    EXPECT_EQ(w.world.routineCount(), 0u) << "the resizing routine ends once it is there";
}

TEST_F(CameraTest, TheBackgroundCoversTheScreenAtItsOwnProportions) {
    // A 16:9 landscape picture: past the sides on a phone, past top and bottom on a 21:9 monitor, and
    // always exactly as far as covering the screen needs (plus a small margin).
    const int sizes[][2] = {{1080, 1920}, {2520, 1080}, {1920, 1080}};
    FieldBackground::background = "Meadow";
    Engine::GameObject* back = w.world.CreateObject("Background");
    back->AddComponent<Engine::Canvas>()->sortingLayerName = "Background";
    Engine::GameObject* picture = w.world.CreateObject("Picture", &back->transform());
    auto* r = picture->AddComponent<Engine::RectTransform>();
    auto* image = picture->AddComponent<Engine::Image>();
    auto* background = picture->AddComponent<FieldBackground>();
    EXPECT_EQ(image->sprite, "Meadow");
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Resize(width, height); // heard through the interface's resize notification
        const Vector2 screen = r->parentRect().size();
        const Vector2 rect = r->rect().size();
        EXPECT_GE(rect.x, screen.x);
        EXPECT_GE(rect.y, screen.y);
        // The picture, fitted into the rectangle at its proportions, covers the screen along both axes.
        const float fitted = std::min(rect.x, rect.y * background->aspect);
        EXPECT_GE(fitted, screen.x);
        EXPECT_GE(fitted / background->aspect, screen.y);
        EXPECT_LE(
            std::max(rect.x - screen.x, rect.y - screen.y),
            std::max(screen.y * background->aspect - screen.x, screen.x / background->aspect - screen.y) +
                2 * FieldBackground::kMargin + 0.5f)
            << "no farther than covering needs";
    }
}

TEST(CameraScene, TheGameSceneFramesANineByNineBoardBetweenThePageBars) {
    Testing::GameWorld g;
    ASSERT_NE(GameCamera::main, nullptr);
    ASSERT_NE(FieldArea::Find(), nullptr);
    // The in-level page's top bar (220 units) and booster bar (200 units), with 20 units to spare at every
    // edge of the board.
    EXPECT_EQ(FieldArea::size, Vector2(1040, 1460));
    EXPECT_EQ(FieldArea::screen_size, Vector2(1080, 1920));
    EXPECT_EQ(FieldArea::position, Vector2(0, -10));
    EXPECT_EQ(Engine::Camera::main(), GameCamera::main->cam.get());
    ASSERT_NE(FieldAssistant::main, nullptr);
    FieldAssistant::main->field = std::make_unique<Field>(LevelProfile{});
    // Nine cells 0.7 apart across the area's width, which a portrait screen makes the tighter side.
    EXPECT_NEAR(GameCamera::main->GetTargetSize(), 0.7f * 9 / 2 * (1080.0f / 1040) * (1920.0f / 1080), 1e-4f);
}

} // namespace
