#pragma once

#include "core/GameParameters.h"
#include "engine/Service.h"

namespace Zelk {

// The tuning record of a world. It wakes with the values of config/parameters.json when the game data is
// loaded, and with the defaults otherwise; readers take a value when they use it, so a change made here
// (by a test or the debug panel) applies at once.
class ProjectParameters : public Engine::Service<ProjectParameters>, public GameParameters {
public:
protected:
    void Awake() override;
};

} // namespace Zelk
