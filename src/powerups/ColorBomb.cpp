/*
 * Sets off every other chip that shares the bomb's colour id, or, when mixed, plants the other
 * power-up on one chip of each colour present. Both effects are routines that wait between hits,
 * so the board can change underneath them, and they look cells up again after waiting. While one
 * runs, the bomb's chip is busy and without gravity, and both are put back near the end.
 * GetDangeredChips walks the same cells as the single explosion but only collects chips.
 */
#include "powerups/ColorBomb.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "engine/Random.h"
#include "powerups/Lightning.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zelk {

// Cells per colour stand in for the number of chips hit: 75 cells and 6 colours give 12.5 and so
// 12, while 81 cells give 13.5 and so 14.
std::int32_t ColorBomb::GetPotencial() {
    // Halves go to the even neighbour, as every rounding of the game does.
    return static_cast<std::int32_t>(std::nearbyint(SlotsPerColour()));
}

ChipList& ColorBomb::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (!own || std::find(stack.begin(), stack.end(), own) != stack.end())
        return stack;
    // Added before the walk: a second bomb of this colour calls back into this one, and the search
    // above then ends the recursion.
    stack.push_back(own);
    const int2 at = OwnCoord();
    const int2 size = BoardSize();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const Slot* s = int2(x, y) == at ? nullptr : Slot::GetSlot(int2(x, y));
            if (Chip* c = s ? s->chip() : nullptr; c && c->id == own->id)
                c->GetDangeredChips(stack);
        }
    return stack;
}

Engine::Routine ColorBomb::Destroying() {
    if (BornThisEvent())
        co_return;
    Chip* c = chip();
    c->SetBusy(true);
    c->Play("Destroying");
    AudioAssistant::Shot("ColorBombCrush");
    // Read while the chip still has its cell; after ParentRemove the coordinate would be Null.
    const int2 at = OwnCoord();
    if (at != int2::Null)
        JellyCrush(at);
    c->SetGravity(false);

    const int2 size = BoardSize();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const Slot* s = int2(x, y) == at ? nullptr : Slot::GetSlot(int2(x, y));
            if (Chip* target = s ? s->chip() : nullptr; target && target->id == c->id) {
                Lightning::CreateLightning(3, &gameObject(), &target->gameObject(), color);
                co_await Engine::Seconds(0.03);
            }
        }
    co_await Engine::Seconds(0.1);

    // Read again: chips have fallen and been taken while the lightning was drawn.
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const int2 coord(x, y);
            Slot* s = coord == at ? nullptr : Slot::GetSlot(coord);
            // Colour is tested afresh, so a matching chip that fell in after the lightning is hit
            // too, and one that left is not.
            if (Chip* target = s ? s->chip() : nullptr; target && target->id == c->id) {
                target->SetScore(0.3f);
                BlockCrush(coord, true, false);
                JellyCrush(coord);
                target->jamType = c->jamType;
                target->DestroyChip();
                co_await Engine::Seconds(0.02);
            }
        }
    co_await Engine::Seconds(0.1);
    // Out of its cell before it lets the board go, as the other bombs: an idle board holds no chip half-way
    // through its end.
    c->ParentRemove();
    c->SetBusy(false);
    c->SetGravity(true);
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
}

// The type is passed by value and the chip as a Ref, because the routine outlives this call and
// the secondary may be gone before it ends.
void ColorBomb::ColorMix(Chip& secondary) {
    const Engine::Ref<Chip> other = &secondary;
    StartCoroutine(ColorMixRoutine(secondary.chipType, other));
}

Engine::Routine ColorBomb::ColorMixRoutine(std::string secondaryType, Engine::Ref<Chip> secondary) {
    Chip* c = chip();
    c->SetBusy(true);
    c->SetGravity(false);
    c->destroyable = false;

    // One chip of every colour present, in colour order.
    std::array<std::vector<Chip*>, 6> byColour;
    for (Chip* plain : PlainChips())
        if (!plain->destroying && plain->slot && plain != secondary.get() && plain->IsColored())
            byColour[static_cast<std::size_t>(plain->id)].push_back(plain);
    // Cells are kept, not chips: AddPowerup puts a new chip there, and the last pass must find
    // that one. With one entry per colour there are at most six.
    std::vector<int2> targets;
    for (const std::vector<Chip*>& chips : byColour)
        if (!chips.empty())
            targets.push_back(
                chips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(chips.size())))]
                    ->slot->coord);
    co_await Engine::Seconds(0.1);

    AudioAssistant::Shot("ColorBombCrush");
    c->Play("Destroying");
    for (const int2 target : targets) {
        FieldAssistant* field = FieldAssistant::main;
        if (Chip* made = field ? field->AddPowerup(target, secondaryType) : nullptr)
            Lightning::CreateLightning(3, &gameObject(), &made->gameObject(), ColourOf(c->id));
        co_await Engine::Seconds(0.1);
    }

    co_await Engine::Seconds(0.2);
    TakeOwnJam();
    // The planted power-ups were born in the current event and would refuse to go off in it, so a
    // new event must open before the DestroyChip calls below.
    EventCounter();
    // New ultra colour bombs stay on the board for the player.
    if (secondaryType != "UltraColorBomb")
        for (const int2 target : targets) {
            const Slot* s = Slot::GetSlot(target);
            if (Chip* made = s ? s->chip() : nullptr) {
                made->jamType = c->jamType;
                made->DestroyChip();
            }
            co_await Engine::Seconds(0.05);
        }

    c->SetBusy(false);
    c->SetGravity(true);
    if (const int2 at = OwnCoord(); at != int2::Null)
        JellyCrush(at);
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
    // Unlike the single explosion, the mix keeps its cell until here, which is why OwnCoord could
    // still be read after all the waits.
    c->HideChip(false);
}

} // namespace Zelk
