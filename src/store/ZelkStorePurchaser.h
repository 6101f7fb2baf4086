#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Zelk {

// What both kinds of offer share: the price label, the button that buys, the goods it brings, and a redraw
// whenever the item counters refresh while the offer is shown.
class StoreOffer : public Engine::Component {
public:
    Engine::Ref<Engine::Text> price;
    Engine::Ref<Engine::Button> purchaseButton;
    std::string goodId;
    std::int32_t goodCount = 1;

    virtual void Refresh() = 0;

protected:
    // What the button does.
    virtual void Buy() = 0;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
    bool joined_ = false;
};

// An offer for seeds: its button buys `goodCount` of `goodId` for `seedsCount` seeds. On the page "Store"
// an offer the player cannot afford keeps its price on a grey button, and a tap on it brings up the
// store's card of how many seeds are short, with the seed packs; elsewhere the button stays as it is, and
// pressing it without enough seeds opens the store.
class ZelkStorePurchaser : public StoreOffer {
public:
    std::int32_t seedsCount = 0;

    void Refresh() override;
    // On the store without the seeds for it.
    bool Greyed() const;

protected:
    void Buy() override;

private:
    std::string ownSprite_; // the button's own picture, put back once the offer is affordable
};

// An offer for money: its button asks the store to buy the product `sku` (an `id` of the store's
// products) for `goodCount` of `goodId`. The price label shows the service's price, "N/A" until known.
// Prices come when the service is ready, which may be while the offer is on the screen.
class ZelkStorePurchaserIAP : public StoreOffer {
public:
    std::string sku;

    void Refresh() override;

protected:
    void Buy() override;
};

} // namespace Zelk
