#include "board/FieldBackground.h"

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "ui/UIAssistant.h"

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
    const float w = static_cast<float>(world().input().screenWidth());
    const float h = static_cast<float>(world().input().screenHeight());
    const float screenAspect = h > 0 ? w / h : 1.0f;
    // The offsets reach past the parent's edges only when the rectangle spans its parent.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    if (aspect > screenAspect) {
        r->SetOffsetMin({-kExtension, 0});
        r->SetOffsetMax({kExtension, 0});
    } else {
        r->SetOffsetMin({0, -kExtension});
        r->SetOffsetMax({0, kExtension});
    }
}

} // namespace Zelk
