#include "engine/Canvas.h"

#include "engine/Graphic.h"
#include "engine/SortingLayer.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    // Blending the logarithms keeps a width-bound and a height-bound layout equally far from both.
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    const float scale = std::exp2(Lerp(w, h, Clamp01(match)));
    // A landscape canvas is at least as tall as the reference is wide: wider than 16:9 the blend alone
    // would leave it shorter (935 units at 21:9), and pop-ups drawn for a landscape window would not fit.
    if (screen.x > screen.y)
        return std::min(scale, screen.y / reference.x);
    return scale;
}

float Canvas::scaleFactor() const {
    const InputState& in = world().input();
    return ScaleFactorFor({static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())},
                          referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    const InputState& in = world().input();
    const float s = scaleFactor();
    return {static_cast<float>(in.screenWidth()) / s, static_cast<float>(in.screenHeight()) / s};
}

int Canvas::sortingLayerRank() const {
    return SortingLayer::Rank(sortingLayerName);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

RectTransform::Placement Canvas::RootPlacement() const {
    const Vector2 s = size();
    return {Rect{0, 0, s.x, s.y}, Affine2D{}};
}

namespace {
// Pushing an object's own graphics before visiting its children produces the draw order. An
// inactive or destroyed child drops its whole subtree, while a disabled graphic drops only itself.
void Collect(const GameObject& object, const RectTransform::Placement& placement,
             std::vector<Canvas::Element>& out) {
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled())
            out.push_back({g, placement});
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (o.IsDestroyed() || !o.activeInHierarchy())
            continue;
        Collect(o, RectTransform::Place(o.GetComponent<RectTransform>(), *child, placement), out);
    }
}
} // namespace

void Canvas::CollectGraphics(std::vector<Element>& out) const {
    if (!isActiveAndEnabled())
        return;
    Collect(gameObject(), RootPlacement(), out);
}

} // namespace Engine
