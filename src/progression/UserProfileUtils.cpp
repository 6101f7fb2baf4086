#include "progression/UserProfileUtils.h"

#include "engine/World.h"

#include <fmt/format.h>
#include <string>

namespace Zelk {

namespace {

template <class Entries> std::string Join(const Entries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty())
            text += ';';
        text += fmt::format("{}:{}", key, value);
    }
    return text;
}

} // namespace

void UserProfileUtils::WriteProfileOnDevice(UserProfile& profile) {
    Engine::KeyValueStore& store = Engine::World::Current().store();
    store.SetString(kName, profile.name);
    store.SetInt(kCurrentLevel, profile.current_level);
    store.SetString(kFacebookID, profile.facebookID);
    store.SetString(kInventory, Join(profile.inventory));
    store.SetString(kScore, Join(profile.score));
    store.Save();
}

} // namespace Zelk
