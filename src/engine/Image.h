#pragma once

#include "engine/Graphic.h"

#include <string>

namespace Engine {

// A picture filling its rectangle. Filled images show only fillAmount of it, which is how bars are drawn.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite; // empty draws a plain rectangle in `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0: from the left (horizontal) / bottom (vertical) / top (radial); 1: the other end
    float fillAmount = 1; // 0 … 1, used by Filled
    bool preserveAspect = false;
};

} // namespace Engine
