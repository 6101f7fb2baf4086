/*
 * Bounds-checked access to a level's per-colour target counts, plus a shallow copy that leaves
 * those counts shared with the source profile.
 */
#include "core/LevelProfile.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Zelk {

thread_local std::shared_ptr<const LevelProfile> LevelProfile::main;

namespace {
std::size_t TargetIndex(int index) {
    if (index < 0 || index >= static_cast<int>(LevelProfile::colorTargets))
        throw std::out_of_range(fmt::format("target count index {} is outside 0 … 5", index));
    return static_cast<std::size_t>(index);
}
} // namespace

// Writes through the shared pointer, so every copy of this profile that shares the array sees the
// new count.
void LevelProfile::SetTargetCount(int index, std::int32_t count) {
    (*countOfEachTargetCount)[TargetIndex(index)] = count;
}

std::int32_t LevelProfile::GetTargetCount(int index) const {
    return (*countOfEachTargetCount)[TargetIndex(index)];
}

LevelProfile LevelProfile::GetClone() const {
    LevelProfile clone = *this;
    clone.levelID = -1;
    return clone;
}

} // namespace Zelk
