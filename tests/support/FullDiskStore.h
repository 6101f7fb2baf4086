#pragma once

#include "engine/KeyValueStore.h"

#include <memory>
#include <string>
#include <utility>

namespace Zelk::Testing {

// A device store on a disk that can run full: while `full` is set every Save fails, as a full disk's
// does, and the changes stay pending for the next one. Otherwise it is the store it wraps.
class FullDiskStore final : public Engine::KeyValueStore {
public:
    FullDiskStore(std::unique_ptr<Engine::KeyValueStore> inner, std::shared_ptr<bool> full)
        : inner_(std::move(inner)), full_(std::move(full)) {}

    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return inner_->GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const override {
        return inner_->GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback = 0) const override {
        return inner_->GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        inner_->SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { inner_->SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { inner_->SetFloat(key, value); }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void DeleteKey(const std::string& key) override { inner_->DeleteKey(key); }
    void DeleteAll() override { inner_->DeleteAll(); }
    bool Save() override { return !*full_ && inner_->Save(); }

private:
    std::unique_ptr<Engine::KeyValueStore> inner_;
    std::shared_ptr<bool> full_;
};

} // namespace Zelk::Testing
