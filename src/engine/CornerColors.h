#pragma once

#include "engine/Math.h"

namespace Engine {

// Colours at the four corners of a sprite or interface element; the backend blends between them across
// the quad. Set by gradient effects; when present they replace the element's plain colour.
struct CornerColors {
    Color bottomLeft;
    Color bottomRight;
    Color topLeft;
    Color topRight;

    constexpr bool operator==(const CornerColors&) const = default;
};

} // namespace Engine
