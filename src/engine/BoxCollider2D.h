#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// A touch area: a rectangle of `size` around `offset` in the object's own space, so it turns and scales
// with the object. Disabled colliders are not hit.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;

    bool OverlapPoint(Vector2 worldPoint) const;
};

} // namespace Engine
