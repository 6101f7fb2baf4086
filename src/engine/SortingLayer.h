#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// The drawing layers by name, bottom to top. The order is fixed here rather than authored so that every
// template, the draw list and the point query agree on what lies above what.
//
//   "Background"  pictures behind the board (the field background canvas)
//   "Default"     anything that names no layer
//   "Board"       cells, walls, jelly, shadows
//   "Chips"       chips and blockers on them
//   "Effects"     explosions, lightning, particle bursts
//   "Foreground"  things that fly over the board (the ladybird)
//   "UI"          the interface canvases and what is drawn above them (chips flying to the target counter)
//   "Overlay"     above the interface: debug panel, fades
class SortingLayer {
public:
    // The layer's place in the order, or nothing for a name that is not a layer. Loaders use this to
    // reject an unknown name; at play an unknown name draws as "Default".
    static std::optional<int> Find(std::string_view name);
    // The place of `name`, with "Default"'s place for unknown names.
    static int Rank(std::string_view name);
    static std::span<const std::string_view> names();
};

} // namespace Engine
