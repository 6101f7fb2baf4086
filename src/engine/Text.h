#pragma once

#include "engine/Graphic.h"

#include <string>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label in its rectangle. The backend lays it out; the engine keeps only what to show.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the backend's default face
    int fontSize = 40; // canvas units (world units / 100 outside a canvas)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

} // namespace Engine
