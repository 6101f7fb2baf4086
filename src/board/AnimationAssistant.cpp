#include "board/AnimationAssistant.h"

#include "blockers/IBlock.h"
#include "board/BusyGuard.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Time.h"

namespace Zelk {

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    StartCoroutine(TeleportRoutine(chip, target));
}

Engine::Routine AnimationAssistant::TeleportRoutine(Engine::Ref<Chip> chip, Engine::Ref<Slot> target) {
    if (!chip || !chip->slot || chip->destroying || !target || target->chip() || target->block)
        co_return;
    target->SetChip(chip.get());
    const BusyGuard busy(chip.get());

    // A chip set off or hidden on the way is its end's from then on: its end shrinks it too, and a hop
    // growing it back every frame would hold both for ever (each waits for a scale the other undoes).
    while (chip && !chip->destroying && chip->transform().localScale.x > 0) {
        Engine::Transform& t = chip->transform();
        t.localScale = Engine::Vector3::MoveTowards(t.localScale, {0, 0, 1}, 20 * Engine::Time::deltaTime());
        co_await Engine::NextFrame();
    }
    if (!chip || chip->destroying)
        co_return;
    chip->transform().localPosition = Engine::Vector3::zero();

    while (chip && !chip->destroying && chip->transform().localScale.x < 1) {
        Engine::Transform& t = chip->transform();
        t.localScale = Engine::Vector3::MoveTowards(t.localScale, Engine::Vector3::one(),
                                                    20 * Engine::Time::deltaTime());
        co_await Engine::NextFrame();
    }
}

void AnimationAssistant::Explode(Engine::Vector3 center, float radius, float force) {
    if (radius <= 0)
        return;
    for (auto& [coord, ref] : Slot::all) {
        Chip* chip = ref ? ref->chip() : nullptr;
        if (!chip)
            continue;
        const Engine::Vector3 v = chip->transform().position() - center;
        const float distance = v.magnitude();
        if (distance > radius)
            continue;
        const float falloff = (radius - distance) / radius;
        chip->impulse += v * force * falloff * falloff;
        chip->WakeMotion();
    }
}

} // namespace Zelk
