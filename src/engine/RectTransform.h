#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <optional>

namespace Engine {

class Canvas;

// An axis-aligned rectangle: x, y is its lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Interface elements nest translation, rotation
// and scale, so their placement is one of these from element space to canvas space.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const; // this after o
    Affine2D Inverse() const;                    // identity-free zero map when singular
    bool Invertible() const { return std::abs(a * d - b * c) > 1e-12f; }
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Rotate(float degrees);
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

// The five values that lay an element out in its parent, as a layout draws them.
struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

// What an element's layout changes on a landscape screen (wider than tall); a value not given stays as
// drawn for portrait.
struct LandscapeRect {
    std::optional<Vector2> anchorMin;
    std::optional<Vector2> anchorMax;
    std::optional<Vector2> pivot;
    std::optional<Vector2> anchoredPosition;
    std::optional<Vector2> sizeDelta;
    // The object's scale in landscape (about the pivot, as a panel clip scales): a column whose contents
    // are drawn for a wider bar. Leave it out on objects whose scale something else drives (a panel's
    // root with clips, a FitToWidth bar).
    std::optional<float> scale;
};

// Where an interface element sits inside its parent rectangle, in canvas units.
//
// The anchors are fractions of the parent rectangle (0 … 1 per axis). With both anchors at one point the
// element has size sizeDelta and its pivot sits at anchoredPosition from that point; with stretched
// anchors its size is the anchored span plus sizeDelta. The pivot is a fraction of the element itself.
// The object's Transform adds to this layout: its local position is an extra offset in canvas units and its
// local scale and rotation turn and scale the element (and its children) about the pivot, which is what
// panel clips animate. Parent interface objects with worldPositionStays = false, so local values stay as
// authored.
//
// Outside any canvas (a floating score label) anchors are not used: the element is sizeDelta around its
// pivot at the object's world transform, at kWorldUnitsPerCanvasUnit.
//
// An element may be drawn twice: as its fields are authored (portrait) and with a LandscapeRect for screens
// wider than tall. The world lays every such element out again when the screen turns, before anything of
// the frame runs, so code that tweaks the live fields (a bar fitted to a narrow canvas) starts again from
// Drawn().
class RectTransform : public Component {
public:
    static constexpr float kWorldUnitsPerCanvasUnit = 0.01f;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The layout as drawn for the orientation the element is laid out for now: the authored fields, or on a
    // landscape screen those with the landscape values over them.
    RectLayout Drawn() const;
    // Gives the element its landscape layout: the fields as they are now (as drawn for portrait, when it
    // had a landscape layout already) are its portrait layout. Lays it out at once for the orientation of
    // the current world's screen (portrait without a world).
    void SetLandscape(const LandscapeRect& landscape);
    bool hasLandscape() const { return landscape_.has_value(); }
    // Sets every field to the drawn layout of that orientation; nothing for an element drawn only once.
    void LayOutFor(bool landscape);
    // Wider than tall.
    static bool IsLandscape(int screenWidth, int screenHeight) { return screenWidth > screenHeight; }

    // The lower left and upper right corners relative to the anchors; setting them moves those edges only.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // This element's rectangle in its own space: the pivot is the origin. Canvas units.
    Rect rect() const;
    // The parent's rectangle as this element is laid out in (the canvas for a top-level element).
    Rect parentRect() const;
    // The canvas this element belongs to: the nearest Canvas at or above it; null outside any canvas.
    Canvas* canvas() const;

    // From this element's space to canvas units (origin at the canvas's lower left).
    Affine2D LocalToCanvas() const;
    // The corners on the screen in pixels: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> GetScreenCorners() const;
    // The pivot on the screen in pixels. Turn it into a world point with Camera::ScreenToWorldPoint to send
    // something from the world to an interface element.
    Vector2 ScreenPosition() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in this element's space (the space of rect()); nothing outside a canvas or when the
    // element is scaled to nothing.
    std::optional<Vector2> ScreenToLocalPoint(Vector2 screen) const;

    // One step of the layout: an element's rectangle and placement from its parent's. `rt` may be null for
    // an object without a RectTransform, which fills its parent.
    struct Placement {
        Rect rect;         // in element space
        Affine2D toCanvas; // element space to canvas units
    };
    static Placement Place(const RectTransform* rt, const Transform& transform, const Placement& parent);

private:
    Placement Layout() const;
    std::optional<LandscapeRect> landscape_;
    RectLayout portrait_;
    bool inLandscape_ = false;
    // The object's scale before a landscape scale replaced it; set while it is replaced.
    std::optional<Vector3> portraitScale_;
};

} // namespace Engine
