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
    // A border drawn round every letter, in canvas units (0: none), so a label reads over any background.
    float outline = 0;
    Color outlineColor{0, 0, 0, 1};
};

} // namespace Engine
