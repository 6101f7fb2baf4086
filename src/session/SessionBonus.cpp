// The end-of-level bonus: what is left of the limit is paid out as power-ups that go off.

#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "powerups/IBomb.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <cmath>

namespace Zelk {

namespace {

// Bombs appear in batches no larger than this, then all go off before the next batch.
constexpr std::int32_t kBatch = 8;
// Passes (each after at least half a second of idle board) that the bonus waits for power-ups that are
// being destroyed and set nothing else off: far longer than the longest end clip.
constexpr int kOnTheirWayOut = 6;

} // namespace

std::vector<Chip*> SessionAssistant::FindPowerups() const {
    std::vector<Chip*> chips;
    for (IBomb* bomb : world().FindObjectsOfType<IBomb>())
        if (Chip* c = bomb->chip())
            chips.push_back(c);
    return chips;
}

Engine::Routine SessionAssistant::CollapseAllPowerups() {
    co_await WaitForIdle(0.5f);
    // Passes in a row that found only power-ups on their way out.
    int waited = 0;
    for (;;) {
        std::vector<Chip*> powerups = FindPowerups();
        if (powerups.empty()) {
            co_await WaitForIdle(0.5f);
            co_return;
        }
        const bool going =
            std::any_of(powerups.begin(), powerups.end(), [](const Chip* c) { return c->destroying; });
        // One that refuses to go for good (held undestroyable) would keep the win waiting for ever.
        std::erase_if(powerups, [](const Chip* c) { return c->destroying || !c->destroyable; });
        // One on its way out may still set off others, so it is waited for; but the board has been idle
        // for half a second at every pass, so all it has left is its last clip, and one still there after
        // several passes has stopped half-way and never goes: the win does not wait on it for ever.
        waited = powerups.empty() ? waited + 1 : 0;
        if (powerups.empty() && (!going || waited > kOnTheirWayOut))
            co_return;
        if (!powerups.empty()) {
            ++eventCount;
            Chip* chosen = powerups[static_cast<std::size_t>(
                Engine::Random::Range(0, static_cast<int>(powerups.size())))];
            // It spreads jam only where it stands on jam.
            chosen->jamType = Jam::GetType(chosen->slot.get());
            chosen->DestroyChip();
        }
        co_await WaitForIdle(0.5f);
    }
}

Engine::Routine SessionAssistant::BurnLastMovesToPowerups() {
    co_await CollapseAllPowerups();
    const LevelProfile* level = LevelProfile::main.get();
    std::int32_t left = 0;
    if (level && level->limitation == Limitation::Time)
        left = static_cast<std::int32_t>(std::ceil(std::max(0.0f, timeLeft) / 3));
    else if (level && level->limitation == Limitation::Moves)
        left = std::max(0, movesCount);

    while (left > 0) {
        const std::int32_t batch = std::min(left, kBatch);
        for (std::int32_t i = 0; i < batch; ++i) {
            --left;
            // Both counters count down together, so the labels of moves and time run out as the bombs appear;
            // neither reads below zero.
            movesCount = std::max(0, movesCount - 1);
            timeLeft = std::max(0.0f, timeLeft - 3);
            const char* kind = Engine::Random::Range(0, 2) == 0 ? "SimpleBomb" : "CrossBomb";
            if (FieldAssistant* field = FieldAssistant::main)
                field->AddPowerup(kind);
            co_await Engine::Seconds(0.1);
        }
        co_await WaitForIdle(0.5f);
        co_await CollapseAllPowerups();
    }
}

} // namespace Zelk
