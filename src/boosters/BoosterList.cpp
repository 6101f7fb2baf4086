#include "boosters/BoosterList.h"

#include "boosters/BoosterButton.h"
#include "core/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace Zelk {

void BoosterList::Awake() {
    limitationPairs.clear();
    places_.clear();
    for (Engine::Transform* child : transform().children())
        if (const auto* rect = child->gameObject().GetComponent<Engine::RectTransform>())
            places_.push_back(rect->anchoredPosition.x);
    for (Engine::Transform* child : transform().children())
        if (const BoosterButton* button = child->gameObject().GetComponent<BoosterButton>())
            for (const Limitation limitation : button->limitationMask)
                limitationPairs.emplace_back(limitation, &child->gameObject());
}

void BoosterList::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level)
        return;
    for (Engine::Transform* child : transform().children())
        child->gameObject().SetActive(false);
    for (const auto& [limitation, child] : limitationPairs)
        if (limitation == level->limitation && child)
            child->SetActive(true);

    std::vector<Engine::RectTransform*> shown;
    for (Engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rect = child->gameObject().GetComponent<Engine::RectTransform>())
                shown.push_back(rect);
    if (shown.empty() || places_.size() < shown.size())
        return;
    const float shift = (places_.back() - places_[shown.size() - 1]) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->anchoredPosition.x = places_[i] + shift;
}

} // namespace Zelk
