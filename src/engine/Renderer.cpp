/*
 * Looks up the layer rank by name on each call.
 */
#include "engine/Renderer.h"

#include "engine/SortingLayer.h"

namespace Engine {

int Renderer::sortingLayerRank() const {
    return SortingLayer::Rank(sortingLayerName);
}

} // namespace Engine
