/*
 * Sells goods for seeds and for money, and connects the game to a purchase service. Awake() loads
 * the catalogue and makes sure a service exists, Start() registers the products with it, and
 * OnInitialized() stores the handles that PurchaseIAP() needs. Both ways of buying end in Grant(),
 * which changes the profile and writes it to the device. A money purchase spans two calls:
 * PurchaseIAP() remembers the goods in iap_reward, and ProcessPurchase() grants them when the
 * service reports back. A ledger of transaction ids keeps a purchase reported twice from being
 * granted twice.
 */
#include "store/ZelkStoreAssistant.h"

#include "audio/AudioAssistant.h"
#include "engine/Content.h"
#include "engine/DebugPanel.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "store/ItemCounter.h"
#include "store/LocalPurchasing.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace Zelk {

// Plain pointers that own nothing: OnInitialized() sets both and OnDestroy() clears both.
thread_local IStoreController* ZelkStoreAssistant::store_controller = nullptr;
thread_local IExtensionProvider* ZelkStoreAssistant::store_extension_provider = nullptr;

namespace {

UserProfile* Profile() {
    ProfileAssistant* service = ProfileAssistant::main;
    return service ? service->local_profile.get() : nullptr;
}

// Splits at ';' and drops empty parts, so "a;;b;" gives a and b, and an empty text gives an empty
// list. When no ';' is left, min() turns npos into the text's length, which ends the loop.
std::vector<std::string> SplitLedger(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Clamps to the 32-bit range: 2147483647 + 1, summed in 64 bits by the caller, stays at
// 2147483647.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void ZelkStoreAssistant::Awake() {
    std::vector<TestStoreProduct> offered;
    if (const Engine::Content* content = world().content()) {
        try {
            const StoreConfig& config = StoreConfig::Load(content->folder());
            items = config.items;
            iaps = config.iaps;
            offered = config.testStore;
        } catch (const std::exception& e) {
            // The content check refuses such a file; the store then sells nothing for money.
            spdlog::error("the store's content cannot be read:\n{}", e.what());
        }
    }
    // A service that was set beforehand is kept. Otherwise the local one is made, with no products
    // if the content could not be read.
    if (!purchasing)
        purchasing = std::make_unique<LocalPurchasing>(std::move(offered));
    // The panel may keep this entry longer than the store lives, so the Ref is tested before use.
    // The seeds come through an ordinary purchase at price 0.
    Engine::DebugPanel::AddDelegate("Add some seeds", [self = Engine::Ref<ZelkStoreAssistant>(this)] {
        if (self)
            self->Purchase(0, "seed", 100);
    });
}

// Depends on Awake() for both the product list and the service. With the handles already set, the
// service is not initialized a second time.
void ZelkStoreAssistant::Start() {
    if (IsInitialized())
        return;
    ConfigurationBuilder builder;
    // Products go by the game's own id, and the same sku is given for both phone stores.
    for (const IAP& iap : iaps)
        builder.AddProduct(iap.id, ProductType::Consumable,
                           {{kAppleAppStore, iap.sku}, {kGooglePlay, iap.sku}});
    purchasing->Initialize(*this, builder);
}

void ZelkStoreAssistant::OnDestroy() {
    // The handles belong to the service this store owns.
    store_controller = nullptr;
    store_extension_provider = nullptr;
}

// The pointer leads into `items`, so it must not be kept across a change of that list; an unknown
// id gives null.
const ItemInfo* ZelkStoreAssistant::GetItemByID(const std::string& id) const {
    const auto it = std::find_if(items.begin(), items.end(), [&](const ItemInfo& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

const IAP* ZelkStoreAssistant::GetIAPByID(const std::string& id) const {
    const auto it = std::find_if(iaps.begin(), iaps.end(), [&](const IAP& i) { return i.id == id; });
    return it == iaps.end() ? nullptr : &*it;
}

bool ZelkStoreAssistant::IsInitialized() const {
    return store_controller != nullptr && store_extension_provider != nullptr;
}

// Gives two keys per item, so three items yield six.
std::vector<std::string> ZelkStoreAssistant::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const ItemInfo& item : items) {
        keys.push_back(item.localization_description());
        keys.push_back(item.localization_name());
    }
    return keys;
}

// The empty transaction marks a purchase for seeds, which leaves the ledger untouched.
bool ZelkStoreAssistant::Purchase(std::int32_t seedsCount, const std::string& goodId,
                                  std::int32_t goodCount) {
    return Grant(seedsCount, goodId, goodCount, {});
}

// Returns false before changing anything when there is no profile or the seeds fall short; in the
// second case the store page opens.
bool ZelkStoreAssistant::Grant(std::int32_t seedsCount, const std::string& goodId, std::int32_t goodCount,
                               const std::string& transaction) {
    UserProfile* profile = Profile();
    if (!profile)
        return false;
    // A grant at no cost goes through even when a damaged profile counts seeds below zero.
    if (seedsCount > 0 && profile->GetItemCount("seed") < seedsCount) {
        if (UIAssistant::main)
            UIAssistant::main->ShowPage("Store");
        return false;
    }
    // The price is taken before the goods are added, and the second line reads the count again.
    // This matters when the goods are seeds: with 100 seeds, a price of 20 and 50 seeds bought,
    // the count goes to 80 and then to 130.
    profile->SetItemCount("seed", Saturated(std::int64_t{profile->GetItemCount("seed")} - seedsCount));
    profile->SetItemCount(goodId, Saturated(std::int64_t{profile->GetItemCount(goodId)} + goodCount));
    Engine::KeyValueStore& store = world().store();
    if (!transaction.empty()) {
        std::vector<std::string> ledger = SplitLedger(store.GetString(kLedgerKey));
        ledger.push_back(transaction);
        // Drops the oldest entries from the front, as new ones are added at the back. The size
        // test also keeps the iterator arithmetic within the list.
        if (ledger.size() > kLedgerSize)
            ledger.erase(ledger.begin(), ledger.end() - static_cast<std::ptrdiff_t>(kLedgerSize));
        store.SetString(kLedgerKey, fmt::format("{}", fmt::join(ledger, ";")));
    }
    // Written and committed at once, together with the ledger: a purchase is on the device whole or not
    // at all, whenever the game is stopped.
    UserProfileUtils::WriteProfileOnDevice(*profile);
    // Comes after both counts have changed, so the counters do not show a half-finished purchase.
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    return true;
}

std::vector<std::string> ZelkStoreAssistant::Ledger() const {
    return SplitLedger(world().store().GetString(kLedgerKey));
}

void ZelkStoreAssistant::PurchaseIAP(const std::string& id, const std::string& goodId,
                                     std::int32_t goodCount) {
    if (!GetIAPByID(id))
        return;
    // One purchase is asked for at a time; a new one replaces what was asked for before.
    iap_reward = IAPReward{id, goodId, goodCount};
    // The request is recorded before the service is called, so ProcessPurchase() finds it even if
    // the service answers from within InitiatePurchase().
    if (!IsInitialized()) {
        spdlog::info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const Product* product = store_controller->FindProduct(id);
    if (!product || !product->availableToPurchase) {
        spdlog::info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    spdlog::info("Purchasing product asychronously:'{}'", product->definition.id);
    store_controller->InitiatePurchase(*product);
}

void ZelkStoreAssistant::OnInitialized(IStoreController& controller, IExtensionProvider& extensions) {
    store_controller = &controller;
    store_extension_provider = &extensions;
    spdlog::info("the purchase service is initialized");
    // Price texts are known from this point on. A product the service does not find gets no entry,
    // and the counters are refreshed once the prices are in.
    for (const IAP& iap : iaps)
        if (const Product* product = controller.FindProduct(iap.id))
            marketItemPrices[iap.id] = product->metadata.localizedPriceString;
    ItemCounter::RefreshAll();
}

// The handles stay unset, so IsInitialized() remains false and PurchaseIAP() stops before it would
// use them.
void ZelkStoreAssistant::OnInitializeFailed(InitializationFailureReason reason) {
    spdlog::error("the purchase service failed to initialize: {}", ToString(reason));
}

// Complete tells the service that the transaction is settled, Pending that it should be handed in
// again.
PurchaseProcessingResult ZelkStoreAssistant::ProcessPurchase(const Product& product) {
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    const std::vector<std::string> ledger = Ledger();
    // Tested before the open request: if an old transaction came in again while the same product
    // was being bought anew, it would otherwise use up the new request. An empty id cannot be
    // recognized and skips this test.
    if (!transaction.empty() && std::find(ledger.begin(), ledger.end(), transaction) != ledger.end()) {
        spdlog::info("the purchase '{}' of '{}' was granted before; nothing more is granted", transaction,
                     id);
        return PurchaseProcessingResult::Complete;
    }
    if (!iap_reward || iap_reward->productId != id) {
        spdlog::warn("a purchase of '{}' completed that was not asked for; nothing is granted", id);
        return PurchaseProcessingResult::Complete;
    }
    // Without a profile to put the goods in, the transaction stays open for the service to hand in again.
    if (!Grant(0, iap_reward->goodId, iap_reward->goodCount, transaction))
        return PurchaseProcessingResult::Pending;
    // Cleared after a successful grant, so one request yields goods once; on Pending it is kept
    // for the next attempt.
    iap_reward.reset();
    return PurchaseProcessingResult::Complete;
}

// Nothing has to be taken back, since goods for money are handed out in ProcessPurchase() and not
// when the purchase is started.
void ZelkStoreAssistant::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    spdlog::info("Purchase failed: {} {}", product.definition.id, ToString(reason));
}

} // namespace Zelk
