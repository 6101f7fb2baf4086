/*
 * Keeps the panel's values, actions and watches in the order they were added. IndexOf finds an
 * entry's place, Store overwrites or appends there, and the raws_ entry at the same index must
 * change with it.
 */
#include "engine/DebugPanel.h"

#include "engine/World.h"

namespace Engine {

std::size_t DebugPanel::IndexOf(std::string_view key) {
    const std::size_t n = values_.size();
    // A hit on the last entry leaves next_ equal to the size, so the search starts over at the
    // front. With 3 entries and next_ at 2, the order is 2, 0, 1.
    const std::size_t from = next_ < n ? next_ : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = from + i < n ? from + i : from + i - n;
        // Length and first letter before the whole text: most keys differ in those already.
        const std::string& k = values_[at].key;
        if (k.size() == key.size() && (key.empty() || k.front() == key.front()) && k == key) {
            next_ = at + 1;
            return at;
        }
    }
    return n;
}

void DebugPanel::Store(std::size_t index, std::string_view key, std::string_view group, std::string_view text,
                       Raw raw) {
    if (index == values_.size()) {
        values_.push_back({std::string(key), std::string(group), std::string(text)});
        raws_.push_back(raw);
        return;
    }
    values_[index].group.assign(group);
    values_[index].value.assign(text);
    raws_[index] = raw;
}

// The empty Raw marks the entry as text, so a later number under this key cannot match and is
// written anew.
void DebugPanel::SetValue(std::string key, std::string group, std::string value) {
    Store(IndexOf(key), key, group, value, {});
}

void DebugPanel::AddAction(std::string label, std::function<void()> action) {
    if constexpr (!kDebugTools)
        return;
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

void DebugPanel::Refresh() {
    // A watch returns false once its owner is gone and is dropped in the same pass.
    std::erase_if(watches_, [this](std::function<bool(DebugPanel&)>& watch) { return !watch(*this); });
}

DebugPanel& DebugPanel::Current() {
    return World::Current().debugPanel();
}

} // namespace Engine
