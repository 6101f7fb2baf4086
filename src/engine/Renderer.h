#pragma once

#include "engine/Component.h"

#include <string>

namespace Engine {

// Whatever the draw list draws in the world: sprites, lines, particles, and interface graphics that stand
// outside any canvas. `enabled` is visibility. Items sort by layer, then order, then creation.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The place of sortingLayerName in the fixed layer order (unknown names sort as "Default").
    int sortingLayerRank() const;
};

} // namespace Engine
