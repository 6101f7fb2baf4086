#pragma once

#include "engine/Math.h"
#include "engine/Renderer.h"

#include <string>
#include <vector>

namespace Engine {

// A strip of connected points (lightning). Points are world positions, or local to the object's transform
// when useWorldSpace is off. Colour and width run from the first point to the last.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 0.1f; // world units
    float endWidth = 0.1f;
    std::string sprite; // optional texture along the strip; empty draws flat colour

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored, as a quiet renderer should.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The points in world space, as the draw list hands them to the backend.
    std::vector<Vector3> WorldPositions() const;
};

} // namespace Engine
