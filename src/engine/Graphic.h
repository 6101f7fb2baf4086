#pragma once

#include "engine/CornerColors.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

#include <optional>

namespace Engine {

class Canvas;

// Base of the interface's visible elements (Image, Text). On a canvas an element is placed by its
// RectTransform and sorted by its canvas; the sortingLayerName and sortingOrder inherited from Renderer
// only count for an element outside any canvas, which draws in the world like a sprite.
class Graphic : public Renderer {
public:
    Color color = Color::white();
    // Pointer presses over it reach the interface (and IsPointerOverGameObject is true over it).
    bool raycastTarget = true;
    // Written by gradient effects; replaces `color` when present.
    std::optional<CornerColors> cornerColors;

    Canvas* canvas() const;
};

} // namespace Engine
