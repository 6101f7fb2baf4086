/*
 * Plays a phone store on the game's side: it keeps the registered products that its own list
 * offers, holds one purchase at a time open for an answer, and hands a confirmed one to the
 * listener. Initialize has to come first, since it sets the listener that the answers are reported
 * through. InitiatePurchase fills asking_ and opens the dialog if its template exists; Confirm,
 * Cancel or Decline then empties asking_, closes the dialog and reports. A confirmed purchase
 * stays in pending_ until the listener answers Complete or ConfirmPendingPurchase is called with
 * its transaction ID.
 */
#include "store/LocalPurchasing.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Text.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <random>
#include <spdlog/spdlog.h>

namespace Zelk {

// Without a default case, a compiler with switch warnings on can point out a newly added reason; a
// value outside the enum ends at "Unknown".
std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        // Leaves the switch to share the final return with values outside the enum.
        break;
    }
    return "Unknown";
}

LocalPurchasing::LocalPurchasing(std::vector<TestStoreProduct> offered) : offered_(std::move(offered)) {
    // Two 32-bit draws fill the 64-bit number. The first is widened before the shift, because
    // shifting a 32-bit value by 32 is undefined.
    std::random_device system;
    nonce_ = (std::uint64_t{system()} << 32) | system();
}

LocalPurchasing::~LocalPurchasing() = default;

// Answers the listener before it returns. A second call rebuilds the product list, which
// invalidates pointers that FindProduct gave out earlier, but leaves an open question and
// unfinished purchases as they are.
void LocalPurchasing::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    products_.clear();
    for (const ProductDefinition& definition : builder.products) {
        const auto offered = std::find_if(offered_.begin(), offered_.end(),
                                          [&](const TestStoreProduct& p) { return p.id == definition.id; });
        // A phone store knows only the products set up with it; so does the test store.
        if (offered == offered_.end())
            continue;
        Product product;
        product.definition = definition;
        product.metadata.localizedPriceString = offered->price;
        product.metadata.localizedTitle = offered->title.empty() ? definition.id : offered->title;
        product.availableToPurchase = offered->available;
        products_.push_back(std::move(product));
    }
    // Also reached when products were registered but none is in the offered list. The listener
    // stays set, so a later InitiatePurchase is still answered, with ProductUnavailable.
    if (products_.empty()) {
        listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    listener.OnInitialized(*this, *this);
}

// Matches the game's own id exactly. The pointer leads into products_ and holds until the next
// Initialize.
const Product* LocalPurchasing::FindProduct(std::string_view id) const {
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [id](const Product& p) { return p.definition.id == id; });
    return it == products_.end() ? nullptr : &*it;
}

void LocalPurchasing::InitiatePurchase(const Product& product) {
    if (!listener_)
        return;
    // Availability is read from the store's own entry, not from the product passed in, which may
    // be an old copy.
    const Product* known = FindProduct(product.definition.id);
    if (!known || !known->availableToPurchase) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // A second request fails without disturbing the first, whose dialog and product stay as they
    // were.
    if (asking_) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Set before the page is looked for, so that Confirm, Cancel and Decline work with or without
    // a dialog.
    asking_ = *known;
    Engine::World& world = Engine::World::Current();
    const Engine::Content* content = world.content();
    const Engine::Prefab* prefab = content ? content->FindPrefab(kDialog) : nullptr;
    if (!prefab) {
        // Without its page the test store still waits for an answer (tests give it directly).
        spdlog::debug("LocalPurchasing: no template '{}'", kDialog);
        return;
    }
    Engine::GameObject* page = prefab->Instantiate(world);
    dialog_ = Engine::Ref<Engine::GameObject>(page);
    if (auto* view = page->GetComponentInChildren<LocalPurchasePage>(true))
        // The page may outlive the test store (a world torn down): its buttons then do nothing.
        view->Show(
            *known,
            [this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock())
                    Confirm();
            },
            [this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock())
                    Cancel();
            },
            [this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock())
                    Decline();
            });
}

void LocalPurchasing::Confirm() {
    if (!asking_ || !listener_)
        return;
    // The product is copied and asking_ emptied before the game hears of it: the listener can then
    // start another purchase from inside its callback, and a second press finds nothing left to
    // answer.
    Product product = *asking_;
    asking_.reset();
    CloseDialog();
    // Unique across runs too (the game keeps every transaction it has granted): the clock may be fixed
    // (zelk-lab --now, tests) and the count starts again each run, so each test store also draws a
    // number of its own from the system, never from the game's random numbers.
    const Engine::World& world = Engine::World::Current();
    // The number from the system is padded to 16 hex digits: if it were 255, the third confirmed
    // purchase would end in "-00000000000000ff-3".
    product.transactionID = fmt::format("local-{}-{:016x}-{}", world.clock().ToBinary(world.clock().UtcNow()),
                                        nonce_, ++transactions_);
    // Kept after the purchase is finished too, so that ReportAgain can repeat it under the same
    // transaction ID.
    lastConfirmed_ = product;
    Deliver(product);
}

void LocalPurchasing::Cancel() {
    if (!asking_ || !listener_)
        return;
    // As in Confirm, the question is closed before the report. No transaction ID is made, and
    // pending_ and lastConfirmed_ stay untouched.
    const Product product = *asking_;
    asking_.reset();
    CloseDialog();
    listener_->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
}

void LocalPurchasing::Decline() {
    if (!asking_ || !listener_)
        return;
    const Product product = *asking_;
    asking_.reset();
    CloseDialog();
    listener_->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
}

// Repeats only the latest confirmed purchase; before the first one it does nothing.
void LocalPurchasing::ReportAgain() {
    if (lastConfirmed_ && listener_)
        Deliver(*lastConfirmed_);
}

void LocalPurchasing::Deliver(const Product& product) {
    const auto open = [&] {
        return std::find_if(pending_.begin(), pending_.end(),
                            [&](const Product& p) { return p.transactionID == product.transactionID; });
    };
    // Listed before the listener is called, so that it may confirm the purchase from inside
    // ProcessPurchase. A purchase reported again while still open is not listed twice.
    if (open() == pending_.end())
        pending_.push_back(product);
    if (listener_->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(product);
}

// Compares transactions rather than products, so two open purchases of the same product are
// finished separately. An ID that is not open changes nothing.
void LocalPurchasing::ConfirmPendingPurchase(const Product& product) {
    std::erase_if(pending_, [&](const Product& p) { return p.transactionID == product.transactionID; });
}

void LocalPurchasing::CloseDialog() {
    if (Engine::GameObject* page = dialog_.get())
        Engine::Destroy(page);
    dialog_ = nullptr;
}

void LocalPurchasePage::Show(const Product& product, std::function<void()> confirm,
                             std::function<void()> cancel, std::function<void()> fail) {
    if (Engine::Text* label = productLabel.get())
        label->text = fmt::format("test store · {}", product.metadata.localizedTitle);
    if (Engine::Text* label = priceLabel.get())
        label->text = product.metadata.localizedPriceString;
    const auto bind = [](const Engine::Ref<Engine::Button>& ref, std::function<void()> action) {
        if (Engine::Button* button = ref.get()) {
            // Old listeners go first, so that showing the page again leaves one action per button
            // instead of answering twice.
            button->RemoveAllListeners();
            button->AddListener(std::move(action));
        }
    };
    bind(confirmButton, std::move(confirm));
    bind(cancelButton, std::move(cancel));
    bind(failButton, std::move(fail));
}

} // namespace Zelk
