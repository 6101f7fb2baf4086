#include "store/ZelkStoreAssistant.h"

#include "audio/AudioAssistant.h"
#include "engine/Content.h"
#include "engine/DebugPanel.h"
#include "engine/KeyValueStore.h"
#include "engine/TextFill.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "store/ItemCounter.h"
#include "store/LocalPurchasing.h"
#include "store/SpinWheel.h"
#include "store/StoreMessages.h"
#include "ui/LocalizationAssistant.h"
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

// What a purchase gave, as a player reads it: "3 × Extra moves", "200 seeds and 2 lives".
std::string GoodsText(const std::vector<std::pair<std::string, std::int32_t>>& goods) {
    std::string text;
    for (std::size_t i = 0; i < goods.size(); ++i) {
        if (i > 0)
            text += i + 1 == goods.size() ? LocalizationAssistant::Phrase("spinreward_and") : ", ";
        text += SpinWheel::DescribeItem(goods[i].first, goods[i].second);
    }
    return text;
}

// Tells the store page's player (nothing when the store is not shown).
void Say(const std::string& key, const std::string& goods = {}) {
    if (StoreMessages* messages = StoreMessages::Shown())
        messages->Say(Engine::ReplaceAll(LocalizationAssistant::Phrase(key), "{goods}", goods));
}

} // namespace

void ZelkStoreAssistant::Awake() {
    std::vector<TestStoreProduct> offered;
    // The store's content comes with the content (the game's content set read it, and refuses to start
    // without it).
    if (const StoreConfig* config = world().content() ? world().content()->Table<StoreConfig>() : nullptr) {
        items = config->items;
        iaps = config->iaps;
        offered = config->testStore;
    }
    if (!purchasing)
        purchasing = std::make_unique<LocalPurchasing>(std::move(offered));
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

bool ZelkStoreAssistant::Purchase(std::int32_t seedsCount, const std::string& goodId,
                                  std::int32_t goodCount) {
    if (!Grant(seedsCount, {{goodId, goodCount}}, {}))
        return false;
    Say("store_bought", GoodsText({{goodId, goodCount}}));
    return true;
}

bool ZelkStoreAssistant::Grant(std::int32_t seedsCount,
                               const std::vector<std::pair<std::string, std::int32_t>>& goods,
                               const std::string& transaction, bool* stored) {
    UserProfile* profile = Profile();
    if (!profile)
        return false;
    // A grant at no cost goes through even when a damaged profile counts seeds below zero.
    if (seedsCount > 0 && profile->GetItemCount("seed") < seedsCount) {
        if (UIAssistant::main)
            UIAssistant::main->ShowPage("Store");
        return false;
    }
    profile->SetItemCount("seed", Saturated(std::int64_t{profile->GetItemCount("seed")} - seedsCount));
    for (const auto& [goodId, goodCount] : goods)
        profile->SetItemCount(goodId, Saturated(std::int64_t{profile->GetItemCount(goodId)} + goodCount));
    Engine::KeyValueStore& store = world().store();
    if (!transaction.empty()) {
        std::string ledger = store.GetString(kLedgerKey);
        if (!ledger.empty())
            ledger += ';';
        ledger += transaction;
        store.SetString(kLedgerKey, ledger);
    }
    // Written and committed at once, together with the ledger: a purchase is on the device whole or not
    // at all, whenever the game is stopped. A failed commit stays pending in the store with all of it.
    const bool saved = UserProfileUtils::WriteProfileOnDevice(*profile);
    if (stored)
        *stored = saved;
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
    if (!IsInitialized()) {
        spdlog::info("BuyProductID FAIL. Not initialized.");
        Say("store_unavailable");
        return;
    }
    const Product* product = store_controller->FindProduct(id);
    if (!product || !product->availableToPurchase) {
        spdlog::info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        Say("store_unavailable");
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

PurchaseProcessingResult ZelkStoreAssistant::ProcessPurchase(const Product& product) {
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    const auto waiting = std::find_if(unsaved_.begin(), unsaved_.end(),
                                      [&](const Product& p) { return p.transactionID == transaction; });
    if (!transaction.empty() && waiting != unsaved_.end()) {
        // Granted this session, not yet on the device: finished only once it is.
        if (!RetrySave())
            return PurchaseProcessingResult::Pending;
        return PurchaseProcessingResult::Complete;
    }
    const std::vector<std::string> ledger = Ledger();
    if (!transaction.empty() && std::find(ledger.begin(), ledger.end(), transaction) != ledger.end()) {
        spdlog::info("the purchase '{}' of '{}' was granted before; nothing more is granted", transaction,
                     id);
        return PurchaseProcessingResult::Complete;
    }
    const IAP* iap = GetIAPByID(id);
    if (!iap || iap->goods.empty()) {
        // Paid for, but nothing to give for it in this version of the game: left open, so the service
        // can hand it in again (or the store refund it) instead of the payment being taken for nothing.
        spdlog::error("a purchase '{}' of '{}' completed, a product this store does not sell; it is left "
                      "open",
                      transaction, id);
        return PurchaseProcessingResult::Pending;
    }
    if (iap_reward && iap_reward->productId != id)
        spdlog::info("a purchase of '{}' completed while '{}' was asked for; it gives its own goods", id,
                     iap_reward->productId);
    else if (!iap_reward)
        spdlog::info("a purchase of '{}' completed with no request pending (handed in again by the "
                     "service); it gives its goods",
                     id);
    // Without a profile to put the goods in, the transaction stays open for the service to hand in again.
    bool stored = false;
    if (!Grant(0, iap->goods, transaction, &stored))
        return PurchaseProcessingResult::Pending;
    Say("store_paid", GoodsText(iap->goods));
    if (iap_reward && iap_reward->productId == id)
        iap_reward.reset();
    if (!stored) {
        spdlog::error("the goods of the purchase '{}' of '{}' could not be stored yet; the purchase stays "
                      "open until they are",
                      transaction, id);
        unsaved_.push_back(product);
        lastRetry_ = world().time().unscaledTime;
        return PurchaseProcessingResult::Pending;
    }
    return PurchaseProcessingResult::Complete;
}

void ZelkStoreAssistant::Update() {
    // Once a second of real time, while a grant waits for the device.
    if (unsaved_.empty() || world().time().unscaledTime - lastRetry_ < 1.0)
        return;
    RetrySave();
}

bool ZelkStoreAssistant::RetrySave() {
    lastRetry_ = world().time().unscaledTime;
    // The failed commit is still pending in the store, ledger and all: saving it again is enough. A page
    // shown meanwhile may have saved it already; then there is nothing left to save and this succeeds.
    if (!world().store().Save())
        return false;
    std::vector<Product> confirmed;
    confirmed.swap(unsaved_);
    for (const Product& product : confirmed) {
        spdlog::info("the goods of the purchase '{}' of '{}' are stored; the purchase is finished",
                     product.transactionID, product.definition.id);
        if (store_controller)
            store_controller->ConfirmPendingPurchase(product);
    }
    return true;
}

void ZelkStoreAssistant::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    spdlog::info("Purchase failed: {} {}", product.definition.id, ToString(reason));
    // Whatever failed, nothing was taken: the player hears which it was.
    Say(reason == PurchaseFailureReason::UserCancelled     ? "store_cancelled"
        : reason == PurchaseFailureReason::PaymentDeclined ? "store_declined"
                                                           : "store_failed");
}

} // namespace Zelk
