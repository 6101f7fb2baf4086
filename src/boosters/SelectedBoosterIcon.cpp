/*
 * Shows the icon paired with the selected booster's name, looking the name up afresh on every
 * enable; when no entry of the two lists matches, the sprite stays as it was.
 */
#include "boosters/SelectedBoosterIcon.h"

#include "engine/Image.h"
#include "ui/DinaLabel.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void SelectedBoosterIcon::Awake() {
    image = GetComponent<Engine::Image>();
}

void SelectedBoosterIcon::OnEnable() {
    const auto word = DinaLabel::words().find("BoosterSelectedName");
    const std::string name = word != DinaLabel::words().end() ? word->second() : std::string();
    spdlog::debug("Refresh {}", name);
    if (!image)
        return;
    for (std::size_t i = 0; i < names.size() && i < icons.size(); ++i)
        if (names[i] == name) {
            image->sprite = icons[i];
            return;
        }
}

} // namespace Zelk
