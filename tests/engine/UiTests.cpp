// Interface layout on the canvas, the pointer through the event system, and the widgets it drives.
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/Dropdown.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/SortingLayer.h"
#include "engine/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Engine;
using Zelk::Testing::TestWorld;

namespace {

// Builds small interfaces in a test world, steps it frame by frame and checks where elements land
// in screen pixels, what the pointer is over, and how buttons, sliders and dropdowns answer.
// Elements hang under one canvas. Input goes through the world's event queue, so a press or resize
// counts only once a frame has run; the helpers push one event and run that frame. Changes to a
// rect or a scale, by contrast, show in its corners at once. A thread can hold one world, so a
// fixture must be gone before the next is built.
struct Ui : TestWorld {
    GameObject* canvasObject = world.CreateObject("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();

    // An element with a picture, anchored at one point of its parent.
    RectTransform* Element(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                           GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the element's own size; a test that wants
        // stretching moves anchorMax afterwards.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        // The picture is what the pointer can hit, which the pointer tests rely on.
        o->AddComponent<Image>();
        return rt;
    }
    void Resize(int w, int h) {
        world.input().Push(InputEvent::Resize(w, h));
        RunFrames(1);
    }
    void Press(Vector2 p) {
        world.input().Push(InputEvent::MouseDown(p));
        RunFrames(1);
    }
    void Release(Vector2 p) {
        world.input().Push(InputEvent::MouseUp(p));
        RunFrames(1);
    }
    void MoveTo(Vector2 p) {
        world.input().Push(InputEvent::MouseMove(p));
        RunFrames(1);
    }
};

// Corner 0 is the bottom left and corner 2 the top right, with y growing upwards, so the two fix
// any upright rectangle.
void ExpectCorners(const RectTransform* rt, Vector2 min, Vector2 max) {
    const auto c = rt->GetScreenCorners();
    EXPECT_NEAR(c[0].x, min.x, 0.01);
    EXPECT_NEAR(c[0].y, min.y, 0.01);
    EXPECT_NEAR(c[2].x, max.x, 0.01);
    EXPECT_NEAR(c[2].y, max.y, 0.01);
}

TEST(UiLayout, AnchorsHoldTheirCornerOnTwoScreenSizes) {
    Ui ui;
    // Pinned to the top right corner, 50 units in from both edges.
    RectTransform* corner = ui.Element("corner", {1, 1}, {-50, -50}, {200, 100});
    // anchoredPosition places the pivot, so the element's own corner lands at 1080 - 50 = 1030 and
    // 1920 - 50 = 1870. With a centred pivot the right edge would be at 1130, past the screen.
    corner->pivot = {1, 1};
    // Stretched along the bottom, 100 units high.
    RectTransform* bar = ui.Element("bar", {0, 0}, {0, 0}, {0, 100});
    // Once the anchors differ, sizeDelta is added to the span between them: the width is 1080 + 0,
    // while the height stays 100.
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};

    ui.RunFrames(1);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1);
    ExpectCorners(corner, {830, 1770}, {1030, 1870});
    ExpectCorners(bar, {0, 0}, {1080, 100});

    // Half the reference: everything halves, pinned to the same corner.
    ui.Resize(540, 960);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
    ExpectCorners(corner, {415, 885}, {515, 935});
    ExpectCorners(bar, {0, 0}, {540, 50});

    // Landscape: width and height are matched half and half, so here the scale stays 1 and the canvas
    // turns to 1920 × 1080 units.
    ui.Resize(1920, 1080);
    // Against the 1080 × 1920 reference the ratios are 1920 / 1080 and 1080 / 1920. Their
    // geometric mean is 1, where a plain average would give about 1.17.
    EXPECT_NEAR(ui.canvas->scaleFactor(), 1, 1e-5);
    EXPECT_NEAR(ui.canvas->size().x, 1920, 0.01);
    ExpectCorners(corner, {1670, 930}, {1870, 1030});
    EXPECT_EQ(bar->rect().size(), Vector2(1920, 100));
    EXPECT_EQ(bar->parentRect().size(), Vector2(1920, 1080));
}

// Matching width and height half and half, a canvas wider than 16:9 would be shorter than 1080 units; a
// landscape canvas is never shorter (pop-ups are drawn to fit 1080), and a portrait one is left alone.
TEST(UiLayout, ALandscapeCanvasIsAtLeast1080UnitsTall) {
    struct Case {
        int width, height;
        Vector2 canvas;
    };
    for (const Case& c : {Case{960, 720, {1662.77f, 1247.08f}}, Case{1920, 1080, {1920, 1080}},
                          Case{2560, 1080, {2560, 1080}}, Case{1680, 720, {2520, 1080}},
                          Case{1080, 2400, {966.0f, 2146.6f}}}) {
        Ui ui;
        ui.Resize(c.width, c.height);
        EXPECT_NEAR(ui.canvas->size().x, c.canvas.x, 0.1) << c.width << "x" << c.height;
        EXPECT_NEAR(ui.canvas->size().y, c.canvas.y, 0.1) << c.width << "x" << c.height;
    }
}

