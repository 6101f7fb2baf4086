#pragma once

#include "engine/CornerColors.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

#include <optional>
#include <string>

namespace Engine {

// A named sprite at the object's transform. The backend draws the picture of that name (procedural art or
// a file) at its own size in world units, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    std::string sprite; // empty draws nothing
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // Written by gradient effects; replaces `color` when present.
    std::optional<CornerColors> cornerColors;
};

} // namespace Engine
