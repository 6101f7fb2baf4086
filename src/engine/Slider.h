#pragma once

#include "engine/Event.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Selectable.h"

namespace Engine {

// A value between minValue and maxValue, set by pressing and dragging along the slider's rectangle, and
// shown by stretching fillRect (and moving handleRect) to the value's share. Non-interactable sliders are
// display bars.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for wholeNumbers), updates the visuals and raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Re-applies the value to fillRect and handleRect (after changing them or the range).
    void UpdateVisuals();

protected:
    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(Vector2 screen) override { DragTo(screen); }
    void OnDrag(Vector2 screen) override { DragTo(screen); }

private:
    void DragTo(Vector2 screen);
    float Constrain(float v) const;
    float value_ = 0;
};

} // namespace Engine
