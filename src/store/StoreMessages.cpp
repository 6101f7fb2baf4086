/*
 * Switches a line of text and a card on the store page on and off. Say() and SeedsShort() fill a
 * label and show its object. The line goes when Update() sees that until_ is reached; the card has
 * no timer and stays until CloseCard(), which the button, Say() and OnEnable() call.
 */
#include "store/StoreMessages.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextFill.h"
#include "engine/World.h"
#include "ui/LocalizationAssistant.h"

#include <fmt/format.h>

namespace Zelk {

StoreMessages* StoreMessages::Shown() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<StoreMessages>() : nullptr;
}

void StoreMessages::Start() {
    // The listener holds a Ref instead of a bare `this`, so a click after the component is gone
    // does nothing.
    if (Engine::Button* button = closeButton.get())
        button->AddListener([self = Engine::Ref<StoreMessages>(this)] {
            if (self)
                self->CloseCard();
        });
}

void StoreMessages::OnEnable() {
    // The page opened anew says nothing of an earlier visit.
    if (Engine::GameObject* o = line.get())
        o->SetActive(false);
    CloseCard();
    until_ = 0;
}

void StoreMessages::Update() {
    // 0 means that no line is waiting to be taken down.
    if (until_ > 0 && world().time().unscaledTime >= until_) {
        until_ = 0;
        if (Engine::GameObject* o = line.get())
            o->SetActive(false);
    }
}

void StoreMessages::Say(const std::string& text) {
    lastSaid_ = text;
    CloseCard();
    if (Engine::Text* label = lineText.get())
        label->text = text;
    if (Engine::GameObject* o = line.get())
        o->SetActive(true);
    // A new text restarts the time: with 3 seconds, one said at 10 ends at 13, and another at 12
    // moves the end to 15.
    until_ = world().time().unscaledTime + seconds;
}

void StoreMessages::SeedsShort(std::int32_t missing) {
    const std::string text = Engine::ReplaceAll(LocalizationAssistant::Phrase("store_seedsshort_text"), "{n}",
                                                fmt::format("{}", missing));
    lastSaid_ = text;
    if (Engine::Text* label = cardText.get())
        label->text = text;
    if (Engine::GameObject* o = card.get())
        o->SetActive(true);
}

void StoreMessages::CloseCard() {
    if (Engine::GameObject* o = card.get())
        o->SetActive(false);
}

std::vector<std::string> StoreMessages::RequriedLocalizationKeys() const {
    return {"store_bought", "store_paid",        "store_cancelled",      "store_declined",
            "store_failed", "store_unavailable", "store_seedsshort_text"};
}

bool StoreMessages::cardShown() const {
    const Engine::GameObject* o = card.get();
    return o && o->activeSelf();
}

} // namespace Zelk
