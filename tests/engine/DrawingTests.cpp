// The drawing model: cameras, the frame's draw list, the point query and particles.
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Zelk::Testing::TestWorld;

namespace {

// Follows what reaches the screen, from cameras through the sorted draw list to particles, along
// with the point query that picks the topmost area under a position. The helpers make cameras and
// named sprites in a TestWorld, and DrawnNames reduces a draw list to object names so that order
// can be compared at a glance. Expected positions come from working the transform by hand. A list
// is a snapshot of the world, so it has to be built or rebuilt after the scene changes.
Camera* MakeCamera(World& world, Vector3 position, float size, std::string tag = "MainCamera") {
    GameObject* o = world.CreateObject("Camera");
    o->tag = std::move(tag);
    o->transform().localPosition = position;
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

// The object and its sprite share one name, which lets a test recognise the item in the draw list.
// The name is passed to CreateObject first and moved into the sprite only afterwards, because a
// moved string can no longer be relied on.
SpriteRenderer* MakeSprite(World& world, std::string name, std::string layer = "Default", int order = 0,
                           Transform* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(name);
    r->sortingLayerName = std::move(layer);
    r->sortingOrder = order;
    return r;
}

std::vector<std::string> DrawnNames(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawItem& item : list.items)
        names.push_back(item.source->gameObject().name);
    return names;
}

TEST(Cameras, ScreenAndWorldPointsRoundTripOnTheReferenceAndAResizedScreen) {
    TestWorld t;
    Camera* cam = MakeCamera(t.world, {1, 2, -10}, 5);
    struct Case {
        int width, height;
        Vector2 screen;
        Vector2 world;
    };
    // The orthographic size is half the view's height and the width follows from the screen's
    // shape. At 1080 by 1920 the half width is 5 * 1080 / 1920 = 2.8125, so the left edge is at 1
    // - 2.8125 = -1.8125. Turned to landscape it is 5 * 1920 / 1080, about 8.89, while the height
    // stays the same.
    const Case cases[] = {
        {1080, 1920, {540, 960}, {1, 2}},                       // the centre is the camera's position
        {1080, 1920, {540, 1920}, {1, 7}},                      // the top edge is half the height up
        {1080, 1920, {0, 0}, {1 - 5 * 1080.0f / 1920, -3}},     // origin at the bottom left
        {1920, 1080, {1920, 540}, {1 + 5 * 1920.0f / 1080, 2}}, // landscape: wider view, same height
        {540, 960, {0, 960}, {1 - 5 * 540.0f / 960, 7}},
    };
    for (const Case& c : cases) {
        // The new size is queued as input, so a frame has to run before the camera works with it.
        t.world.input().Push(InputEvent::Resize(c.width, c.height));
        t.RunFrames(1);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The camera stands at z -10, so a distance of 10 lands on the plane z = 0.
        const Vector3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, 0, 1e-6) << "screen z is the distance in front of the camera";
        const Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
        EXPECT_NEAR(back.z, 10, 1e-6);
    }
}

TEST(Cameras, MainIsTheFirstTaggedEnabledCameraElseTheFirstOne) {
    TestWorld t;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera(t.world, {}, 5, "Untagged");
    // With no tagged camera in the world, an untagged one is still better than none.
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera(t.world, {}, 5);
    // The tag outweighs age, as this camera was created second.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    // Deactivating the object counts the same as disabling the component: the camera is passed
    // over and the untagged one takes its place.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
}

