#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace Zelk {

// A two-colour gradient over an interface text or image: top to bottom or left to right, shifted by
// `Offset`. The element's vertices are recoloured each frame; the engine draws an element as one quad, so
// its corner colours carry the result.
class Gradient : public Engine::Component {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    struct Vertex {
        Engine::Vector2 position;
        Engine::Color color;
    };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    Engine::Color StartColor = Engine::Color::white();
    Engine::Color EndColor{0, 0, 0, 1};

    // Recolours a list of triangles' vertices as the gradient says.
    void ModifyMesh(std::vector<Vertex>& vertices) const;
    // Recolours the element on this object now (it is also done every frame).
    void Apply();

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Zelk
