/*
 * Implements the store on one in-memory map. The getters look a key up with Find and pass the
 * result to ValueOr, which settles both a missing key and one of another kind.
 */
#include "engine/MemoryStore.h"

namespace Engine {

const KeyValueStore::Value* MemoryStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    // The pointer leads into the map and is good until that key is erased.
    return it == values_.end() ? nullptr : &it->second;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
    return ValueOr(Find(key), fallback);
}

int MemoryStore::GetInt(const std::string& key, int fallback) const {
    // The fallback's type picks the kind, with no conversion: a stored float 2.0 gives the
    // fallback here.
    return ValueOr(Find(key), fallback);
}

float MemoryStore::GetFloat(const std::string& key, float fallback) const {
    return ValueOr(Find(key), fallback);
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
}

bool MemoryStore::HasKey(const std::string& key) const {
    // True for a value of whatever kind, so GetInt may still give its fallback.
    return Find(key) != nullptr;
}

void MemoryStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void MemoryStore::DeleteAll() {
    values_.clear();
}

} // namespace Engine
