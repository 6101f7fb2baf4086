#pragma once

#include "engine/Component.h"

namespace Zelk {

// Keeps a bar laid out for a canvas `width` units wide whole on a narrower one (a tall phone's canvas is
// narrower than the reference): below that width the bar shrinks evenly about its pivot, and a bar stretched
// across its parent is widened by as much before the shrink, so it still spans the parent edge to edge with
// everything on it where it was drawn. At that width or wider it is left as drawn.
class FitToWidth : public Engine::Component {
public:
    float width = 1080;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    float authoredSizeX_ = 0;
    float fittedTo_ = -1;
    int resizeToken_ = 0;
};

} // namespace Zelk
