#pragma once

#include "engine/Service.h"
#include "store/IPurchasing.h"
#include "store/StoreConfig.h"
#include "ui/INeedLocalization.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelk {

// The store: the item catalogue and the products sold for money (config/store.json), their prices from
// the purchase service, purchases for seeds, and the goods of completed purchases for money.
//
// A grant and the profile's save are one commit of the device store: a purchase is either on the device
// with its goods or not at all. A purchase for money grants only what was asked for that very product,
// once per transaction: the transactions granted are kept in the device store under kLedgerKey, so a
// purchase the service reports again (also after a restart) grants nothing.
class ZelkStoreAssistant : public Engine::Service<ZelkStoreAssistant>,
                           public IStoreListener,
                           public INeedLocalization {
public:
    // The goods of the purchase for money that was asked for last.
    struct IAPReward {
        std::string productId;
        std::string goodId;
        std::int32_t goodCount = 0;
    };

    std::vector<ItemInfo> items;
    std::vector<IAP> iaps;
    // Product id -> its price text, as the service gave it when it became ready.
    std::map<std::string, std::string> marketItemPrices;
    // What to grant when the purchase asked for completes; none while nothing is asked for.
    std::optional<IAPReward> iap_reward;
    // Set when the service is ready; both null until then.
    static thread_local IStoreController* store_controller;
    static thread_local IExtensionProvider* store_extension_provider;
    // The purchase service: our local test store unless a platform put its own here before the store
    // started. Owned here, so it lives as long as the listener it talks to.
    std::unique_ptr<IPurchasingService> purchasing;

    static constexpr const char* kLedgerKey = "Store_transactions";
    // The ledger keeps this many of the latest transactions.
    static constexpr std::size_t kLedgerSize = 200;

    const ItemInfo* GetItemByID(const std::string& id) const;
    const IAP* GetIAPByID(const std::string& id) const;

    // Buys `goodCount` of `goodId` for `seedsCount` seeds; without enough seeds shows the page "Store".
    // True when it bought.
    bool Purchase(std::int32_t seedsCount, const std::string& goodId, std::int32_t goodCount);
    void PurchaseIAP(const std::string& id, const std::string& goodId, std::int32_t goodCount);
    bool IsInitialized() const;
    // The name and description phrases of every catalogue item (zelk-lab check reads the catalogue's file
    // for the same keys, see StoreCheck).
    std::vector<std::string> RequriedLocalizationKeys() const override;

    void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

    // The transactions already granted, oldest first.
    std::vector<std::string> Ledger() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Seeds off, goods on, the transaction (if any) into the ledger, and the profile written: one commit.
    bool Grant(std::int32_t seedsCount, const std::string& goodId, std::int32_t goodCount,
               const std::string& transaction);
};

} // namespace Zelk
