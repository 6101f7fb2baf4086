/*
 * Lays out the booster bar for the current level. Awake records the children's places and which
 * limitations each button serves, OnEnable shows the matching buttons, and CloseUp moves them
 * together, again after each screen resize while the bar is visible.
 */
#include "boosters/BoosterList.h"

#include "boosters/BoosterButton.h"
#include "core/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "ui/UIAssistant.h"

namespace Zelk {

void BoosterList::Awake() {
    limitationPairs.clear();
    places_.clear();
    // Must run before CloseUp overwrites anchoredPosition, or shifted positions would pass for the
    // authored ones.
    for (Engine::Transform* child : transform().children())
        if (const auto* rect = child->gameObject().GetComponent<Engine::RectTransform>())
            places_.push_back(rect->anchoredPosition);
    for (Engine::Transform* child : transform().children())
        if (const BoosterButton* button = child->gameObject().GetComponent<BoosterButton>())
            for (const Limitation limitation : button->limitationMask)
                limitationPairs.emplace_back(limitation, &child->gameObject());
    // A turned screen lays the buttons out as drawn for it, gap and all.
    resizeToken_ = UIAssistant::onScreenResize.AddListener([this] {
        if (gameObject().activeInHierarchy())
            CloseUp();
    });
}

void BoosterList::OnDestroy() {
    // The listener holds a bare this pointer, so it must not outlive the component.
    UIAssistant::onScreenResize.RemoveListener(resizeToken_);
}

void BoosterList::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level)
        return;
    // Hiding all first means a button with no matching pair stays hidden; one listing several
    // limitations has a pair for each.
    for (Engine::Transform* child : transform().children())
        child->gameObject().SetActive(false);
    for (const auto& [limitation, child] : limitationPairs)
        if (limitation == level->limitation && child)
            child->SetActive(true);
    CloseUp();
}

Engine::Vector2 BoosterList::Place(std::size_t i) const {
    std::size_t k = 0;
    for (Engine::Transform* child : transform().children())
        if (const auto* rect = child->gameObject().GetComponent<Engine::RectTransform>()) {
            // Hidden children count too, matching how places_ was filled, so k and i index the
            // same child.
            if (k == i)
                return rect->hasLandscape() ? rect->Drawn().anchoredPosition : places_[i];
            ++k;
        }
    return {};
}

void BoosterList::CloseUp() {
    std::vector<Engine::RectTransform*> shown;
    for (Engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rect = child->gameObject().GetComponent<Engine::RectTransform>())
                shown.push_back(rect);
    // With nothing shown, shown.size() - 1 below would wrap round to a huge index.
    if (shown.empty() || places_.size() < shown.size())
        return;
    // Half the unused length centres the group: with places at x = -150, -50, 50, 150 and two
    // buttons shown, the shift is (150 - -50) / 2 = 100, which puts them at -50 and 50.
    const Engine::Vector2 shift = (Place(places_.size() - 1) - Place(shown.size() - 1)) * 0.5f;
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->anchoredPosition = Place(i) + shift;
}

} // namespace Zelk
