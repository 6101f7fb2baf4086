/*
 * Turns the JSON text of the store's content into a StoreConfig, or into a list of problems and no
 * value. Parse() reads the items, then the products, then the test store, whose entries are
 * compared with the product identifiers gathered before. The helpers record problems in one shared
 * JsonChecker and carry on with empty or partial values, so a single run reports as many mistakes
 * as it can. Those partial values never get out, because the result is filled only when the
 * checker holds no errors.
 */
#include "store/StoreConfig.h"

#include "core/JsonChecker.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <unordered_set>

namespace Zelk {

using nlohmann::json;

namespace {

// A text field every entry needs; empty when it is missing or not a text.
std::string Required(JsonChecker& check, const json& entry, const std::string& at, const char* field) {
    const std::string name = JsonChecker::Join(at, field);
    // Has to come before entry[field]: on a const json, operator[] with a key that is absent is
    // undefined behaviour.
    if (!entry.contains(field)) {
        check.Error(name, "missing");
        return {};
    }
    std::string value = check.String(entry[field], name).value_or("");
    // The is_string() test keeps this message to texts that really are empty; a value of another
    // type is left to check.String().
    if (entry[field].is_string() && value.empty())
        check.Error(name, "expected a text that is not empty");
    return value;
}

// Reads a list of objects with `read(entry, at)` for each.
template <class Read> void EachEntry(JsonChecker& check, const json& root, const char* field, Read read) {
    // A missing list is an error, while an empty one passes and `read` is simply not called.
    if (!root.contains(field)) {
        check.Error(field, "missing; the store needs the list");
        return;
    }
    const json& list = root[field];
    if (!check.IsArray(list, field))
        return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = JsonChecker::Index(field, i);
        // `read` can rely on getting an object. An entry that is none is skipped, and the ones
        // after it are still read.
        if (check.IsObject(list[i], at))
            read(list[i], at);
    }
}

// What a product gives: {"seed": 200, ...}, each an item identifier with a count of 1 or more.
std::vector<std::pair<std::string, std::int32_t>> Goods(JsonChecker& check, const json& entry,
                                                        const std::string& at) {
    const std::string name = JsonChecker::Join(at, "goods");
    std::vector<std::pair<std::string, std::int32_t>> goods;
    if (!entry.contains("goods")) {
        check.Error(name, "missing; what a purchase of the product gives, as {\"seed\": 200}");
        return goods;
    }
    const json& list = entry["goods"];
    if (!check.IsObject(list, name))
        return goods;
    if (list.empty())
        check.Error(name, "expected at least one item; a purchase must give something");
    for (const auto& [id, count] : list.items()) {
        const std::string field = JsonChecker::Join(name, id);
        // There is no `continue` here, so a wrong count under the same identifier is reported in
        // the same run.
        if (!IsItemIdentifier(id))
            check.Error(field,
                        fmt::format("\"{}\" is not an item identifier (not empty, no ';' or ':')", id));
        // The type test must come first: get() throws on a text and would cut 2.5 down to 2. The
        // range is tested in 64 bits, so 3000000000 is refused instead of wrapping in the cast
        // below. An unsigned number too large for 64 signed bits turns negative in get() and fails
        // the lower limit.
        if (!count.is_number_integer() || count.get<std::int64_t>() < 1 ||
            count.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            check.Error(field,
                        fmt::format("expected a whole number from 1 to 2147483647, got {}", count.dump()));
            continue;
        }
        goods.emplace_back(id, static_cast<std::int32_t>(count.get<std::int64_t>()));
    }
    return goods;
}

} // namespace

bool IsItemIdentifier(std::string_view id) {
    return !id.empty() && id.find(';') == std::string_view::npos && id.find(':') == std::string_view::npos;
}

// The pointer leads into `items`: it holds only until that list changes or the config goes away.
// Null when no item has exactly this identifier.
const ItemInfo* StoreConfig::FindItem(std::string_view id) const {
    const auto it = std::find_if(items.begin(), items.end(), [id](const ItemInfo& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

StoreConfigResult StoreConfig::Parse(std::string_view text, const std::string& file) {
    JsonChecker check(file);
    StoreConfigResult result;
    const std::optional<json> root = check.ParseText(text);
    if (root && check.IsObject(*root, "(file)")) {
        check.OnlyFields(*root, "", {"comment", "items", "iaps", "testStore"});
        StoreConfig c;
        // The identifiers seen so far: a repeat is found in one look, however long the lists grow.
        std::unordered_set<std::string> itemIds;
        // Filled while "iaps" is read and used again for the test store, so it has to outlive both
        // readers.
        std::unordered_set<std::string> iapIds;
        EachEntry(check, *root, "items", [&](const json& e, const std::string& at) {
            check.OnlyFields(e, at, {"id", "name"});
            // The values follow the order of ItemInfo's members. Both are texts, so swapping them
            // would still compile.
            ItemInfo item{Required(check, e, at, "name"), Required(check, e, at, "id")};
            if (!item.id.empty() && !IsItemIdentifier(item.id))
                check.Error(
                    JsonChecker::Join(at, "id"),
                    fmt::format("\"{}\" holds ';' or ':', which the stored inventory cannot", item.id));
            // insert() gives false in `second` for a repeat: of two items "seed", the later one is
            // reported. An empty identifier was already reported by Required().
            if (!item.id.empty() && !itemIds.insert(item.id).second)
                check.Error(JsonChecker::Join(at, "id"),
                            fmt::format("the item \"{}\" is listed before", item.id));
            c.items.push_back(std::move(item));
        });
        EachEntry(check, *root, "iaps", [&](const json& e, const std::string& at) {
            check.OnlyFields(e, at, {"id", "sku", "goods"});
            IAP iap{Required(check, e, at, "id"), Required(check, e, at, "sku"), Goods(check, e, at)};
            if (!iap.id.empty() && !iapIds.insert(iap.id).second)
                check.Error(JsonChecker::Join(at, "id"),
                            fmt::format("the product \"{}\" is listed before", iap.id));
            c.iaps.push_back(std::move(iap));
        });
        // The section may be left out, which leaves the list empty; once present, it must have
        // "products".
        if (root->contains("testStore")) {
            const json& test = (*root)["testStore"];
            if (check.IsObject(test, "testStore")) {
                check.OnlyFields(test, "testStore", {"products"});
                EachEntry(check, test, "products", [&](const json& e, const std::string& where) {
                    // EachEntry() was given the inner object, so its path lacks the section's
                    // name.
                    const std::string at = "testStore." + where;
                    check.OnlyFields(e, at, {"id", "title", "price", "available"});
                    TestStoreProduct p;
                    p.id = Required(check, e, at, "id");
                    p.price = Required(check, e, at, "price");
                    if (e.contains("title"))
                        p.title = check.String(e["title"], JsonChecker::Join(at, "title")).value_or("");
                    if (e.contains("available"))
                        p.available =
                            check.Bool(e["available"], JsonChecker::Join(at, "available")).value_or(true);
                    // Works only because "iaps" was read above. A product with a bad sku or bad
                    // goods still counts as known, so its mistake is not reported a second time
                    // here.
                    if (!p.id.empty() && !iapIds.contains(p.id))
                        check.Error(JsonChecker::Join(at, "id"),
                                    fmt::format("\"{}\" is not a product of iaps", p.id));
                    c.testStore.push_back(std::move(p));
                });
            }
        }
        // All or nothing: one error anywhere leaves `value` empty.
        if (!check.HasErrors())
            result.value = std::move(c);
    }
    result.errors = check.TakeErrors();
    return result;
}

} // namespace Zelk
