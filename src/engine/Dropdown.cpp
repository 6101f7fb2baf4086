/*
 * Keeps a drop-down's chosen index, caption and open state, and works out where its open rows lie.
 * A release over the control opens the list; EventSystem then asks RowAt for the row under the
 * pointer, hides the list and calls SetValue. Row geometry starts in RowPlacement, which hit
 * testing and screen corners share.
 */
#include "engine/Dropdown.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace Engine {

void Dropdown::SetValueWithoutNotify(int index) {
    const int last = static_cast<int>(options.size()) - 1;
    // No options gives 0, not −1; with three options, 7 becomes 2.
    value_ = last < 0 ? 0 : Clamp(index, 0, last);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    // Compared after clamping: at value 2 of three options, SetValue(9) stays at 2 and raises
    // nothing.
    const int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before)
        onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    expanded_ = false;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) {
        // The list is public and may have shrunk since value_ was clamped, so the index is checked
        // again.
        const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
        caption->text = valid ? options[static_cast<std::size_t>(value_)] : std::string();
    }
}

void Dropdown::Show() {
    if (IsInteractable() && !options.empty())
        expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerUp(Vector2, bool over) {
    if (over)
        Show();
}

RectTransform::Placement Dropdown::RowPlacement(int row) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return {};
    const Rect r = rt->rect();
    // Row 0 sits just below the control: with y −50 and height 100 it starts at −150, row 1 at
    // −250.
    return {Rect{r.x, r.y - static_cast<float>(row + 1) * r.height, r.width, r.height}, rt->LocalToCanvas()};
}

std::array<Vector2, 4> Dropdown::RowScreenCorners(int row) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas)
        return {};
    const RectTransform::Placement p = RowPlacement(row);
    const float s = canvas->scaleFactor();
    const Rect& r = p.rect;
    return {p.toCanvas.Apply({r.x, r.y}) * s, p.toCanvas.Apply({r.x, r.y + r.height}) * s,
            p.toCanvas.Apply({r.x + r.width, r.y + r.height}) * s,
            p.toCanvas.Apply({r.x + r.width, r.y}) * s};
}

int Dropdown::RowAt(Vector2 screen) const {
    if (!expanded_)
        return -1;
    const RectTransform* rt = GetComponent<RectTransform>();
    // The point is moved into the control's local space, where the row rectangles are.
    const std::optional<Vector2> local = rt ? rt->ScreenToLocalPoint(screen) : std::nullopt;
    if (!local)
        return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (RowPlacement(i).rect.Contains(*local))
            return i;
    return -1;
}

} // namespace Engine
