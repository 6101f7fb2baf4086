#pragma once

#include "engine/Component.h"
#include "engine/CornerColors.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <optional>
#include <vector>

namespace Engine {
class Graphic;
}

namespace Zelk {

// A two-colour gradient over an interface text or image: top to bottom or left to right, shifted by
// `Offset`. The element's vertices are recoloured each frame; the engine draws an element as one quad, so
// its corner colours carry the result. A frame in which nothing the
// colours come from has changed leaves them as they are.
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

private:
    // Everything the corners are worked out from: the gradient's fields, and the element's own colour,
    // which stays on the corners only when the type is neither of the two.
    struct Inputs {
        Type type;
        float offset;
        Engine::Color start;
        Engine::Color end;
        Engine::Color plain;
    };
    Inputs CurrentInputs(const Engine::Graphic& graphic) const;
    // The element: the object's first graphic, kept while it lives (components join an object at the
    // end of its list and never move, so an earlier one cannot take its place).
    Engine::Graphic* FindGraphic();
    Engine::Ref<Engine::Graphic> graphic_;

    // What the last Apply worked from and wrote. A frame whose inputs are bit for bit the same, on an
    // element whose corners still hold exactly what was written, would write the same corners again.
    Inputs appliedFrom_{};
    std::optional<Engine::CornerColors> applied_;
};

} // namespace Zelk