// A bar drawn across the top of a portrait screen and as a column down the left of a landscape one. The
// world lays it out again when the screen turns, from what was drawn (a live tweak does not survive a
// turn), and leaves it alone on a resize that keeps the orientation.
TEST(UiLayout, AnElementDrawnForLandscapeTurnsWithTheScreen) {
    Ui ui;
    RectTransform* bar = ui.Element("bar", {0, 1}, {0, 0}, {0, 200});
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    LandscapeRect column;
    column.anchorMin = Vector2{0, 0};
    column.anchorMax = Vector2{0, 1};
    column.pivot = Vector2{0, 0.5f};
    column.sizeDelta = Vector2{300, 0};
    bar->SetLandscape(column);
    ui.RunFrames(1);
    ExpectCorners(bar, {0, 1720}, {1080, 1920});

    ui.Resize(1920, 1080);
    ExpectCorners(bar, {0, 0}, {300, 1080});
    EXPECT_EQ(bar->Drawn().sizeDelta, Vector2(300, 0));
    EXPECT_EQ(bar->Drawn().anchoredPosition, Vector2(0, 0)) << "what the landscape leaves out stays";

    bar->sizeDelta.x = 250; // a tweak by code
    ui.Resize(1600, 900);   // still landscape
    EXPECT_EQ(bar->sizeDelta, Vector2(250, 0));
    ui.Resize(540, 960);
    ExpectCorners(bar, {0, 860}, {540, 960});
    EXPECT_EQ(bar->Drawn().sizeDelta, Vector2(0, 200));

    // An element given its landscape layout while the screen is landscape takes it at once.
    ui.Resize(1920, 1080);
    RectTransform* late = ui.Element("late", {0.5f, 0.5f}, {0, 0}, {100, 100});
    LandscapeRect moved;
    moved.anchoredPosition = Vector2{500, 0};
    late->SetLandscape(moved);
    ExpectCorners(late, {1410, 490}, {1510, 590});

    // A landscape scale shrinks it about its pivot; turned back, it has its own scale again.
    moved.scale = 0.5f;
    late->SetLandscape(moved);
    ExpectCorners(late, {1435, 515}, {1485, 565});
    ui.Resize(540, 960);
    EXPECT_EQ(late->transform().localScale, Vector3(1, 1, 1));
    ExpectCorners(late, {245, 455}, {295, 505});
}

