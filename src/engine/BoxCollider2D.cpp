#include "engine/BoxCollider2D.h"

#include "engine/GameObject.h"

namespace Engine {

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // A flattened object has no area; the inverse mapping would pull every point onto it.
    if (scale.x == 0 || scale.y == 0)
        return false;
    const Vector3 p3 = t.InverseTransformPoint({worldPoint.x, worldPoint.y, t.position().z});
    const Vector2 local = p3.xy() - offset;
    return std::abs(local.x) <= std::abs(size.x) * 0.5f && std::abs(local.y) <= std::abs(size.y) * 0.5f;
}

} // namespace Engine
