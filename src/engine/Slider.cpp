/*
 * Turns a pointer position into a share of the rectangle, the share into a value, and the value
 * into anchors for the fill and handle. DragTo, SetNormalizedValue and SetValue form a chain
 * ending in SetValueWithoutNotify, which assigns value_. Direction matters only at the two ends,
 * in DragTo and UpdateVisuals.
 */
#include "engine/Slider.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::Constrain(float v) const {
    // The limits may be given in reverse order, so they are sorted before clamping.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the constrained result, not the argument: with wholeNumbers and a value of 3,
    // setting 3.2 rounds back to 3 and raises nothing.
    if (value_ != before)
        onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue)
        return 0;
    // Reversed limits work too, as both differences change sign: from 10 to 0, a value of 7 gives
    // -3 / -10 = 0.3.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // The fill spans from the start edge to the value; the handle stands at the value.
    const float from = reverse ? 1 - t : 0;
    const float to = reverse ? 1 : t;
    // At t = 0.3 a reversed slider fills 0.7 to 1 with its handle at 0.7.
    const float at = reverse ? 1 - t : t;
    if (RectTransform* fill = fillRect.get()) {
        if (vertical) {
            fill->anchorMin = {0, from};
            fill->anchorMax = {1, to};
        } else {
            fill->anchorMin = {from, 0};
            fill->anchorMax = {to, 1};
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        if (vertical) {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        } else {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        }
    }
}

void Slider::DragTo(Vector2 screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    const std::optional<Vector2> local = rt ? rt->ScreenToLocalPoint(screen) : std::nullopt;
    if (!local)
        return;
    const Rect r = rt->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // A rectangle without extent along the axis counts as 0, which a reversed slider turns into 1.
    float t = vertical ? (r.height > 0 ? (local->y - r.y) / r.height : 0)
                       : (r.width > 0 ? (local->x - r.x) / r.width : 0);
    t = Clamp01(t);
    SetNormalizedValue(reverse ? 1 - t : t);
}

} // namespace Engine
