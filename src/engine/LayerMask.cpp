/*
 * Translates between layer names and numbers through one table, and builds bit masks from names.
 */
#include "engine/LayerMask.h"

#include <array>

namespace Engine {

namespace {
// A name's index is its layer number, so the order must match kDefault, kUI and kMap.
constexpr std::array<std::string_view, 3> kNames = {"Default", "UI", "Map"};
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(kNames.size()))
        return {};
    return kNames[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0)
            mask |= 1 << layer;
    return mask;
}

} // namespace Engine
