#pragma once

#include "engine/Service.h"
#include "progression/UserProfile.h"

#include <memory>

namespace Zelk {

// The profile service: owns the one live profile of the player.
class ProfileAssistant : public Engine::Service<ProfileAssistant> {
public:
    // Absent until the profile has been read at start-up.
    std::unique_ptr<UserProfile> local_profile;
};

} // namespace Zelk
