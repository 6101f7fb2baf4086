#pragma once

#include "engine/KeyValueStore.h"

#include <memory>

namespace Zelk::Sdl {

// The player's store as the desktop game hands it to the world: every call goes to the real store, and
// what is still held when the game closes is saved then, as a phone saves its preferences when an app
// quits. The world drops its store last, after its objects' OnDestroy hooks have written their part.
class QuitSavingStore final : public Engine::KeyValueStore {
public:
    explicit QuitSavingStore(std::unique_ptr<Engine::KeyValueStore> store) : store_(std::move(store)) {}
    ~QuitSavingStore() override;
    QuitSavingStore(const QuitSavingStore&) = delete;
    QuitSavingStore& operator=(const QuitSavingStore&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return store_->GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback = 0) const override {
        return store_->GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback = 0) const override {
        return store_->GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        store_->SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { store_->SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { store_->SetFloat(key, value); }
    bool HasKey(const std::string& key) const override { return store_->HasKey(key); }
    void DeleteKey(const std::string& key) override { store_->DeleteKey(key); }
    void DeleteAll() override { store_->DeleteAll(); }
    bool Save() override { return store_->Save(); }

private:
    std::unique_ptr<Engine::KeyValueStore> store_;
};

} // namespace Zelk::Sdl
