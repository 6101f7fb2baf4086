#include "store/ZelkStorePurchaser.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "progression/ProfileAssistant.h"
#include "store/ItemCounter.h"
#include "store/ZelkStoreAssistant.h"
#include "ui/UIAssistant.h"

namespace Zelk {

namespace {

std::int32_t Seeds() {
    const ProfileAssistant* service = ProfileAssistant::main;
    const UserProfile* profile = service ? service->local_profile.get() : nullptr;
    return profile ? profile->GetItemCount("seed") : 0;
}

// Joins `refresh` for a component that redraws while its object is shown.
template <class T> int Join(T* self) {
    return ItemCounter::refresh.AddListener([ref = Engine::Ref<T>(self)] {
        if (ref && ref->gameObject().activeInHierarchy())
            ref->Refresh();
    });
}

} // namespace

void ZelkStorePurchaser::Start() {
    if (Engine::Button* button = purchaseButton.get())
        button->AddListener([self = Engine::Ref<ZelkStorePurchaser>(this)] {
            if (self && ZelkStoreAssistant::main)
                ZelkStoreAssistant::main->Purchase(self->seedsCount, self->goodId, self->goodCount);
        });
    refreshToken_ = Join(this);
    joined_ = true;
}

void ZelkStorePurchaser::OnEnable() {
    Refresh();
}

void ZelkStorePurchaser::OnDestroy() {
    if (joined_)
        ItemCounter::refresh.RemoveListener(refreshToken_);
}

void ZelkStorePurchaser::Refresh() {
    if (Engine::Text* label = price.get())
        label->text = std::to_string(seedsCount);
    if (Engine::Button* button = purchaseButton.get()) {
        const bool onStore = UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Store";
        button->gameObject().SetActive(Seeds() >= seedsCount || !onStore);
    }
}

void ZelkStorePurchaserIAP::Start() {
    if (Engine::Button* button = purchaseButton.get())
        button->AddListener([self = Engine::Ref<ZelkStorePurchaserIAP>(this)] {
            if (self && ZelkStoreAssistant::main)
                ZelkStoreAssistant::main->PurchaseIAP(self->sku, self->goodId, self->goodCount);
        });
    // Prices come when the service is ready, which may be while the offer is on the screen.
    refreshToken_ = Join(this);
    joined_ = true;
}

void ZelkStorePurchaserIAP::OnEnable() {
    Refresh();
}

void ZelkStorePurchaserIAP::OnDestroy() {
    if (joined_)
        ItemCounter::refresh.RemoveListener(refreshToken_);
}

void ZelkStorePurchaserIAP::Refresh() {
    Engine::Text* label = price.get();
    if (!label)
        return;
    label->text = "N/A";
    if (const ZelkStoreAssistant* store = ZelkStoreAssistant::main)
        if (const auto known = store->marketItemPrices.find(sku); known != store->marketItemPrices.end())
            label->text = known->second;
}

} // namespace Zelk
