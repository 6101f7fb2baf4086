/*
 * Shows or hides an object's direct children by comparing the player's count of one item with a
 * set value, again on start, on enabling and on each refresh event it shares with the item
 * counters.
 */
#include "store/ItemMask.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "progression/ProfileAssistant.h"
#include "store/ItemCounter.h"

namespace Zelk {

bool ItemMask::Holds(Comparison mustBe, std::int32_t count, std::int32_t value) {
    switch (mustBe) {
    case Comparison::Less:
        return count < value;
    case Comparison::Greater:
        return count > value;
    case Comparison::Equal:
        return count == value;
    case Comparison::EqualLess:
        return count <= value;
    case Comparison::EqualGreater:
        return count >= value;
    }
    return false; // any other value hides
}

void ItemMask::Awake() {
    refreshToken_ = ItemCounter::refresh.AddListener([self = Engine::Ref<ItemMask>(this)] {
        if (self && self->gameObject().activeInHierarchy())
            self->Refresh();
    });
}

void ItemMask::Start() {
    Refresh();
}

void ItemMask::OnEnable() {
    Refresh();
}

void ItemMask::OnDestroy() {
    ItemCounter::refresh.RemoveListener(refreshToken_);
}

void ItemMask::Refresh() {
    const ProfileAssistant* service = ProfileAssistant::main;
    const UserProfile* profile = service ? service->local_profile.get() : nullptr;
    // Without a profile the count is 0, so the default rule, Less than 1, shows the children; a
    // count of 1 hides them.
    const bool show = Holds(mustBe, profile ? profile->GetItemCount(itemID) : 0, value);
    Engine::Transform& t = gameObject().transform();
    // Only the children are switched: the mask's own object must stay active, or the listener
    // would skip later refreshes.
    for (int i = 0; i < t.childCount(); ++i)
        t.GetChild(i)->gameObject().SetActive(show);
}

} // namespace Zelk
