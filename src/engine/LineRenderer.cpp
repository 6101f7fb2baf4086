/*
 * Keeps the strip's points behind bounds-checked int indices and hands them out in world space,
 * applying the object's transform on each call when they are local.
 */
#include "engine/LineRenderer.h"

#include "engine/GameObject.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count would become a huge size_t, so it counts as 0. Added points start at the
    // origin.
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount())
        positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount())
        return positions[static_cast<std::size_t>(index)];
    return {};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace)
        return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions)
        out.push_back(transform().TransformPoint(p));
    return out;
}

} // namespace Engine
