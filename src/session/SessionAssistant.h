#pragma once

#include "engine/Component.h"

#include <array>

namespace Zelk {

// The session service: the play of one level.
class SessionAssistant : public Engine::Component {
public:
    static thread_local SessionAssistant* main;

    // Entry i is the real chip colour that designed colour i (0-based) is shown in for this attempt.
    std::array<int, 6> colorMask{0, 1, 2, 3, 4, 5};

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Zelk
