#pragma once

#include "engine/Component.h"
#include "progression/UserProfile.h"

#include <memory>

namespace Zelk {

// The profile service: owns the one live profile of the player.
class ProfileAssistant : public Engine::Component {
public:
    static thread_local ProfileAssistant* main;

    // Absent until the profile has been read at start-up.
    std::unique_ptr<UserProfile> local_profile;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Zelk
