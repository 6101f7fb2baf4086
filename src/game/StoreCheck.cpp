/*
 * Checks the store's catalogue from three sides in turn: the purchase components in the panels'
 * prefab trees, the phrase documents, and the wheel rewards in the tuning data. Each mismatch
 * becomes one line appended to the report's errors, and checking then goes on, so a single run can
 * list many problems. The helpers walk a prefab tree and read its loosely typed fields, which lets
 * the checks work on panel data without building the panels.
 */
#include "game/StoreCheck.h"

#include "core/GameData.h"
#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/Prefab.h"
#include "store/StoreConfig.h"
#include "ui/PhraseDocument.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <optional>

namespace Zelk {

namespace {

// Goes depth first, a node's own components before its children's, so errors come out in the order
// of the tree.
void EachComponent(const Engine::PrefabNode& node,
                   const std::function<void(const Engine::PrefabComponent&)>& visit) {
    for (const Engine::PrefabComponent& c : node.components)
        visit(c);
    for (const Engine::PrefabNode& child : node.children)
        EachComponent(child, visit);
}

// A missing field, one of another type and an empty string all come back as "", so callers cannot
// tell them apart and simply look that text up.
std::string TextField(const Engine::PrefabComponent& c, const char* field) {
    if (c.fields.is_object() && c.fields.contains(field) && c.fields[field].is_string())
        return c.fields[field].get<std::string>();
    return {};
}

} // namespace

void CheckStoreContent(const Engine::Content& content, const GameData* data, const StoreConfig& store,
                       const PhraseBook& phrases, const std::vector<const Engine::Prefab*>& panels,
                       const std::filesystem::path& dataDir, ContentReport& report) {
    const std::string file = (dataDir / "config" / "store.json").generic_string();

    for (const Engine::Prefab* panel : panels)
        EachComponent(panel->root(), [&](const Engine::PrefabComponent& c) {
            // The type can be null, so it is tested before its name is read.
            if (!c.type || (c.type->name != "ZelkStorePurchaser" && c.type->name != "ZelkStorePurchaserIAP"))
                return;
            const std::string good = TextField(c, "goodId");
            // An unknown item does not end the check: a purchaser for money still has its sku
            // looked up and can add a second error.
            if (!store.FindItem(good))
                report.errors.push_back(
                    fmt::format("{}: field goodId: \"{}\" is not an item of {}", c.context, good, file));
            if (c.type->name != "ZelkStorePurchaserIAP")
                return;
            const std::string sku = TextField(c, "sku");
            const auto product =
                std::find_if(store.iaps.begin(), store.iaps.end(), [&](const IAP& i) { return i.id == sku; });
            if (product == store.iaps.end()) {
                report.errors.push_back(fmt::format(
                    "{}: field sku: \"{}\" is not a product of {} (iaps); the button would do nothing",
                    c.context, sku, file));
                // Leaves only this component's visit, and keeps the end iterator from being
                // dereferenced below.
                return;
            }
            // A purchase gives its product's goods; an offer that promises other goods misleads the player.
            const std::int64_t count = c.fields.is_object() && c.fields.contains("goodCount") &&
                                               c.fields["goodCount"].is_number_integer()
                                           ? c.fields["goodCount"].get<std::int64_t>()
                                           : 1;
            // The size test comes first so that front() is never called on an empty list. With
            // goodCount absent the count is 1, so an offer of "x" against a product giving 3 of
            // "x" is reported.
            if (product->goods.size() != 1 || product->goods.front().first != good ||
                product->goods.front().second != count)
                report.errors.push_back(fmt::format(
                    "{}: fields goodId and goodCount: the offer says {} \"{}\", but a purchase of "
                    "\"{}\" gives what its goods in {} list",
                    c.context, count, good, sku, file));
        });

    // Every phrase file names each item and describes it (the store page and the wheel's reward show them).
    for (const auto& [language, document] : phrases.languages) {
        const std::string& shown = phrases.files.at(language);
        if (document.phrases.empty())
            continue; // the phrase check names a broken file
        for (const ItemInfo& item : store.items)
            for (const std::string& key : {item.localization_name(), item.localization_description()})
                if (!document.phrases.contains(key))
                    report.errors.push_back(fmt::format("{}: no phrase for key '{}' (the item \"{}\" of {})",
                                                        shown, key, item.id, file));
    }

    // Only the wheel checks need the tuning, so the panels and phrases above are checked even
    // without it.
    if (!data)
        return;
    const std::string parameters = (dataDir / "config" / "parameters.json").generic_string();
    const auto& rewards = data->parameters.spinWheelRewards;
    // Entries past wheelSectors are not checked, and a shorter list is not an error here.
    for (std::size_t i = 0; i < rewards.size() && i < GameParameters::wheelSectors; ++i) {
        const std::string at = fmt::format("{}: spinWheelRewards[{}]", parameters, i);
        // An empty icon is accepted; only a named one has to exist.
        if (!rewards[i].icon.empty() && !content.HasSprite(rewards[i].icon))
            report.errors.push_back(
                fmt::format("{}: icon: \"{}\" is not a sprite (sprites.json)", at, rewards[i].icon));
        for (std::size_t k = 0; k < rewards[i].items.size(); ++k) {
            const std::string& piece = rewards[i].items[k];
            // Keeps what stands before the first colon: "x:5" gives "x". Without a colon find
            // returns npos and the whole text is the id.
            const std::string id = piece.substr(0, piece.find(':'));
            if (!store.FindItem(id))
                report.errors.push_back(
                    fmt::format("{}: items[{}]: \"{}\" is not an item of {}", at, k, id, file));
        }
    }
}

} // namespace Zelk
