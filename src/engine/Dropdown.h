#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Selectable.h"
#include "engine/Text.h"

#include <string>
#include <vector>

namespace Engine {

// A choice among options. A click opens the list below the control, one row per option as tall as the
// control itself; a click on a row picks it and closes the list, a press anywhere else only closes it.
// The draw list draws the open rows above the rest of the control's canvas.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText; // shows the chosen option
    Event<int> onValueChanged;
    // How the open rows look.
    std::string itemSprite;
    Color itemColor = Color::white();
    Color itemTextColor{0, 0, 0, 1};
    int itemFontSize = 40;

    int value() const { return value_; }
    // Clamps to the options, updates the caption and raises onValueChanged on a change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return expanded_; }
    // The open row under a screen point, −1 for none (or when closed).
    int RowAt(Vector2 screen) const;
    // The open rows' corners on the screen (lower left, upper left, upper right, lower right).
    std::array<Vector2, 4> RowScreenCorners(int row) const;
    // Row placement in canvas units, for the draw list.
    RectTransform::Placement RowPlacement(int row) const;

protected:
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnPointerUp(Vector2 screen, bool over) override;

private:
    int value_ = 0;
    bool expanded_ = false;
};

} // namespace Engine