TEST(DrawOrder, LayerThenOrderThenCreationSkippingWhatDoesNotShow) {
    TestWorld t;
    MakeCamera(t.world, {0, 0, -10}, 5);
    // Created before chipA on the same layer and order, so it must come first in the list. Sorting
    // by name would swap them.
    MakeSprite(t.world, "chipB", "Chips", 0);
    MakeSprite(t.world, "ui10", "UI", 10); // above the interface canvas, which is at order 0
    MakeSprite(t.world, "cell", "Board", 0);
    MakeSprite(t.world, "chipTop", "Chips", 5);
    MakeSprite(t.world, "chipA", "Chips", 0);
    MakeSprite(t.world, "unknownLayer", "NoSuchLayer", 0); // draws as Default
    MakeSprite(t.world, "back", "Background", 0);

    GameObject* canvasObject = t.world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = t.world.CreateObject("panel", &canvasObject->transform());
    panel->AddComponent<Image>();
    GameObject* label = t.world.CreateObject("label", &panel->transform());
    label->AddComponent<Image>();

    MakeSprite(t.world, "hiddenObject")->gameObject().SetActive(false);
    MakeSprite(t.world, "disabledRenderer")->SetEnabled(false);
    MakeSprite(t.world, "noSprite")->sprite.clear();
    GameObject* inactiveParent = t.world.CreateObject("inactiveParent");
    // The child is active in itself and is left out only because its parent is not.
    MakeSprite(t.world, "childOfInactive", "Default", 0, &inactiveParent->transform());
    inactiveParent->SetActive(false);
    SpriteRenderer* mapSprite = MakeSprite(t.world, "mapPiece");
    mapSprite->gameObject().layer = LayerMask::kMap; // no camera sees the map layer yet
    // Everything but the map layer, so the map piece stays out of the first list although its
    // renderer is enabled.
    Camera::main()->cullingMask = ~LayerMask::GetMask({"Map"});

    t.RunFrames(1);
    DrawList list = DrawList::Build(t.world);
    // The canvas elements follow the world sprites on the lower layers, parent before child, and
    // ui10 covers them with its higher order on the UI layer.
    EXPECT_EQ(DrawnNames(list), (std::vector<std::string>{"back", "unknownLayer", "cell", "chipB", "chipA",
                                                          "chipTop", "panel", "label", "ui10"}));
    // Item 6 is the panel, the first of the two canvas elements in the order checked above.
    EXPECT_TRUE(list.items[6].screenSpace);
    EXPECT_EQ(list.items[6].rectMax, Vector2(1080, 1920))
        << "an element without a RectTransform fills its parent";

    // A second camera that sees the map draws the map piece through it.
    Camera* mapCamera = MakeCamera(t.world, {0, 100, -10}, 3, "Untagged");
    // It sees the map and nothing else, so it does not draw the other sprites a second time.
    mapCamera->cullingMask = LayerMask::GetMask({"Map"});
    // The greater depth puts this camera second in the list, which the index 1 below depends on.
    mapCamera->depth = 1;
    list.Rebuild(t.world);
    ASSERT_EQ(list.cameras.size(), 2u);
    const auto piece = std::find_if(list.items.begin(), list.items.end(),
                                    [&](const DrawItem& i) { return i.source == mapSprite; });
    ASSERT_NE(piece, list.items.end());
    // An item names its camera by position in the list's cameras, not by pointer.
    EXPECT_EQ(piece->camera, 1);
    // The camera's own position falls on the middle of a 1080 by 1920 screen.
    EXPECT_EQ(list.cameras[1].WorldToScreen({0, 100, 0}), Vector2(540, 960));
}

