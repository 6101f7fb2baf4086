#include "engine/DebugPanel.h"

#include "engine/World.h"

namespace Engine {

void DebugPanel::SetValue(std::string key, std::string group, std::string value) {
    for (Value& v : values_)
        if (v.key == key) {
            v.group = std::move(group);
            v.value = std::move(value);
            return;
        }
    values_.push_back({std::move(key), std::move(group), std::move(value)});
}

void DebugPanel::AddAction(std::string label, std::function<void()> action) {
    delegates_.push_back({std::move(label), std::move(action)});
}

bool DebugPanel::Invoke(const std::string& label) const {
    for (const Delegate& d : delegates_)
        if (d.label == label) {
            d.action();
            return true;
        }
    return false;
}

const std::string* DebugPanel::Find(const std::string& key) const {
    for (const Value& v : values_)
        if (v.key == key)
            return &v.value;
    return nullptr;
}

DebugPanel& DebugPanel::Current() {
    return World::Current().debugPanel();
}

} // namespace Engine
