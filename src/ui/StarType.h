#pragma once

#include "core/LevelProfile.h"

#include <cstdint>

namespace Zelk {

// The three stars of a level; a star of type t needs t + 1 stars earned.
enum class StarType : std::int32_t { First = 0, Second = 1, Third = 2 };

inline std::int32_t StarThreshold(const LevelProfile& level, StarType star) {
    switch (star) {
    case StarType::First:
        return level.firstStarScore;
    case StarType::Second:
        return level.secondStarScore;
    case StarType::Third:
        break;
    }
    return level.thirdStarScore;
}

} // namespace Zelk
