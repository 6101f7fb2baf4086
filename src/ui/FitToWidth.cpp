#include "ui/FitToWidth.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "ui/UIAssistant.h"

#include <algorithm>

namespace Zelk {

void FitToWidth::Awake() {
    if (const auto* rect = GetComponent<Engine::RectTransform>())
        authoredSizeX_ = rect->sizeDelta.x;
    resizeToken_ = UIAssistant::onScreenResize.AddListener([this] { Refresh(); });
}

void FitToWidth::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeToken_);
}

void FitToWidth::OnEnable() {
    Refresh();
}

// The canvas can change its size in a frame that tells nobody (a window dragged wider); a look per frame
// at one number is all it costs.
void FitToWidth::Update() {
    if (const auto* rect = GetComponent<Engine::RectTransform>();
        rect && rect->parentRect().width != fittedTo_)
        Refresh();
}

void FitToWidth::Refresh() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect || width <= 0)
        return;
    const float parent = rect->parentRect().width;
    if (parent <= 0)
        return;
    fittedTo_ = parent;
    const float s = std::min(1.0f, parent / width);
    transform().localScale = Engine::Vector3(s, s, 1);
    const float span = parent * (rect->anchorMax.x - rect->anchorMin.x);
    if (span > 0)
        rect->sizeDelta.x =
            (span + (rect->hasLandscape() ? rect->Drawn().sizeDelta.x : authoredSizeX_)) / s - span;
}

} // namespace Zelk
