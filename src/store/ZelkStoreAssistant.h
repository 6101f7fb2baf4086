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
// with its goods or not at all. A completed purchase for money gives its product's goods (the product's
// `goods` in config/store.json), whenever the service hands it in: with no request pending (after a crash
// or a restart) or for another product than the one asked for last. Each transaction is granted once:
// every transaction granted is kept in the device store under kLedgerKey, so a purchase the service
// reports again grants nothing. A grant that could not be stored (a full disk, a store the game may not
// write) is not finished: the service is told Pending, the store tries the save again every second, and
// confirms the purchase once its goods are on the device.
class ZelkStoreAssistant : public Engine::Service<ZelkStoreAssistant>,
                           public IStoreListener,
                           public INeedLocalization {
public:
    // The purchase for money that was asked for last (the offer's goods are what its button promised;
    // what is granted is the product's goods).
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

    // Every transaction ever granted, joined by ';'. It is never cut: an id is a few dozen bytes, so even
    // thousands of purchases keep it small, and any bound would let the oldest be granted again.
    static constexpr const char* kLedgerKey = "Store_transactions";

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
    // Purchases granted whose goods are not on the device yet (answered Pending).
    const std::vector<Product>& unsaved() const { return unsaved_; }

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The save of a grant that failed, tried again: on success the purchases waiting on it are confirmed.
    bool RetrySave();

    // Seeds off, goods on, the transaction (if any) into the ledger, and the profile written: one commit.
    // False when nothing was granted (no profile, not enough seeds); `stored` says whether the commit
    // reached the device.
    bool Grant(std::int32_t seedsCount, const std::vector<std::pair<std::string, std::int32_t>>& goods,
               const std::string& transaction, bool* stored = nullptr);

    std::vector<Product> unsaved_;
    double lastRetry_ = 0;
};

} // namespace Zelk
