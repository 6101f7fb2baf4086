#pragma once

#include <initializer_list>
#include <string_view>

namespace Engine {

// Object layers (GameObject::layer) by name. Cameras see, and point queries hit, the layers in their masks;
// the level map lives on "Map" and is seen only by the map camera.
class LayerMask {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUI = 1;
    static constexpr int kMap = 2;
    static constexpr int kEverything = ~0;

    // The layer number of a name, −1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, empty for an unknown one.
    static std::string_view LayerToName(int layer);
    // The mask that holds the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

} // namespace Engine
