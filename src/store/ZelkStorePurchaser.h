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

// An offer for seeds: its button buys `goodCount` of `goodId` for `seedsCount` seeds. On the page "Store"
// an offer the player cannot afford hides its button; elsewhere the button stays, and pressing it without
// enough seeds opens the store.
class ZelkStorePurchaser : public Engine::Component {
public:
    Engine::Ref<Engine::Text> price;
    Engine::Ref<Engine::Button> purchaseButton;
    std::int32_t seedsCount = 0;
    std::string goodId;
    std::int32_t goodCount = 1;

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
    bool joined_ = false;
};

// An offer for money: its button asks the store to buy the product `sku` (an `id` of the store's
// products) for `goodCount` of `goodId`. The price label shows the service's price, "N/A" until known.
class ZelkStorePurchaserIAP : public Engine::Component {
public:
    Engine::Ref<Engine::Text> price;
    Engine::Ref<Engine::Button> purchaseButton;
    std::string sku;
    std::string goodId;
    std::int32_t goodCount = 1;

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
    bool joined_ = false;
};

} // namespace Zelk
