#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

#include <string>
#include <vector>

namespace Engine {

class Graphic;

// The root of an interface tree, laid over the whole screen. Canvas units are those of a 1080 × 1920
// reference screen, scaled to the real screen by "match width or height": the scale factor is
// 2^lerp(log2(width / 1080), log2(height / 1920), matchWidthOrHeight), and the canvas then measures
// screen size / scale factor units. With the default match of 0.5 a portrait phone and a landscape desktop
// window both keep the layout's proportions within a factor of √(aspect change) per axis.
//
// A canvas draws at its sortingLayerName and sortingOrder among the world's renderers, so a picture canvas
// on "Background" lies behind the board and a sprite on "UI" with a higher order flies over the interface.
// Within a canvas, elements draw in hierarchy order (parents before children, siblings in order). A canvas
// below another canvas is part of the outer one.
class Canvas : public Component {
public:
    std::string sortingLayerName = "UI";
    int sortingOrder = 0;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor() const;
    // The canvas's size in canvas units at the current screen size.
    Vector2 size() const;
    int sortingLayerRank() const;
    bool isRootCanvas() const;

    // Every graphic that shows (active, enabled) in draw order, with its placement.
    struct Element {
        Graphic* graphic;
        RectTransform::Placement placement;
    };
    void CollectGraphics(std::vector<Element>& out) const;
    RectTransform::Placement RootPlacement() const;

    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
};

} // namespace Engine
