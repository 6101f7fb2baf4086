/*
 * Holds the player's values in a map and exchanges them with the page as one JSON text. The
 * constructor fills the map from the stored text; reads, writes and deletes then work on the map
 * alone, and the changes raise a flag. Save turns the whole map into text for the writer only
 * while that flag is up.
 */
#include "platform/web/WebStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Zelk::Web {

namespace {

constexpr int kVersion = 1;

} // namespace

// An empty text parses to an empty map, so a first visit is no error. For a refused text the
// keeper runs before the constructor ends, ahead of any Save that could write the fresh map.
WebStore::WebStore(const std::string& stored, Writer write, Keeper keepAside) : write_(std::move(write)) {
    std::string why;
    if (std::optional<std::map<std::string, Value>> values = Parse(stored, why)) {
        values_ = std::move(*values);
        return;
    }
    spdlog::error(
        "store: the stored progress cannot be read ({}); it is kept aside and the game starts afresh", why);
    if (keepAside)
        keepAside(stored, why);
}

// All or nothing: one bad entry refuses the whole text, with the reason in why, so no half-read
// progress is used.
std::optional<std::map<std::string, Engine::KeyValueStore::Value>> WebStore::Parse(const std::string& text,
                                                                                   std::string& why) {
    std::map<std::string, Value> values;
    if (text.empty())
        return values;
    // The false turns exceptions off; broken JSON comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    const auto version = doc.find("zelk-store");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kVersion) {
        why = "not a store of this version of the game (\"zelk-store\": 1)";
        return std::nullopt;
    }
    const auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        why = "\"values\" is not an object";
        return std::nullopt;
    }
    for (const auto& [key, entry] : entries->items()) {
        // Exactly one member is required, which also makes begin() below valid to read.
        if (!entry.is_object() || entry.size() != 1) {
            why = "the value of \"" + key +
                  "\" is not one of {\"string\": ...}, {\"int\": ...}, {\"float\": ...}";
            return std::nullopt;
        }
        // The entry's own iterator: a binding to the item of a temporary items() view would outlive it.
        const auto only = entry.begin();
        const std::string& kind = only.key();
        const nlohmann::json& value = only.value();
        if (kind == "string" && value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (kind == "int" && value.is_number_integer() &&
                   value.get<long long>() >= std::numeric_limits<int>::min() &&
                   value.get<long long>() <= std::numeric_limits<int>::max()) {
            // The range was tested on the 64-bit value, so the cast keeps the number: 2147483647
            // is stored, 2147483648 is refused below.
            values[key] = static_cast<int>(value.get<long long>());
        } else if (kind == "float" && value.is_number() && std::isfinite(value.get<double>()) &&
                   std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
            // Whole numbers pass here too: {"float": 3} becomes 3.0f.
            values[key] = static_cast<float>(value.get<double>());
        } else {
            why = "the value of \"" + key + "\" is not a " + kind + " the store can hold";
            return std::nullopt;
        }
    }
    return values;
}

// The reverse of Parse. Each value is tagged with its type, so an int 3 is written as {"int":3}
// and comes back as an int, not a float.
std::string WebStore::Text(const std::map<std::string, Value>& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const auto* s = std::get_if<std::string>(&value))
            entries[key] = {{"string", *s}};
        else if (const auto* i = std::get_if<int>(&value))
            entries[key] = {{"int", *i}};
        else
            entries[key] = {{"float", std::get<float>(value)}};
    }
    // Texts that are not valid UTF-8 are written with replacement characters rather than not at all.
    return nlohmann::json{{"zelk-store", kVersion}, {"values", entries}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The pointer leads into the map and is good only until that entry is deleted.
const Engine::KeyValueStore::Value* WebStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string WebStore::GetString(const std::string& key, const std::string& fallback) const {
    return ValueOr(Find(key), fallback);
}

int WebStore::GetInt(const std::string& key, int fallback) const {
    return ValueOr(Find(key), fallback);
}

float WebStore::GetFloat(const std::string& key, float fallback) const {
    return ValueOr(Find(key), fallback);
}

void WebStore::SetString(const std::string& key, const std::string& value) {
    // Replaces the type along with the value: a key that held an int holds a string afterwards.
    values_[key] = value;
    changed_ = true;
}

void WebStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    changed_ = true;
}

void WebStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    changed_ = true;
}

bool WebStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

void WebStore::DeleteKey(const std::string& key) {
    // The erase stands first because || skips its right side; with changed_ in front, a store
    // already changed would keep the key.
    changed_ = values_.erase(key) > 0 || changed_;
}

void WebStore::DeleteAll() {
    // Asked before clear(), which would make the map look empty every time.
    changed_ = !values_.empty() || changed_;
    values_.clear();
}

bool WebStore::Save() {
    if (!changed_)
        return true;
    // A missing writer counts as a failure. The flag stays up on this path, so a later Save sends
    // the whole map again.
    if (!write_ || !write_(Text(values_))) {
        spdlog::error("store: the page did not take the progress; it is written again at the next save");
        return false;
    }
    changed_ = false;
    return true;
}

} // namespace Zelk::Web
