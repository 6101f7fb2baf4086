#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

enum class SortingLayerType { Mesh = 0, Particle = 1, Trail = 2 };

// Puts one renderer of its object on a drawing layer. The engine has no trail renderer, so `Trail` finds
// nothing to set and does nothing.
class SetSortingLayer : public Engine::Component {
public:
    SortingLayerType type = SortingLayerType::Mesh;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Refresh();

protected:
    void Start() override;
};

} // namespace Zelk
