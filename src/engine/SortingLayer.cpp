/*
 * Looks layer names up in one fixed table by exact, case-sensitive match; a name's index is its
 * drawing rank, so reordering the table changes what covers what.
 */
#include "engine/SortingLayer.h"

#include <array>

namespace Engine {

namespace {
constexpr std::array<std::string_view, 8> kLayers = {"Background", "Default",    "Board", "Chips",
                                                     "Effects",    "Foreground", "UI",    "Overlay"};
// Index of "Default" in kLayers; the two must be changed together.
constexpr int kDefaultRank = 1;
} // namespace

std::optional<int> SortingLayer::Find(std::string_view name) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

int SortingLayer::Rank(std::string_view name) {
    return Find(name).value_or(kDefaultRank);
}

std::span<const std::string_view> SortingLayer::names() {
    return kLayers;
}

} // namespace Engine
