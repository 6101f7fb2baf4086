#include "boosters/BoosterShake.h"

#include "boosters/BoosterButton.h"
#include "core/FlagGuard.h"
#include "session/SessionAssistant.h"

namespace Zelk {

thread_local bool BoosterShake::busy = false;

void BoosterShake::BoosterActivate() {
    if (busy || !SessionAssistant::main)
        return;
    // On the session, not on the button: the bar may be hidden while the board shuffles, and the shake
    // must not stop half-way with it.
    SessionAssistant::main->StartCoroutine(Shake());
}

Engine::Routine BoosterShake::Shake() {
    // Lowered however the routine ends, also when the session stops it with the level.
    FlagGuard shaking(busy);
    co_await BoosterButton::WaitForIdleBoard(0.1f);
    if (SessionAssistant* session = SessionAssistant::main)
        co_await session->Shuffle(true);
    BoosterButton::SpendItem("shaker");
    shaking.Release();
}

} // namespace Zelk