TEST(UiLayout, ChildrenNestAndPanelScaleActsAboutThePivot) {
    Ui ui;
    RectTransform* panel = ui.Element("panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* child = ui.Element("child", {0, 0}, {50, 50}, {100, 100}, &panel->gameObject());
    // The panel spans 340 to 740 by 760 to 1160, and the child's centre is 50 units in from its
    // lower left corner, at (390, 810).
    ExpectCorners(child, {340 + 0, 760 + 0}, {440, 860});
    EXPECT_EQ(child->ScreenPosition(), Vector2(390, 810));

    panel->transform().localScale = {0.5f, 0.5f, 1}; // a panel clip half-way in
    ExpectCorners(panel, {440, 860}, {640, 1060});
    // The child's centre goes to 540 - 150 × 0.5 = 465 and its half-width to 25, hence 440 to 490.
    ExpectCorners(child, {440, 860}, {490, 910}); // its pivot sits at half the distance from the centre

    // Extending an edge moves only that edge.
    panel->transform().localScale = {1, 1, 1};
    // The left edge goes to 340 - 600 = -260 while the right one stays at 740; the next line does
    // the same on the other side.
    panel->SetOffsetMin(panel->offsetMin() - Vector2{600, 0});
    panel->SetOffsetMax(panel->offsetMax() + Vector2{600, 0});
    ExpectCorners(panel, {340 - 600, 760}, {740 + 600, 1160});
}

TEST(UiPointer, IsOverAnActiveRaycastTargetGraphicOnly) {
    Ui ui;
    RectTransform* image = ui.Element("image", {0.5f, 0.5f}, {0, 0}, {200, 200});
    ui.MoveTo({540, 960});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(ui.world.eventSystem().hovered(), image->GetComponent<Image>());
    // The image reaches from 860 to 1060 in y, so 1200 is above it. The mouse is left here for the
    // touch steps below.
    ui.MoveTo({540, 1200});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    // The first finger counts as the pointer.
    ui.world.input().Push(InputEvent::TouchBegan(0, {560, 980}));
    ui.RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    ui.world.input().Push(InputEvent::TouchEnded(0, {560, 980}));
    // One frame shows the finger as ended and the next has no finger, so the pointer falls back to
    // the mouse, still at (540, 1200).
    ui.RunFrames(2);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "the mouse is back off the image";

    ui.MoveTo({540, 960});
    image->GetComponent<Image>()->raycastTarget = false;
    ui.RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // Each switch is turned back on before the next goes off, so a failed check has a single
    // cause. The mouse stays over the image meanwhile.
    image->GetComponent<Image>()->raycastTarget = true;
    image->gameObject().SetActive(false);
    ui.RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    image->gameObject().SetActive(true);
    ui.canvas->SetEnabled(false);
    ui.RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// Members are initialised in the order written, after the canvas of the base: the element, the
// button on it, then the counter. The listener holds this object's address, so the fixture must
// not be copied or moved.
struct ButtonUi : Ui {
    RectTransform* rt = Element("Play", {0.5f, 0.5f}, {0, 0}, {300, 120});
    Button* button = rt->gameObject().AddComponent<Button>();
    int clicks = 0;
    ButtonUi() {
        button->AddListener([this] { ++clicks; });
    }
};

TEST(UiPointer, APressAndReleaseOverAButtonClicksIt) {
    const Vector2 on{540, 960}, off{540, 1500};
    {
        // Each block has its own fixture, destroyed at the closing brace, so no press or count
        // carries over and the next world can be created.
        ButtonUi ui;
        ui.Press(on);
        EXPECT_EQ(ui.clicks, 0) << "the press alone does not click";
        EXPECT_TRUE(ui.button->isPressed());
        ui.Release(on);
        EXPECT_EQ(ui.clicks, 1);
    }
    {
        ButtonUi ui;
        ui.Press(on);
        ui.Release(off);
        EXPECT_EQ(ui.clicks, 0) << "released elsewhere";
        ui.Press(off);
        ui.Release(on);
        EXPECT_EQ(ui.clicks, 0) << "pressed elsewhere";
    }
    {
        ButtonUi ui;
        // Both events wait for the same frame, so they have to be handled one after the other;
        // looking only at the button's state at the end of the frame would miss the click.
        ui.world.input().Push(InputEvent::MouseDown(on));
        ui.world.input().Push(InputEvent::MouseUp(on));
        ui.RunFrames(1);
        EXPECT_EQ(ui.clicks, 1) << "a press and release in one frame";
        ui.world.input().Push(InputEvent::TouchBegan(0, on));
        ui.RunFrames(1);
        ui.world.input().Push(InputEvent::TouchEnded(0, on));
        ui.RunFrames(1);
        EXPECT_EQ(ui.clicks, 2) << "a tap";
    }
    {
        ButtonUi ui;
        ui.button->interactable = false;
        ui.Press(on);
        ui.Release(on);
        // A direct Click obeys interactable too, not just the pointer path.
        ui.button->Click();
        EXPECT_EQ(ui.clicks, 0) << "not interactable";
        ui.button->interactable = true;
        ui.Press(on);
        // No frame runs between off and on, so the switch itself has to drop the press; the next
        // frame finds the button active again.
        ui.rt->gameObject().SetActive(false);
        ui.rt->gameObject().SetActive(true);
        ui.Release(on);
        EXPECT_EQ(ui.clicks, 0) << "switched off while held";
    }
    {
        ButtonUi ui;
        // The cover has no Button, yet it takes the press: the topmost raycast target wins whether
        // or not it reacts.
        ui.Element("cover", {0.5f, 0.5f}, {0, 0}, {1000, 1000}); // a later sibling draws on top
        ui.Press(on);
        ui.Release(on);
        EXPECT_EQ(ui.clicks, 0) << "a picture over the button takes the press";
    }
}

TEST(UiPointer, ClicksArriveBeforeTheFramesUpdates) {
    // seen stays 0, so one click counted before an Update sets the flag for good.
    struct Watcher : Component {
        bool clickedBeforeUpdate = false;
        bool overDuringUpdate = false;
        int* clicks = nullptr;
        int seen = 0;
        void Update() override {
            if (*clicks > seen)
                clickedBeforeUpdate = true;
            overDuringUpdate |= EventSystem::IsPointerOverGameObject();
        }
    };
    ButtonUi ui;
    auto* watcher = ui.world.CreateObject("watcher")->AddComponent<Watcher>();
    // Update reads through this pointer, so it has to be set before the first frame.
    watcher->clicks = &ui.clicks;
    ui.RunFrames(1);
    ui.world.input().Push(InputEvent::MouseDown({540, 960}));
    ui.world.input().Push(InputEvent::MouseUp({540, 960}));
    // Just one frame runs after the events: a click delivered after its updates would leave the
    // flag false.
    ui.RunFrames(1);
    EXPECT_TRUE(watcher->clickedBeforeUpdate);
    EXPECT_TRUE(watcher->overDuringUpdate) << "a press on the interface is seen as such by the board";
}

TEST(UiWidgets, ASliderFollowsAPressAndDragAndMovesItsFill) {
    Ui ui;
    RectTransform* rt = ui.Element("Volume", {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* slider = rt->gameObject().AddComponent<Slider>();
    RectTransform* fill = ui.Element("Fill", {0, 0}, {0, 0}, {0, 0}, &rt->gameObject());
    slider->fillRect = fill;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(0.5f);
    // The slider drives the fill through anchorMax, which started at (0, 0): half the width, the
    // full height.
    EXPECT_EQ(fill->anchorMax, Vector2(0.5f, 1));
    // The control spans 340 to 740, so x = 440 gives 100 / 400 = 0.25.
    ui.Press({340 + 100, 960}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // x = 840 lies off the control, but the held press keeps the drag, and 500 / 400 is cut to 1.
    ui.MoveTo({340 + 500, 960}); // dragged past the end
    EXPECT_FLOAT_EQ(slider->value(), 1);
    ui.Release({340 + 500, 960});
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.25f, 1}));

    slider->SetValue(7);
    EXPECT_EQ(changes.size(), 3u) << "clamped to the same value: no change to report";
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    // The higher maximum has to be in place first, or 3.4 would be cut to 1.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST(UiWidgets, ADropdownOpensOnAClickAndAClickOnARowPicksIt) {
    Ui ui;
    RectTransform* rt = ui.Element("Languages", {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* menu = rt->gameObject().AddComponent<Dropdown>();
    GameObject* caption = ui.world.CreateObject("Label", &rt->transform());
    menu->captionText = caption->AddComponent<Text>();
    menu->AddOptions({"English", "German", "French"});
    std::vector<int> picked;
    menu->onValueChanged.AddListener([&](int i) { picked.push_back(i); });
    EXPECT_EQ(menu->captionText->text, "English");

    ui.Press({540, 960});
    ui.Release({540, 960});
    ASSERT_TRUE(menu->isExpanded());
    const DrawList list = DrawList::Build(ui.world);
    ASSERT_GE(list.items.size(), 2u);
    // Items are listed in drawing order, so the last one is topmost.
    EXPECT_EQ(list.items.back().text, "French") << "the open rows draw on top";

    // Rows hang below the control, each as tall as it: the third row's middle is 300 units below its own.
    ui.MoveTo({540, 960 - 300});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // With the control's middle at y = 960 and a height of 100, the row middles are 860, 760 and
    // 660, and the last of these is index 2.
    ui.Press({540, 960 - 300});
    ui.Release({540, 960 - 300});
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_EQ(menu->value(), 2);
    EXPECT_EQ(menu->captionText->text, "French");
    EXPECT_EQ(picked, std::vector<int>{2});

    ui.Press({540, 960});
    ui.Release({540, 960});
    // The click before opened the list again. This point lies left of the control, which starts at
    // x = 340.
    ui.Press({100, 100}); // elsewhere: closes without a choice
    ui.Release({100, 100});
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_EQ(picked, std::vector<int>{2});
}

TEST(UiWidgets, GraphicsOutsideACanvasDrawInTheWorld) {
    TestWorld t;
    auto* cam = t.world.CreateObject("Camera")->AddComponent<Camera>();
    (void)cam;
    GameObject* bubble = t.world.CreateObject("ScoreBubble");
    bubble->transform().localPosition = {2, 1, 0};
    auto* rt = bubble->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    auto* text = bubble->AddComponent<Text>();
    text->text = "30";
    text->fontSize = 50;
    text->sortingLayerName = "Effects";
    const DrawList list = DrawList::Build(t.world);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_FALSE(item.screenSpace);
    EXPECT_EQ(item.position, Vector3(2, 1, 0));
    // Outside a canvas 100 units make one world unit, and the rect is relative to the item's
    // position: x starts at -200 / 2 / 100 = -1. The font size 50 becomes 0.5 the same way.
    EXPECT_EQ(item.rectMin, Vector2(-1, -0.5f));
    EXPECT_FLOAT_EQ(item.fontSize, 0.5f);
    EXPECT_EQ(item.layer, *SortingLayer::Find("Effects"));
}

} // namespace
