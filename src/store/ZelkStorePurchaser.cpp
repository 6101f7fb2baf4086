#include "store/ZelkStorePurchaser.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "store/ItemCounter.h"
#include "store/StoreMessages.h"
#include "store/ZelkStoreAssistant.h"
#include "ui/UIAssistant.h"

namespace Zelk {

namespace {

std::int32_t Seeds() {
    const ProfileAssistant* service = ProfileAssistant::main;
    const UserProfile* profile = service ? service->local_profile.get() : nullptr;
    return profile ? profile->GetItemCount("seed") : 0;
}

} // namespace

void StoreOffer::Start() {
    if (Engine::Button* button = purchaseButton.get())
        button->AddListener([self = Engine::Ref<StoreOffer>(this)] {
            // Both Buy overrides use the store without testing it, so this check has to stay.
            if (self && ZelkStoreAssistant::main)
                self->Buy();
        });
    refreshToken_ = ItemCounter::refresh.AddListener([self = Engine::Ref<StoreOffer>(this)] {
        // A hidden offer skips the redraw, since OnEnable catches up when it is shown again.
        if (self && self->gameObject().activeInHierarchy())
            self->Refresh();
    });
    joined_ = true;
}

void StoreOffer::OnEnable() {
    Refresh();
}

void StoreOffer::OnDestroy() {
    // Without a Start there is no listener of this offer to remove.
    if (joined_)
        ItemCounter::refresh.RemoveListener(refreshToken_);
}

void ZelkStorePurchaser::Buy() {
    // A greyed offer on the store says how many seeds are short and offers the packs that bring them.
    if (Greyed())
        if (StoreMessages* messages = StoreMessages::Shown()) {
            messages->SeedsShort(seedsCount - Seeds());
            return;
        }
    ZelkStoreAssistant::main->Purchase(seedsCount, goodId, goodCount);
}

bool ZelkStorePurchaser::Greyed() const {
    const bool onStore = UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Store";
    return onStore && Seeds() < seedsCount;
}

void ZelkStorePurchaser::Refresh() {
    if (Engine::Text* label = price.get())
        label->text = std::to_string(seedsCount);
    if (Engine::Button* button = purchaseButton.get()) {
        // On the store an offer the player cannot afford stays with its price, greyed; a tap on it says
        // the seeds are short (Buy). Elsewhere a press without the seeds opens the store.
        const bool greyed = Greyed();
        if (Engine::Image* image = button->gameObject().GetComponent<Engine::Image>()) {
            if (ownSprite_.empty())
                ownSprite_ = image->sprite;
            image->sprite = greyed ? std::string("ButtonGrey") : ownSprite_;
        }
    }
}

void ZelkStorePurchaserIAP::Buy() {
    ZelkStoreAssistant::main->PurchaseIAP(sku, goodId, goodCount);
}

void ZelkStorePurchaserIAP::Refresh() {
    Engine::Text* label = price.get();
    if (!label)
        return;
    // Written first, so a missing store or an unknown sku both leave "N/A".
    label->text = "N/A";
    if (const ZelkStoreAssistant* store = ZelkStoreAssistant::main)
        if (const auto known = store->marketItemPrices.find(sku); known != store->marketItemPrices.end())
            label->text = known->second;
}

} // namespace Zelk
