/*
 * Keeps a start-up booster's toggle, its two pictures and the shared bag in step, and turns the
 * bag into workers. A click either flips the toggle or, with no item left, opens the store with
 * this booster selected. Generate later reads the bag and creates one worker for each identifier
 * it knows.
 */
#include "boosters/SUBoosterButton.h"

#include "board/ContentAssistant.h"
#include "boosters/BoosterButton.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "ui/UIAssistant.h"

#include <algorithm>

namespace Zelk {

thread_local std::vector<std::string> SUBoosterButton::bag;

std::string SUBoosterButton::WorkerContent(const std::string& boosterItemId) {
    if (boosterItemId == "bombs")
        return "SUBoosterBombs";
    if (boosterItemId == "rainbow")
        return "SUBoosterRainbow";
    if (boosterItemId == "ladybird")
        return "SUBoosterLadybird";
    return {};
}

void SUBoosterButton::Generate(Engine::GameObject* parent) {
    ContentAssistant* catalogue = ContentAssistant::main;
    if (!catalogue)
        return;
    // A copy: each worker takes its entry out of the bag as it is created.
    const std::vector<std::string> equipped = bag;
    for (const std::string& id : equipped) {
        const std::string content = WorkerContent(id);
        if (content.empty())
            continue;
        if (Engine::GameObject* worker = catalogue->GetItem(content))
            if (parent)
                worker->transform().SetParent(&parent->transform(), false);
    }
}

void SUBoosterButton::SetEquiped(bool value) {
    if (value == _equiped)
        return;
    // The flag changes before the pictures and the bag, and equal values have already returned, so
    // the bag is touched only on a real change.
    _equiped = value;
    if (selected)
        selected->SetActive(value);
    if (unselected)
        unselected->SetActive(!value);
    // Looking the identifier up first keeps it in the bag at most once, even if it is there
    // already when the toggle turns on.
    const auto at = std::find(bag.begin(), bag.end(), boosterItemId);
    if (value && at == bag.end())
        bag.push_back(boosterItemId);
    else if (!value && at != bag.end())
        bag.erase(at);
}

void SUBoosterButton::OnClick() {
    if (BoosterButton::ItemCount(boosterItemId) <= 0) {
        BoosterButton::boosterSelectedId = boosterItemId;
        if (UIAssistant::main)
            UIAssistant::main->ShowPage("Store");
        return;
    }
    SetEquiped(!_equiped);
}

void SUBoosterButton::Awake() {
    if (!button)
        button = GetComponent<Engine::Button>();
    BoosterButton::CountItem(gameObject(), boosterItemId);
    if (button) {
        const Engine::Ref<SUBoosterButton> self = this;
        button->AddListener([self] {
            if (SUBoosterButton* b = self.get())
                b->OnClick();
        });
    }
    // The flag starts as true so that this call passes the equality test, sets both pictures and
    // takes the identifier out of the bag.
    SetEquiped(false);
}

void SUBoosterButton::OnEnable() {
    // The bag may have changed while the toggle was disabled, for instance by a worker taking its
    // entry, so the toggle follows the bag here.
    SetEquiped(std::find(bag.begin(), bag.end(), boosterItemId) != bag.end());
}

} // namespace Zelk
