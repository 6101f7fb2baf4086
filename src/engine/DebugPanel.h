#pragma once

#include "engine/Ref.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#ifndef ZELK_DEBUG_TOOLS
#error "ZELK_DEBUG_TOOLS is set by the build (cmake/DebugTools.cmake)"
#endif

namespace Engine {

// Development builds only: the debug panel's actions and the desktop's overlay. Every other build has no
// actions at all, not even unreachable ones: they hand out goods and erase the player's store.
inline constexpr bool kDebugTools = ZELK_DEBUG_TOOLS != 0;

// The developer console: keyed values in groups and labelled debug actions. The desktop game of a
// development build shows it as an overlay; headless worlds only keep the values, which tests and tools
// read. Outside development builds an action is never registered (nor compiled in: AddDelegate drops it).
//
// Values that change as the game runs (what the profile holds, whether chips are busy) are watched rather
// than logged: the panel reads them itself when it is refreshed, which the desktop's overlay does once per
// frame while it is shown, so a panel nobody looks at costs nothing. A value that is what the panel already
// shows is neither formatted nor copied again.
class DebugPanel {
public:
    struct Value {
        std::string key;
        std::string group;
        std::string value;
    };
    struct Delegate {
        std::string label;
        std::function<void()> action;
    };

    void SetValue(std::string key, std::string group, std::string value);
    // The value formatted as "{}" formats it.
    template <class T> void Set(std::string_view key, std::string_view group, const T& value);
    void AddAction(std::string label, std::function<void()> action);
    // Runs the action with this label; false when there is none.
    bool Invoke(const std::string& label) const;
    const std::string* Find(const std::string& key) const;
    const std::vector<Value>& values() const { return values_; }
    const std::vector<Delegate>& delegates() const { return delegates_; }

    // The current world's panel, as the rules use it.
    template <class T> static void Log(std::string_view key, std::string_view group, const T& value) {
        Current().Set(key, group, value);
    }
    template <class Action> static void AddDelegate(const char* label, Action action) {
        if constexpr (kDebugTools)
            Current().AddAction(label, std::function<void()>(std::move(action)));
    }
    static DebugPanel& Current();

    // Watches values of `owner`: `read(owner, panel)` writes them (Set) at every Refresh, until the owner
    // is destroyed, which drops the watch.
    template <class Owner, class Read> static void Watch(Owner& owner, Read read) {
        Current().watches_.push_back(
            [ref = Ref<Owner>(&owner), read = std::move(read)](DebugPanel& panel) mutable {
                Owner* o = ref.get();
                if (o)
                    read(*o, panel);
                return o != nullptr;
            });
    }
    // Asks every watch for its values now. Only a panel that is looked at is refreshed.
    void Refresh();

private:
    // A number or truth value as it was given: its type and its bits, which decide its text.
    struct Raw {
        const void* type = nullptr; // null: the value was given as text
        std::uint64_t bits = 0;
        bool operator==(const Raw&) const = default;
    };
    template <class T> static constexpr char kTypeTag = 0;
    template <class T> static Raw RawOf(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            if constexpr (sizeof(T) == sizeof(std::uint64_t))
                return {&kTypeTag<T>, std::bit_cast<std::uint64_t>(value)};
            else
                return {&kTypeTag<T>, std::bit_cast<std::uint32_t>(value)};
        } else {
            return {&kTypeTag<T>, static_cast<std::uint64_t>(value)};
        }
    }

    // The entry under `key`, searched from the one after the last found (the rules log their values in
    // the same order every frame); values_.size() when there is none.
    std::size_t IndexOf(std::string_view key);
    // Writes an entry's group and text (adding the entry when `index` is values_.size()).
    void Store(std::size_t index, std::string_view key, std::string_view group, std::string_view text,
               Raw raw);

    std::vector<Value> values_;
    std::vector<Raw> raws_; // beside values_
    std::size_t next_ = 0;
    std::vector<Delegate> delegates_;
    std::vector<std::function<bool(DebugPanel&)>> watches_;
};

template <class T> void DebugPanel::Set(std::string_view key, std::string_view group, const T& value) {
    const std::size_t index = IndexOf(key);
    const bool known = index < values_.size() && values_[index].group == group;
    if constexpr (std::is_arithmetic_v<T>) {
        const Raw raw = RawOf(value);
        if (known && raws_[index] == raw)
            return;
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), "{}", value);
        Store(index, key, group, std::string_view(text.data(), text.size()), raw);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view text(value);
        if (known && values_[index].value == text)
            return;
        Store(index, key, group, text, {});
    } else {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), "{}", value);
        const std::string_view formatted(text.data(), text.size());
        if (known && values_[index].value == formatted)
            return;
        Store(index, key, group, formatted, {});
    }
}

} // namespace Engine
