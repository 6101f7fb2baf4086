#pragma once

#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// The developer console: keyed values in groups and labelled debug actions. The desktop game shows it
// as an overlay; headless worlds only keep the values, which tests and tools read.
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
    void AddAction(std::string label, std::function<void()> action);
    // Runs the action with this label; false when there is none.
    bool Invoke(const std::string& label) const;
    const std::string* Find(const std::string& key) const;
    const std::vector<Value>& values() const { return values_; }
    const std::vector<Delegate>& delegates() const { return delegates_; }

    // The current world's panel, as the rules use it.
    template <class T> static void Log(std::string key, std::string group, const T& value) {
        Current().SetValue(std::move(key), std::move(group), fmt::format("{}", value));
    }
    static void AddDelegate(std::string label, std::function<void()> action) {
        Current().AddAction(std::move(label), std::move(action));
    }
    static DebugPanel& Current();

private:
    std::vector<Value> values_;
    std::vector<Delegate> delegates_;
};

} // namespace Engine
