#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "store/IPurchasing.h"
#include "store/StoreConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Zelk {

// Our own local test store behind the purchase service's interface. It knows the products of the test
// store's list that the game registers, with their price texts; a purchase opens the dialog page
// "LocalPurchase", where the tester confirms it, cancels it or lets the payment fail. A confirmed
// purchase gets a transaction of its own and stays open until the game answers Complete, as a phone
// store's does.
class LocalPurchasing : public IPurchasingService, public IStoreController, public IExtensionProvider {
public:
    explicit LocalPurchasing(std::vector<TestStoreProduct> offered);
    ~LocalPurchasing() override;

    void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) override;
    const Product* FindProduct(std::string_view id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // The answers of the dialog (also for tests and zelk-lab, which press its buttons).
    void Confirm();
    void Cancel();
    void Decline();
    // Hands the last confirmed purchase to the game once more, as a phone store does when it did not
    // hear the answer or after a restart.
    void ReportAgain();

    const std::vector<Product>& products() const { return products_; }
    // The product of the open dialog; none while no purchase is asked for.
    const std::optional<Product>& asking() const { return asking_; }
    // Purchases handed to the game and not yet finished.
    const std::vector<Product>& pending() const { return pending_; }

    static constexpr const char* kDialog = "LocalPurchase";

private:
    void CloseDialog();
    void Deliver(const Product& product);

    std::vector<TestStoreProduct> offered_;
    IStoreListener* listener_ = nullptr;
    std::vector<Product> products_;
    std::optional<Product> asking_;
    std::optional<Product> lastConfirmed_;
    std::vector<Product> pending_;
    Engine::Ref<Engine::GameObject> dialog_;
    int transactions_ = 0;
    std::uint64_t nonce_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The dialog page of the local test store: names the product and its price and has the three answers.
class LocalPurchasePage : public Engine::Component {
public:
    Engine::Ref<Engine::Text> productLabel;
    Engine::Ref<Engine::Text> priceLabel;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Button> failButton;

    void Show(const Product& product, std::function<void()> confirm, std::function<void()> cancel,
              std::function<void()> fail);
};

} // namespace Zelk
