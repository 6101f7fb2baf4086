/*
 * Compares the chosen level with the unlock level each time the object is enabled, and sets the
 * icon, the button and the two state pictures to match. While locked both state pictures are
 * hidden; otherwise the toggle beside it decides which one shows.
 */
#include "boosters/SUBoosterLocker.h"

#include "boosters/SUBoosterButton.h"
#include "core/LevelProfile.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Transform.h"

#include <algorithm>

namespace Zelk {

namespace {

Engine::GameObject* Child(const Engine::Transform& t, const char* name) {
    Engine::Transform* child = t.Find(name);
    return child ? &child->gameObject() : nullptr;
}

} // namespace

void SUBoosterLocker::Awake() {
    if (Engine::GameObject* o = Child(transform(), "Icon"))
        icon = o->GetComponent<Engine::Image>();
    // Taken before the OnEnable call below, which may put the locked picture on the icon; later it
    // would be lost.
    if (icon)
        unlockedIcon = icon->sprite;
    button = GetComponent<Engine::Button>();
    sub = GetComponent<SUBoosterButton>();
    selected = Child(transform(), "Selected");
    unselected = Child(transform(), "Unselected");
    OnEnable();
}

void SUBoosterLocker::OnEnable() {
    if (!icon)
        return;
    // The level the player is about to start; with none chosen nothing is unlocked.
    const std::int32_t level = LevelProfile::main ? LevelProfile::main->level : 0;
    // With unlockFrom at 5, level 4 is locked and level 5 is open.
    const bool locked = level < unlockFrom;
    icon->sprite = locked ? lockedIcon : unlockedIcon;
    const auto& bag = SUBoosterButton::bag;
    if (locked && sub && std::find(bag.begin(), bag.end(), sub->boosterItemId) != bag.end())
        sub->OnClick();
    if (button)
        button->interactable = !locked;
    const bool equipped = sub && sub->equiped();
    if (selected)
        selected->SetActive(!locked && equipped);
    if (unselected)
        unselected->SetActive(!locked && !equipped);
}

} // namespace Zelk
