// Player swaps and power-up mixes.

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "board/BusyGuard.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "core/FlagGuard.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

#include <cmath>
#include <optional>

namespace Zelk {

namespace {

using Engine::Vector3;

// The chips pass each other on two small arcs, one to either side, highest half-way. 3.14 rather than π,
// so an arc never quite comes back to zero before the chip is placed.
constexpr float kArc = 0.2f;
constexpr float kHalfTurn = 3.14f;

Vector3 Along(Vector3 from, Vector3 to, float t) {
    return Vector3::Lerp(from, to, Engine::Clamp01(t));
}

bool OutOfLimit(const SessionAssistant& session) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level)
        return false;
    switch (level->limitation) {
    case Limitation::Time:
        return session.timeLeft <= 0;
    case Limitation::Moves:
        return session.movesCount <= 0;
    }
    return false;
}

std::int32_t CountOf(const std::optional<Solution>& solution) {
    return solution ? solution->count : 0;
}

} // namespace

void SessionAssistant::SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching) {
    // Named references rather than temporaries built in the call (see the routine rules in docs/engine.md).
    const Engine::Ref<Chip> moved = a;
    const Engine::Ref<Chip> target = b;
    StartCoroutine(SwapByPlayerRoutine(moved, target, onlyForMatching));
}

Engine::Routine SessionAssistant::SwapByPlayerRoutine(Engine::Ref<Chip> a, Engine::Ref<Chip> b,
                                                      bool onlyForMatching) {
    if (!isPlaying || !iteraction || swaping)
        co_return;
    if (!a || !b || a->destroying || b->destroying || a->busy() || b->busy())
        co_return;
    // A chip on its way between cells has no cell to swap from.
    if (!a->slot || !b->slot || a->slot->block || b->slot->block)
        co_return;
    if (OutOfLimit(*this))
        co_return;

    // Copied: the table does not change during a session, but a routine outlives the statement.
    std::optional<Mix> mix;
    if (const Mix* row = Mix::FindMix(a->chipType, b->chipType))
        mix = *row;

    std::int32_t cost = 0;
    // Held until the routine ends, however it ends: finished, lost a chip, or stopped with its session.
    FlagGuard inSwap(swaping);
    Engine::Ref<Slot> slotA = a->slot;
    Engine::Ref<Slot> slotB = b->slot;
    const Vector3 posA = slotA->transform().position();
    const Vector3 posB = slotB->transform().position();
    const float duration = ProjectParameters::main ? ProjectParameters::main->swap_duration : 0.2f;
    float progress = 0;
    // Chips swapped in a column step aside to the right, in a row upwards.
    const Vector3 normal = slotA->x() == slotB->x() ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    BusyGuard busy(a.get(), b.get());

    // A chip can still be taken by an explosion or a match that was under way; then the swap just lets go
    // (the guards release what is left). Taken means freed, being destroyed, or moved out of its cell: its
    // cell may already hold the chip that fell in after it, and writing the cells back would rob that chip
    // of its cell.
    const auto taken = [&] {
        return !a || !b || a->destroying || b->destroying || a->slot.get() != slotA.get() ||
               b->slot.get() != slotB.get();
    };

    while (progress < duration) {
        if (taken())
            co_return;
        const float t = EasingFunctions::easeInOutQuad(progress / duration);
        const float arc = std::sin(t * kHalfTurn) * kArc;
        a->transform().SetPosition(Along(posA, posB, t) + normal * arc);
        if (!mix)
            b->transform().SetPosition(Along(posB, posA, t) - normal * arc);
        progress += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (taken())
        co_return;
    a->transform().SetPosition(posB);
    if (!mix)
        b->transform().SetPosition(posA);
    a->movementID = ++lastMovementId;
    b->movementID = ++lastMovementId;

    if (mix) {
        busy.Release();
        MixChips(a.get(), b.get());
        // Still `swaping` through the pause: the mix's move is charged after it, and a swap started
        // meanwhile would pass the "no moves left" refusal on the move being spent here.
        co_await Engine::Seconds(0.3);
        --movesCount;
        ++swapEvent;
        co_return;
    }

    if (slotA && slotB) {
        slotB->SetChip(a.get());
        slotA->SetChip(b.get());
        cost = 1;
    }
    // Judged by colour: the two chips are still busy, and other columns may be refilling, which makes the
    // scans hold back chips beside an empty cell. The player made the line; it stands and costs its move,
    // and the detection loop resolves it once its chips can match.
    // One analysis after the other, in this order whatever the compiler: a worth may draw a random number
    // (the colour a colour bomb would take), and the operands of a sum have no order of their own.
    std::int32_t count = CountOf(MatchAnaliz(slotA.get(), true));
    count += CountOf(MatchSquareAnaliz(slotA.get(), true));
    count += CountOf(MatchAnaliz(slotB.get(), true));
    count += CountOf(MatchSquareAnaliz(slotB.get(), true));

    if (cost > 0 && (count > 0 || onlyForMatching)) {
        AudioAssistant::Shot("SwapSuccess");
        ++swapEvent;
    } else {
        AudioAssistant::Shot("SwapFailed");
        // Back on the other side of each chip, so the pair travels a small loop.
        while (progress > 0 && a && b) {
            const float t = EasingFunctions::easeInOutQuad(progress / duration);
            const float arc = std::sin(t * kHalfTurn) * kArc;
            a->transform().SetPosition(Along(posA, posB, t) - normal * arc);
            b->transform().SetPosition(Along(posB, posA, t) + normal * arc);
            progress -= Engine::Time::deltaTime();
            co_await Engine::NextFrame();
        }
        if (a) {
            a->transform().SetPosition(posA);
            a->movementID = ++lastMovementId;
        }
        if (b) {
            b->transform().SetPosition(posB);
            b->movementID = ++lastMovementId;
        }
        if (slotB && b && (!slotB->chip() || slotB->chip() == a.get()))
            slotB->SetChip(b.get());
        if (slotA && a && (!slotA->chip() || slotA->chip() == b.get()))
            slotA->SetChip(a.get());
        cost = 0;
    }

    movesCount -= cost;
    ++eventCount;
}

void SessionAssistant::MixChips(Chip* a, Chip* b) {
    if (!a || !b)
        return;
    const Mix* row = Mix::FindMix(a->chipType, b->chipType);
    if (!row)
        return;
    const Mix mix = *row;
    Chip* primary = b->chipType == mix.pair.a ? b : a;
    Chip* secondary = primary == b ? a : b;

    // The merge happens where the player dragged to.
    if (Slot* target = b->slot.get())
        target->SetChip(primary);
    secondary->HideChip(false);
    if (primary->jamType.empty())
        primary->jamType = secondary->jamType;
    Mix::Invoke(mix.function, *primary, *secondary);
}

} // namespace Zelk
