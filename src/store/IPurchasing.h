#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// The phone stores' in-app purchase service as the store uses it: register consumable products under
// their per-store names, start, read a product's localized price, check that it can be bought, start a
// purchase, and finish one that was processed. The game ships our own local test store
// (LocalPurchasing); a phone build puts the platform's service behind these classes. Every callback
// arrives on the game thread.

enum class ProductType { Consumable };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the store answers for a purchase it was handed: Complete lets the service finish the transaction;
// Pending keeps it open until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);

// The two phone stores a product is registered with.
inline constexpr const char* kAppleAppStore = "AppleAppStore";
inline constexpr const char* kGooglePlay = "GooglePlay";

struct ProductDefinition {
    std::string id; // the game's own name of the product
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeSpecificIds; // store name -> the product's name there
};

struct ProductMetadata {
    std::string localizedPriceString; // "$0.99", as the player's store writes it
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // The purchase being handed to ProcessPurchase: unique per purchase, also when it is reported again.
    std::string transactionID;
};

// What the service hands the store when it is ready.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    // Null for a product the service does not know.
    virtual const Product* FindProduct(std::string_view id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Store-specific extensions (restoring purchases and the like); the game uses none.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The products to register, built before the service starts.
struct ConfigurationBuilder {
    std::vector<ProductDefinition> products;

    void AddProduct(std::string id, ProductType type, std::map<std::string, std::string> storeIds) {
        products.push_back({std::move(id), type, std::move(storeIds)});
    }
};

class IPurchasingService {
public:
    virtual ~IPurchasingService() = default;
    // Starts the service; it answers through the listener, which must outlive it.
    virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) = 0;
};

} // namespace Zelk
