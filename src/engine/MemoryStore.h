#pragma once

#include "engine/KeyValueStore.h"

#include <map>
#include <string>

namespace Engine {

// A device store that lives only as long as the object: for tests and headless tools, where nothing
// should touch the disk. Save has nothing to do and always succeeds.
class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0) const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    bool Save() override { return true; }

private:
    const Value* Find(const std::string& key) const;

    std::map<std::string, Value> values_;
};

} // namespace Engine