TEST(DrawOrder, ItemsCarryWorldTransformLinePointsAndCornerColours) {
    TestWorld t;
    MakeCamera(t.world, {0, 0, -10}, 5);
    GameObject* board = t.world.CreateObject("board");
    board->transform().localPosition = {1, 1, 0};
    board->transform().localScale = {2, 2, 1};
    board->transform().localRotation = 90;
    SpriteRenderer* chip = MakeSprite(t.world, "chip", "Chips", 0, &board->transform());
    chip->transform().localPosition = {1, 0, 0};
    chip->cornerColors = CornerColors{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};

    GameObject* bolt = t.world.CreateObject("bolt", &board->transform());
    auto* line = bolt->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {1, 0, 0}};
    // Effects are drawn above Chips, which makes the line the second item.
    line->sortingLayerName = "Effects";

    const DrawList list = DrawList::Build(t.world);
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& c = list.items[0];
    EXPECT_EQ(c.kind, DrawItem::Kind::Sprite);
    // The parent's scale, rotation and position apply in that order: (1, 0) doubles to (2, 0), a
    // quarter turn makes it (0, 2), and adding (1, 1) gives (1, 3).
    EXPECT_EQ(c.position, Vector3(1, 3, 0));
    EXPECT_FLOAT_EQ(c.rotation, 90);
    EXPECT_EQ(c.scale, Vector3(2, 2, 1));
    ASSERT_TRUE(c.cornerColors.has_value());
    // The second colour given is the bottom right corner. Mixing up the order would still draw,
    // only with the colours in the wrong places.
    EXPECT_EQ(c.cornerColors->bottomRight, Color(0, 1, 0));
    const DrawItem& l = list.items[1];
    EXPECT_EQ(l.kind, DrawItem::Kind::Line);
    ASSERT_EQ(l.points.size(), 2u);
    // The bolt sits at the board's origin, so its end point takes the same path as the chip and
    // lands on the same spot.
    EXPECT_EQ(l.points[1], Vector3(1, 3, 0)) << "local points are handed over in world space";
}

TEST(PointQuery, FindsTheAreaUnderAPointAndNothingOutside) {
    TestWorld t;
    GameObject* folder = t.world.CreateObject("Slots");
    // Halving the folder puts the cell centres at x = 0, 0.5 and 1. The hit at y 0.2 and the
    // misses 0.3 from a centre show that the areas shrank as well as moved closer.
    folder->transform().localScale = {0.5f, 0.5f, 1}; // the board is scaled to fit: areas scale with it
    std::vector<BoxCollider2D*> cells;
    for (int x = 0; x < 3; ++x) {
        GameObject* cell = t.world.CreateObject("Slot_" + std::to_string(x), &folder->transform());
        cell->transform().localPosition = {static_cast<float>(x), 0, 0};
        cells.push_back(cell->AddComponent<BoxCollider2D>());
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), cells[1]);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.2f}), cells[0]);
    EXPECT_EQ(Physics2D::OverlapPoint({1.3f, 0}), nullptr) << "right of the last cell";
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.3f}), nullptr) << "above the scaled row";

    cells[1]->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), nullptr);
    cells[1]->SetEnabled(true);
    cells[1]->gameObject().layer = LayerMask::kMap;
    // The cell is still there, but the mask asks for a layer it is no longer on.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, LayerMask::GetMask({"Default"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, LayerMask::GetMask({"Map"})), cells[1]);

    // A turned area is hit in its own frame.
    GameObject* turned = t.world.CreateObject("turned");
    turned->transform().localPosition = {10, 0, 0};
    turned->transform().localRotation = 45;
    auto* box = turned->AddComponent<BoxCollider2D>();
    box->size = {2, 0.2f};
    // The offset (0.6, 0.6) turned back by 45 degrees is about (0.85, 0), inside the half size of
    // 1 by 0.1. The mirrored point becomes (0, -0.85) and misses, although both lie within the
    // upright box around the shape, so a test against that box would wrongly accept it.
    EXPECT_EQ(Physics2D::OverlapPoint({10.6f, 0.6f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({10.6f, -0.6f}), nullptr);
}

TEST(PointQuery, OverlappingAreasGiveTheOneDrawnOnTop) {
    TestWorld t;
    auto area = [&](std::string name, std::string layer, int order) {
        SpriteRenderer* r = MakeSprite(t.world, std::move(name), std::move(layer), order);
        return r->gameObject().AddComponent<BoxCollider2D>();
    };
    // Created first and without a sprite, so it has no sorting of its own and is expected last.
    BoxCollider2D* bare = t.world.CreateObject("bare")->AddComponent<BoxCollider2D>();
    BoxCollider2D* chips = area("chips", "Chips", 0);
    BoxCollider2D* board = area("board", "Board", 50);
    BoxCollider2D* chipsLater = area("chipsLater", "Chips", 0);
    BoxCollider2D* chipsLow = area("chipsLow", "Chips", -1);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}),
              (std::vector<BoxCollider2D*>{chipsLater, chips, chipsLow, board, bare}));
}

