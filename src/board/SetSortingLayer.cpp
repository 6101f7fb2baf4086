#include "board/SetSortingLayer.h"

#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace Zelk {

namespace {

// The object's own drawing: its first renderer that is not a particle system.
Engine::Renderer* MeshRenderer(const Engine::GameObject& object) {
    for (Engine::Renderer* r : object.GetComponents<Engine::Renderer>())
        if (!dynamic_cast<Engine::ParticleSystem*>(r))
            return r;
    return nullptr;
}

} // namespace

void SetSortingLayer::Start() {
    Refresh();
}

void SetSortingLayer::Refresh() {
    Engine::Renderer* target = nullptr;
    switch (type) {
    case SortingLayerType::Mesh:
        target = MeshRenderer(gameObject());
        break;
    case SortingLayerType::Particle:
        target = GetComponent<Engine::ParticleSystem>();
        break;
    case SortingLayerType::Trail: // no trail renderer in the engine: nothing to set
        break;
    }
    if (!target)
        return;
    target->sortingLayerName = sortingLayerName;
    target->sortingOrder = sortingOrder;
}

} // namespace Zelk
