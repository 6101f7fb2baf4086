#include "boosters/BoosterButton.h"

#include "board/ContentAssistant.h"
#include "boosters/BoosterShake.h"
#include "core/Utils.h"
#include "engine/Button.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "store/ItemMask.h"
#include "ui/UIAssistant.h"

#include <spdlog/spdlog.h>

namespace Zelk {

thread_local std::string BoosterButton::boosterSelectedId;

namespace {

UserProfile* Profile() {
    ProfileAssistant* service = ProfileAssistant::main;
    return service ? service->local_profile.get() : nullptr;
}

void ShowPage(const std::string& name) {
    if (UIAssistant::main)
        UIAssistant::main->ShowPage(name);
}

} // namespace

void BoosterButton::ResetAll() {
    boosterSelectedId.clear();
}

std::int32_t BoosterButton::ItemCount(std::string_view id) {
    const UserProfile* profile = Profile();
    return profile ? profile->GetItemCount(id) : 0;
}

bool BoosterButton::SpendItem(std::string_view id) {
    UserProfile* profile = Profile();
    // A count below zero (a damaged profile) owns nothing either.
    if (!profile || profile->GetItemCount(id) <= 0)
        return false;
    profile->SetItemCount(id, profile->GetItemCount(id) - 1);
    ItemCounter::RefreshAll();
    ProfileAssistant::main->SaveUserInventory();
    return true;
}

void BoosterButton::CountItem(Engine::GameObject& object, const std::string& id) {
    for (ItemCounter* counter : object.GetComponentsInChildren<ItemCounter>(true)) {
        counter->itemID = id;
        counter->Refresh();
    }
    // Inactive masks too: the bars and pop-ups are made hidden, and a mask left without its item would
    // show the "none left" side for ever.
    for (ItemMask* mask : object.GetComponentsInChildren<ItemMask>(true)) {
        mask->itemID = id;
        mask->Refresh();
    }
}

Engine::Routine BoosterButton::WaitForIdleBoard(float delay) {
    // Named, not built in the awaited call (see the routine rules in docs/engine.md).
    const std::function<bool()> idle = [] {
        return SessionAssistant::main && SessionAssistant::main->CanIWait();
    };
    co_await Utils::WaitFor(idle, delay);
}

bool BoosterButton::SendMessage(Engine::GameObject& object, std::string_view operation) {
    if (operation == "BoosterActivate")
        if (BoosterShake* shake = object.GetComponent<BoosterShake>()) {
            shake->BoosterActivate();
            return true;
        }
    return false;
}

void BoosterButton::Awake() {
    if (!button)
        button = GetComponent<Engine::Button>();
    CountItem(gameObject(), boosterItemId);
    if (button) {
        const Engine::Ref<BoosterButton> self = this;
        button->AddListener([self] {
            if (BoosterButton* b = self.get())
                b->OnClick();
        });
    }
}

void BoosterButton::OnClick() {
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->CanIWait())
        return;
    if (ItemCount(boosterItemId) <= 0) {
        boosterSelectedId = boosterItemId;
        ShowPage("Store");
        return;
    }
    if (type == BoosterButtonType::Message) {
        if (!SendMessage(gameObject(), value))
            spdlog::debug("booster button {}: nothing answers '{}'", gameObject().name, value);
        return;
    }
    boosterSelectedId = boosterItemId;
    ShowPage("Booster");
    // A dropped page change (the interface still moving) would leave the logic object with no page change
    // to end it, and the board without touch control.
    if (!UIAssistant::main || UIAssistant::main->GetCurrentPage() != "Booster")
        return;
    if (ContentAssistant* catalogue = ContentAssistant::main)
        catalogue->GetItem(logic_content, Engine::Vector3(0, 0, 0));
}

} // namespace Zelk
