#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Zelk {

class BoosterButton;

// The shaker booster, on its button's object: reshuffles the board at once, and spends one shaker once
// the shuffle is over.
class BoosterShake : public Engine::Component {
public:
    // A shake is in progress; clicks meanwhile are ignored.
    static thread_local bool busy;

    Engine::Ref<BoosterButton> booster; // not read by any behaviour

    void BoosterActivate();

    static void ResetAll() { busy = false; }

private:
    static Engine::Routine Shake();
};

} // namespace Zelk
