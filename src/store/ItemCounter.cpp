/*
 * Keeps a text label in step with the player's count of one item, reading the profile afresh on
 * enabling and on each shared refresh event.
 */
#include "store/ItemCounter.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"

namespace Zelk {

thread_local Engine::Event<> ItemCounter::refresh;

void ItemCounter::Awake() {
    label = gameObject().GetComponent<Engine::Text>();
    refreshToken_ = refresh.AddListener([self = Engine::Ref<ItemCounter>(this)] {
        // Inactive counters skip the event; OnEnable redraws them, so a change missed while hidden
        // still shows up.
        if (self && self->gameObject().activeInHierarchy())
            self->Refresh();
    });
}

void ItemCounter::OnEnable() {
    Refresh();
}

void ItemCounter::OnDestroy() {
    refresh.RemoveListener(refreshToken_);
}

void ItemCounter::Refresh() {
    Engine::Text* text = label.get();
    if (!text)
        return;
    const ProfileAssistant* service = ProfileAssistant::main;
    const UserProfile* profile = service ? service->local_profile.get() : nullptr;
    text->text = std::to_string(profile ? profile->GetItemCount(itemID) : 0);
}

} // namespace Zelk
