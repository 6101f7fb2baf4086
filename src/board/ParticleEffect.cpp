/*
 * Starts a particle effect: sets its drawing order, schedules its removal and, if it has no
 * parent, hangs it under the board's folder.
 */
#include "board/ParticleEffect.h"

#include "board/Slot.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

namespace Zelk {

void ParticleEffect::Start() {
    ps = GetComponent<Engine::ParticleSystem>();
    if (Engine::ParticleSystem* system = ps.get()) {
        system->sortingLayerName = sortingLayer;
        system->sortingOrder = sortingOrder;
        // A particle born at the end of the duration still lives out its lifetime: 2 s plus 0.5 s
        // waits 2.5 s.
        if (killAfterLifetime)
            StartCoroutine(Kill(system->duration + system->startLifetime));
    }
    if (!transform().parent()) {
        Engine::GameObject* board = Slot::folder ? Slot::folder.get() : world().Find("Slots");
        if (board)
            transform().SetParent(&board->transform(), true);
    }
}

Engine::Routine ParticleEffect::Kill(float delay) {
    co_await Engine::Seconds(delay);
    Engine::Destroy(&gameObject());
}

} // namespace Zelk
