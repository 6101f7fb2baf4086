#pragma once

#include "engine/KeyValueStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Zelk::Web {

// The player's store in a browser: every key in memory, and all of them written as one text to the
// page's IndexedDB on Save (one record put in one transaction, so a save is all or nothing). The page
// reads that record before the game starts and hands its text to the store.
//
// The text is JSON: {"zelk-store": 1, "values": {"<key>": {"string": "..."} | {"int": 5} | {"float": 0.5}}}.
// A text that cannot be read (damaged, another version, not ours) is handed to `keepAside`, which keeps
// it under another name, and the store starts empty: the game starts as on a first visit and nothing
// that was stored is thrown away.
class WebStore final : public Engine::KeyValueStore {
public:
    // Writes the text of every value; false when the page could not take it.
    using Writer = std::function<bool(const std::string& text)>;
    using Keeper = std::function<void(const std::string& text, const std::string& why)>;

    WebStore(const std::string& stored, Writer write, Keeper keepAside);

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0) const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Nothing is written when nothing changed since the last save that went through.
    bool Save() override;

    // The values in the store's text, or nothing with the reason in `why` when the text is not one.
    // An empty text is an empty store.
    static std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string& why);
    static std::string Text(const std::map<std::string, Value>& values);

private:
    const Value* Find(const std::string& key) const;

    std::map<std::string, Value> values_;
    Writer write_;
    bool changed_ = false;
};

} // namespace Zelk::Web
