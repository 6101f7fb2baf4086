#include "board/FieldBackground.h"

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "ui/UIAssistant.h"

#include <algorithm>

namespace Zelk {

thread_local std::string FieldBackground::background;

void FieldBackground::Awake() {
    image = GetComponent<Engine::Image>();
    resizeListener_ = UIAssistant::onScreenResize.AddListener([this] { LoadBackground(); });
}

void FieldBackground::OnEnable() {
    LoadBackground();
}

void FieldBackground::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
}

void FieldBackground::LoadBackground() {
    Engine::Image* picture = image.get();
    if (!picture)
        return;
    if (!background.empty())
        picture->sprite = background;
    auto* r = GetComponent<Engine::RectTransform>();
    if (!r)
        return;
    // The offsets reach past the parent's edges only when the rectangle spans its parent.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    // Wide enough (or tall enough) that the picture, kept at its proportions, covers the whole screen: a
    // wide picture on a tall phone, or a tall board's level, never shows the screen's bare edges.
    const Engine::Vector2 screen = r->parentRect().size();
    const float screenAspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    if (aspect > screenAspect) {
        const float reach = std::max(0.0f, (screen.y * aspect - screen.x) / 2) + kMargin;
        r->SetOffsetMin({-reach, 0});
        r->SetOffsetMax({reach, 0});
    } else {
        const float reach = std::max(0.0f, (screen.x / aspect - screen.y) / 2) + kMargin;
        r->SetOffsetMin({0, -reach});
        r->SetOffsetMax({0, reach});
    }
}

} // namespace Zelk