struct Burst {
    std::vector<Vector3> positions;
    int alive = 0;
};

// Runs one burst in a world of its own and returns plain values, since the particle system is gone
// once that world ends. Seed and duration are the only inputs that vary, so two runs with the same
// pair can be compared directly.
Burst RunBurst(std::uint64_t seed, float seconds) {
    TestWorld t({.seed = seed});
    GameObject* o = t.world.CreateObject("Explosion");
    o->transform().localPosition = {2, 3, 0};
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = 8;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    ps->shapeRadius = 0.3f;
    ps->duration = 0.1f;
    t.RunSeconds(seconds);
    Burst b;
    // Positions are turned into world space, so they can be measured from the object at (2, 3, 0).
    for (const Particle& p : ps->particles())
        b.positions.push_back(ps->WorldPosition(p));
    b.alive = ps->IsAlive();
    return b;
}

TEST(Particles, ABurstRepeatsForASeedAndDiesAfterItsLifetime) {
    const Burst a = RunBurst(7, 0.25);
    const Burst again = RunBurst(7, 0.25);
    const Burst other = RunBurst(8, 0.25);
    ASSERT_EQ(a.positions.size(), 8u);
    EXPECT_EQ(a.positions, again.positions);
    EXPECT_NE(a.positions, other.positions);
    for (const Vector3& p : a.positions)
        EXPECT_NEAR(Vector3::Distance(p, {2, 3, 0}), 2 * (0.25 - 1.0 / 60), 0.3 + 1e-3)
            << "they leave the object at their start speed";

    // 0.55 seconds is past the 0.5 second lifetime even when the first frame is taken off, so the
    // particles are gone.
    const Burst later = RunBurst(7, 0.55);
    EXPECT_TRUE(later.positions.empty());
    EXPECT_FALSE(later.alive) << "a system that is not looping stops once its last particle died";
}

TEST(Particles, EmissionRateLoopAndStopWithoutTouchingTheGamesRandomNumbers) {
    int firstDraw = 0;
    {
        TestWorld fresh;
        // Notes what a fresh world draws first. If particles used the same random numbers, the
        // draw made after emission below would come out different. The wide range makes a match by
        // chance very unlikely.
        firstDraw = Random::Range(0, 1 << 30);
    }
    TestWorld t;
    auto* ps = t.world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->burstCount = 0;
    ps->emissionRate = 30;
    ps->duration = 1;
    ps->loop = true;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    ps->startLifetime = 10;
    t.RunSeconds(1.5);
    // 30 * 1.5 = 45. With a duration of 1 second, the last 15 come from the second pass of the
    // loop.
    EXPECT_NEAR(ps->particleCount(), 45, 1) << "30 a second over a second and a half, across the loop";
    EXPECT_EQ(Random::Range(0, 1 << 30), firstDraw) << "art must not shift the game's draws";

    ps->Stop();
    t.RunSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    // Had emission gone on, half a second more would have brought the count to about 60.
    EXPECT_NEAR(ps->particleCount(), 45, 1) << "stopping ends emission; the particles live on";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, TheDrawListHandsOverParticlesInWorldSpace) {
    TestWorld t;
    MakeCamera(t.world, {0, 0, -10}, 5);
    GameObject* o = t.world.CreateObject("Burst");
    o->transform().localPosition = {1, 0, 0};
    auto* ps = o->AddComponent<ParticleSystem>();
    // Without speed the particles stay where they were emitted, so their position in the list can
    // be checked exactly.
    ps->startSpeed = 0;
    ps->burstCount = 3;
    ps->sortingLayerName = "Effects";
    t.RunFrames(2);
    const DrawList list = DrawList::Build(t.world);
    // The system is a single item that carries its three particles, not one item for each.
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_EQ(list.items[0].particles.size(), 3u);
    // The particle's position already includes the object's offset of 1 in x, so a renderer must
    // not add it again.
    EXPECT_EQ(list.items[0].particles[0].position, Vector3(1, 0, 0));
}

} // namespace
