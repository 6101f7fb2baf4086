/*
 * Shows or hides the object's children by comparing the screen's width and height, both on
 * enabling and on each resize event.
 */
#include "ui/ScreenOrientationMask.h"

#include "engine/Input.h"
#include "ui/DisplayVisibility.h"
#include "ui/UIAssistant.h"

namespace Zelk {

void ScreenOrientationMask::Awake() {
    resizeToken_ = UIAssistant::onScreenResize.AddListener([this] { Refresh(); });
}

void ScreenOrientationMask::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeToken_);
}

void ScreenOrientationMask::OnEnable() {
    Refresh();
}

void ScreenOrientationMask::Refresh() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    // A square screen counts as portrait: at 800 by 800 a Landscape mask hides its children.
    const bool portrait = width <= height;
    SetChildrenActive(gameObject(), (screenOrientation == ScreenOrientation::Portrait) == portrait);
}

} // namespace Zelk
