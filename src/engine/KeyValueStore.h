#pragma once

#include <string>
#include <variant>

namespace Engine {

// The device store: the few values that must outlive the process (settings, progress, lives on the
// clock, the purchase ledger). Each key holds one value of one kind. Asking for a key as another kind
// gives the fallback, exactly as for a missing key, so a setting whose kind changed between versions of
// the game reads as "not set" instead of as garbage.
class KeyValueStore {
public:
    virtual ~KeyValueStore();

    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;

    // Setting a key replaces its value and its kind.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change since the last Save durable at once, all or nothing. Returns false when that
    // could not be done; the store has logged why, and the changes stay pending (reads still see them) so
    // a later Save can try again. Callers that cannot do anything about a failure may ignore the result.
    virtual bool Save() = 0;

protected:
    using Value = std::variant<std::string, int, float>;

    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;

    // The stored value when it is of the kind asked for, otherwise the fallback.
    template <typename T> static T ValueOr(const Value* value, const T& fallback) {
        const T* held = value ? std::get_if<T>(value) : nullptr;
        return held ? *held : fallback;
    }
};

} // namespace Engine
