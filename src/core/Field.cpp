#include "core/Field.h"

#include "core/Utils.h"
#include "engine/Random.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Zelk {

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    if (profile.slots)
        for (const SlotSettings& s : *profile.slots)
            if (!slots.Add(s.position, s.GetClone()) && !CellTable<SlotSettings>::InRange(s.position))
                spdlog::warn("level {}: cell {} lies outside the largest board and is left out",
                             profile.level, s.position);
    if (profile.wall_horizontal)
        wall_horizontal = *profile.wall_horizontal;
    if (profile.wall_vertical)
        wall_vertical = *profile.wall_vertical;
    GenerateColors();
}

std::int32_t Field::NewRandomChip(int2 coord) const {
    std::vector<std::int32_t> candidates;
    for (std::int32_t c = 1; c <= colorCount; ++c)
        candidates.push_back(c);
    for (Side side : Utils::straightSides)
        if (const SlotSettings* neighbour = GetSlot(coord + side))
            std::erase(candidates, neighbour->color_id);
    if (!candidates.empty())
        return candidates[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Only with four or fewer colours can the neighbours take them all.
    return Engine::Random::Range(1, colorCount + 1);
}

void Field::GenerateColors() {
    // Open cells first, in order, so each sees the colours already chosen before it.
    for (auto& [position, slot] : slots)
        if (slot.color_id == 0)
            slot.color_id = NewRandomChip(position);
    for (auto& [position, slot] : slots)
        if (slot.color_id > 0)
            --slot.color_id;

    // Sattolo's shuffle: a random cycle through all six colours, so no designed colour keeps its own.
    std::array<int, 6> m{0, 1, 2, 3, 4, 5};
    for (int k = static_cast<int>(m.size()) - 1; k >= 1; --k)
        std::swap(m[static_cast<std::size_t>(Engine::Random::Range(0, k))], m[static_cast<std::size_t>(k)]);
    colorMask = m;

    for (auto& [position, slot] : slots)
        if (slot.color_id >= 0 && slot.color_id < static_cast<std::int32_t>(m.size()))
            slot.color_id = m[static_cast<std::size_t>(slot.color_id)];
}

} // namespace Zelk
