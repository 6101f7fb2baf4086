/*
 * Pairs each child button with the limitations in its mask on creation, then uses those pairs on
 * enabling to show the buttons that suit the current level.
 */
#include "boosters/BoosterList.h"

#include "boosters/BoosterButton.h"
#include "core/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Zelk {

void BoosterList::Awake() {
    limitationPairs.clear();
    for (Engine::Transform* child : transform().children())
        if (const BoosterButton* button = child->gameObject().GetComponent<BoosterButton>())
            for (const Limitation limitation : button->limitationMask)
                limitationPairs.emplace_back(limitation, &child->gameObject());
}

void BoosterList::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level)
        return;
    // Hide first, then show: a button with two limitations has two pairs, and hiding on a mismatch
    // would let the second pair undo the first.
    for (Engine::Transform* child : transform().children())
        child->gameObject().SetActive(false);
    for (const auto& [limitation, child] : limitationPairs)
        if (limitation == level->limitation && child)
            child->SetActive(true);
}

} // namespace Zelk
