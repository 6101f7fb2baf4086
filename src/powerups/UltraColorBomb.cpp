#include "powerups/UltraColorBomb.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "powerups/Lightning.h"
#include "session/SessionAssistant.h"

#include <algorithm>

namespace Zelk {

std::int32_t UltraColorBomb::GetPotencial() {
    return static_cast<std::int32_t>(SlotsPerColour());
}

ChipList& UltraColorBomb::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (!own || std::find(stack.begin(), stack.end(), own) != stack.end())
        return stack;
    // The own chip goes on the stack before the others are asked, so when another bomb's forecast
    // leads back here, the search above finds it and the recursion ends. Without a level or
    // colours the answer is this chip alone.
    stack.push_back(own);
    const LevelProfile* level = LevelProfile::main.get();
    const int count = level ? level->colorCount : 0;
    if (count <= 0)
        return stack;
    // The level's colours are shown through the attempt's mask, so the draw picks one of those.
    const int drawn = std::clamp(Engine::Random::Range(0, count), 0, 5);
    const SessionAssistant* session = SessionAssistant::main;
    const std::int32_t colour = session ? session->colorMask[static_cast<std::size_t>(drawn)] : drawn;
    for (const auto& [coord, ref] : Slot::all) {
        Chip* c = ref && ref.get() != own->slot.get() ? ref->chip() : nullptr;
        if (c && c->id == colour && std::find(stack.begin(), stack.end(), c) == stack.end())
            c->GetDangeredChips(stack);
    }
    return stack;
}

Engine::Routine UltraColorBomb::Destroying() {
    if (BornThisEvent())
        co_return;
    const std::vector<Chip*> plain = PlainChips();
    if (plain.empty())
        co_return;
    Chip* c = chip();
    const Chip* picked =
        plain[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(plain.size())))];
    // The bomb hits the drawn colour without taking it: a chip of that colour itself, its own end would
    // count once more for a colour target than the chips it destroyed.
    const std::int32_t colour = picked->id;
    c->chipType = "SimpleChip";
    const Engine::Ref<Chip> self = c;
    co_await UltraColorMixRoutine(self, c->chipType, colour);
}

void UltraColorBomb::UltraColorMix(Chip& secondary) {
    const Engine::Ref<Chip> other = &secondary;
    StartCoroutine(UltraColorMixRoutine(other, secondary.chipType, secondary.id));
}

// The type is taken by value because the routine is suspended at its waits, and the chip the
// string came from may be gone by then.
Engine::Routine UltraColorBomb::UltraColorMixRoutine(Engine::Ref<Chip> secondary, std::string secondaryType,
                                                     std::int32_t secondaryId) {
    Chip* c = chip();
    c->SetBusy(true);
    c->destroyable = false;
    // Nothing falls while the cells are walked: a chip sliding into a cell already passed would be missed.
    c->SetGravity(false);
    c->Play("Hit");
    AudioAssistant::Shot("ColorBombCrush");
    if (const int2 at = OwnCoord(); at != int2::Null)
        JellyCrush(at);
    TakeOwnJam();

    const bool everything = secondaryType == "UltraColorBomb";
    // Three cases follow from the type: "UltraColorBomb" takes any chip, "SimpleChip" takes the
    // matching ids as they are, and another type such as "SimpleBomb" first turns the matching
    // chips into that power-up.
    const bool convert = !everything && secondaryType != "SimpleChip";
    // The cells are chosen in the table's order before the first wait; each is read again after it.
    std::vector<Engine::Ref<Slot>> chosen;
    for (const auto& [coord, ref] : Slot::all) {
        const Chip* there = ref ? ref->chip() : nullptr;
        if (!there || ref.get() == c->slot.get() || there == secondary.get())
            continue;
        if (everything || there->id == secondaryId)
            chosen.push_back(ref);
    }
    std::vector<Engine::Ref<Chip>> targets;
    for (const Engine::Ref<Slot>& slot : chosen) {
        co_await Engine::Seconds(0.02);
        if (!slot || !slot->chip())
            continue;
        if (convert)
            if (FieldAssistant* field = FieldAssistant::main)
                field->AddPowerup(slot->coord, secondaryType);
        // Read again after AddPowerup, so the target is the chip the cell holds now, not the one
        // it held when it was chosen.
        if (Chip* there = slot->chip()) {
            Lightning::CreateLightning(3, &gameObject(), &there->gameObject(), ColourOf(there->id));
            targets.emplace_back(there);
        }
    }
    co_await Engine::Seconds(0.1);
    EventCounter();

    for (const Engine::Ref<Chip>& target : targets) {
        // An earlier target may have taken this one with it, for instance when converted bombs
        // stand side by side; its reference is then empty or it is already being destroyed.
        if (!target || target->destroying)
            continue;
        target->SetScore(0.3f);
        if (const Slot* s = target->slot.get()) {
            const int2 coord = s->coord;
            BlockCrush(coord, true, false);
            JellyCrush(coord);
        }
        if (target) {
            target->jamType = c->jamType;
            target->DestroyChip();
        }
        co_await Engine::Seconds(0.02);
    }
    co_await Engine::Seconds(0.1);
    c->SetGravity(true);
    if (const int2 at = OwnCoord(); at != int2::Null)
        JellyCrush(at);

    const std::string clipHit = "Hit"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipHit);
    c->Play("Destroying");
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
    c->SetBusy(false);
    c->ParentRemove();
    // Set off as a single explosion the chip removes itself; a mix leaves it to us.
    if (!c->destroying)
        Engine::Destroy(&gameObject());
}

} // namespace Zelk
