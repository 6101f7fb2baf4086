#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelk {

// One entry of the item catalogue.
struct ItemInfo {
    std::string name; // display name, plain text
    std::string id;   // the inventory's identifier

    std::string localization_name() const { return "item_" + id + "_name"; }
    std::string localization_description() const { return "item_" + id + "_description"; }
};

// One product sold for money, with what a completed purchase of it gives: the goods follow from the
// product alone, so a purchase is granted whenever the service hands it in (after a restart too).
struct IAP {
    std::string id;  // the game's name of the product, also with the purchase service
    std::string sku; // the product's name in the phone stores
    // Item identifier -> count, in the file's order; never empty in a store that was read.
    std::vector<std::pair<std::string, std::int32_t>> goods;
};

// What the local test store sells: a product of the catalogue with the price text it shows.
struct TestStoreProduct {
    std::string id;
    std::string title;
    std::string price; // the localized price text, as a phone store would give it
    bool available = true;
};

struct StoreConfigResult;

// The store's content (data/config/store.json, see docs/content-format.md): the item catalogue, the
// products sold for money and what the local test store offers of them.
struct StoreConfig {
    std::vector<ItemInfo> items;
    std::vector<IAP> iaps;
    std::vector<TestStoreProduct> testStore;

    const ItemInfo* FindItem(std::string_view id) const;

    // Every problem is a line "FILE: FIELD: what was expected". The game's content set reads the file.
    static StoreConfigResult Parse(std::string_view text, const std::string& file);
};

struct StoreConfigResult {
    std::optional<StoreConfig> value;
    std::vector<std::string> errors;
};

// An item identifier as the stored inventory can hold it: not empty, without ';' or ':'.
bool IsItemIdentifier(std::string_view id);

} // namespace Zelk
