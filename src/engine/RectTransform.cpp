/*
 * Lays interface elements out by walking up to the outermost canvas and then placing each object
 * inside its parent's rectangle on the way back down. Place is one such step, PlacementInCanvas
 * chains the steps, and the rectangle, corner and hit-test queries all rest on that chain. Nothing
 * is cached: each query walks the hierarchy again and sees the fields and transforms as they are
 * now. The landscape half swaps the live fields between two stored layouts, so the placement code
 * needs no knowledge of orientation.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <vector>

namespace Engine {

// The right-hand map is applied first, so Translate * Rotate * Scale scales, then turns, then
// moves a point.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    // The same limit as in Invertible, so a map that passes that test is never turned into the
    // zero map here.
    if (std::abs(det) <= 1e-12f)
        return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::Rotate(float degrees) {
    // Gives the exact identity for unrotated elements, with no trigonometry.
    if (degrees == 0)
        return {};
    const float cs = std::cos(degrees * Deg2Rad);
    const float sn = std::sin(degrees * Deg2Rad);
    return {cs, sn, -sn, cs, 0, 0};
}

RectLayout RectTransform::Drawn() const {
    if (!landscape_)
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    RectLayout drawn = portrait_;
    if (inLandscape_) {
        // Each value falls back on its own: a landscape layout that gives only a pivot keeps the
        // other four from portrait.
        const LandscapeRect& l = *landscape_;
        drawn.anchorMin = l.anchorMin.value_or(drawn.anchorMin);
        drawn.anchorMax = l.anchorMax.value_or(drawn.anchorMax);
        drawn.pivot = l.pivot.value_or(drawn.pivot);
        drawn.anchoredPosition = l.anchoredPosition.value_or(drawn.anchoredPosition);
        drawn.sizeDelta = l.sizeDelta.value_or(drawn.sizeDelta);
    }
    return drawn;
}

// LayOutFor(false) must come before the capture of portrait_; otherwise landscape values still in
// the live fields, and a landscape scale, would be taken for the portrait ones.
void RectTransform::SetLandscape(const LandscapeRect& landscape) {
    // A layout given again replaces the landscape one, over the same portrait one.
    if (landscape_)
        LayOutFor(false);
    portrait_ = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    landscape_ = landscape;
    const World* world = World::CurrentOrNull();
    inLandscape_ = false;
    LayOutFor(world && IsLandscape(world->input().screenWidth(), world->input().screenHeight()));
}

// Overwrites the live fields, so changes made to them since the last layout are lost.
void RectTransform::LayOutFor(bool landscape) {
    if (!landscape_)
        return;
    inLandscape_ = landscape;
    const RectLayout drawn = Drawn();
    anchorMin = drawn.anchorMin;
    anchorMax = drawn.anchorMax;
    pivot = drawn.pivot;
    anchoredPosition = drawn.anchoredPosition;
    sizeDelta = drawn.sizeDelta;
    if (landscape && landscape_->scale) {
        Transform& t = transform();
        // Saved only once: a second landscape pass in a row would otherwise record the landscape
        // scale as the portrait one. The depth scale is kept.
        if (!portraitScale_)
            portraitScale_ = t.localScale;
        t.localScale = {*landscape_->scale, *landscape_->scale, portraitScale_->z};
    } else if (!landscape && portraitScale_) {
        transform().localScale = *portraitScale_;
        // Cleared so that the next turn to landscape saves whatever scale the object has by then.
        portraitScale_.reset();
    }
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// The size takes the whole shift and the pivot point only its share, which leaves offsetMax where
// it was. With pivot 0.5, size 100 and position 0, moving the left edge from −50 to −30 gives size
// 80 and position 10; the right edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 shift = value - offsetMin();
    sizeDelta -= shift;
    anchoredPosition += Vector2{shift.x * (1 - pivot.x), shift.y * (1 - pivot.y)};
}

// Mirror of SetOffsetMin: the pivot moves by its fraction of the shift, so offsetMin stays put.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += Vector2{shift.x * pivot.x, shift.y * pivot.y};
}

RectTransform::Placement RectTransform::Place(const RectTransform* rt, const Transform& transform,
                                              const Placement& parent) {
    const Transform& t = transform;
    // Scale and rotation act about the element's origin, which is its pivot, before the element is
    // moved into place.
    const Affine2D own =
        Affine2D::Rotate(t.localRotation) * Affine2D::Scale({t.localScale.x, t.localScale.y});
    const Vector2 extra = t.localPosition.xy();
    if (!rt) // fills the parent, pivot where the parent's is
        return {parent.rect, parent.toCanvas * Affine2D::Translate(extra) * own};

    // The parent's rectangle is in the parent's own space, where its pivot is the origin, so its
    // corner is usually negative and has to be added to the anchors. For x from −500 and width
    // 1000, anchors 0 and 1 give lo −500 and hi 500; a sizeDelta of −40 then makes the width 960.
    const Rect& p = parent.rect;
    const Vector2 lo{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
    const Vector2 hi{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
    const Vector2 size{hi.x - lo.x + rt->sizeDelta.x, hi.y - lo.y + rt->sizeDelta.y};
    // With stretched anchors the reference point lies between them at the pivot's fraction; with
    // both anchors at one point it is that point.
    const Vector2 anchorPoint{Lerp(lo.x, hi.x, rt->pivot.x), Lerp(lo.y, hi.y, rt->pivot.y)};
    const Vector2 pivotAt = anchorPoint + rt->anchoredPosition + extra;
    const Rect rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return {rect, parent.toCanvas * Affine2D::Translate(pivotAt) * own};
}

namespace {
// The placement of any object in its outermost canvas; null when it stands in no canvas.
std::optional<RectTransform::Placement> PlacementInCanvas(const Transform& start) {
    std::vector<const GameObject*> chain;
    std::size_t rootIndex = 0;
    const Canvas* root = nullptr;
    // The walk goes on past a canvas, so a nested one is overwritten by the outermost and is
    // placed like an ordinary element.
    for (const Transform* t = &start; t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root)
        return std::nullopt;
    // The canvas object itself is the root rectangle; each step below it is placed in its parent's.
    RectTransform::Placement placement = root->RootPlacement();
    // From just below the root down to `start`, which is chain[0]. When `start` is itself the root
    // canvas there are no steps and the root placement is returned.
    for (std::size_t i = rootIndex; i-- > 0;)
        placement =
            RectTransform::Place(chain[i]->GetComponent<RectTransform>(), chain[i]->transform(), placement);
    return placement;
}
} // namespace

RectTransform::Placement RectTransform::Layout() const {
    if (std::optional<Placement> p = PlacementInCanvas(transform()))
        return *p;
    // Outside any canvas: sizeDelta around the pivot, in the object's own space.
    return {Rect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y}, {}};
}

Rect RectTransform::rect() const {
    return Layout().rect;
}

// Empty without a parent or outside a canvas, so callers that divide by its size must allow for
// zero.
Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent)
        return {};
    const std::optional<Placement> p = PlacementInCanvas(*parent);
    return p ? p->rect : Rect{};
}

// Keeps the last canvas met on the way up, the same root that PlacementInCanvas measures from, so
// its scale factor fits the placement.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>())
            found = c;
    return found;
}

Affine2D RectTransform::LocalToCanvas() const {
    return Layout().toCanvas;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    const Placement p = Layout();
    const Canvas* c = canvas();
    // The scale factor turns canvas units into pixels; outside a canvas the values pass through
    // unscaled.
    const float s = c ? c->scaleFactor() : 1.0f;
    const Rect& r = p.rect;
    const std::array<Vector2, 4> local = {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height},
                                          Vector2{r.x + r.width, r.y + r.height},
                                          Vector2{r.x + r.width, r.y}};
    std::array<Vector2, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = p.toCanvas.Apply(local[i]) * s;
    return out;
}

Vector2 RectTransform::ScreenPosition() const {
    const Canvas* c = canvas();
    return LocalToCanvas().Apply({0, 0}) * (c ? c->scaleFactor() : 1.0f);
}

// The test is made in the element's own space, so it holds for turned and scaled elements too.
// Points on the edge count as inside.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const std::optional<Vector2> local = ScreenToLocalPoint(screen);
    return local && rect().Contains(*local);
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    const Canvas* c = canvas();
    if (!c)
        return std::nullopt;
    const Placement p = Layout();
    // Without this test the zero map would send every screen point to the pivot, and an element
    // scaled to nothing would count as hit everywhere.
    if (!p.toCanvas.Invertible())
        return std::nullopt;
    // Undoes GetScreenCorners in reverse order: pixels to canvas units first, then canvas to
    // element space.
    return p.toCanvas.Inverse().Apply(screen / c->scaleFactor());
}

} // namespace Engine
