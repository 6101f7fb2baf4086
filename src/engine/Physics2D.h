#pragma once

#include "engine/LayerMask.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {

class BoxCollider2D;
class World;

// Point queries against the touch areas of the current world.
//
// When several areas contain the point, the one drawn on top wins: the collider whose object carries the
// higher-sorting renderer (layer, then order, then creation, as in the draw list); colliders on objects
// without a renderer lie below every drawn one, and among themselves the later created wins.
class Physics2D {
public:
    static BoxCollider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kEverything);
    // Every collider containing the point, topmost first.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kEverything);

    static std::vector<BoxCollider2D*> OverlapPointAll(const World& world, Vector2 point, int layerMask);
};

} // namespace Engine
