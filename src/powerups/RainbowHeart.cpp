#include "powerups/RainbowHeart.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "powerups/Lightning.h"

#include <algorithm>

namespace Zelk {

// Half the number of cells, rounded down, plus one: 41 for a board of 81 cells.
std::int32_t RainbowHeart::GetPotencial() {
    return static_cast<std::int32_t>(Slot::all.size() / 2 + 1);
}

// The walks are random, so every chip not already being destroyed is reported as in danger.
// Finding its own chip in the stack means this heart has been asked already, which ends mutual
// recursion between power-ups.
ChipList& RainbowHeart::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (!own || std::find(stack.begin(), stack.end(), own) != stack.end())
        return stack;
    for (const auto& [coord, ref] : Slot::all)
        if (Chip* c = ref ? ref->chip() : nullptr; c && !c->destroying)
            stack.push_back(c);
    // The loop skips chips being destroyed, which may include the heart itself, so it is added
    // here if still absent.
    if (std::find(stack.begin(), stack.end(), own) == stack.end())
        stack.push_back(own);
    return stack;
}

bool RainbowHeart::Taken(const Chip* c) const {
    return std::any_of(chips.begin(), chips.end(), [c](const Engine::Ref<Chip>& r) { return r.get() == c; });
}

Engine::Routine RainbowHeart::Destroying() {
    const std::string noPowerup; // named: see the routine rules in docs/engine.md
    co_await DestroyChipFunction(noPowerup);
}

void RainbowHeart::RainbowMix(Chip& secondary) {
    // The session has already hidden the partner: a heart made in this very event (by the last match, or
    // by the start-up booster, which opens none) would drop the mix by its birth rule and lose it. The mix
    // opens an event of its own instead, as the line bombs' does.
    if (birth == EventCount())
        EventCounter();
    if (Chip* c = chip())
        c->destroying = true;
    mixing_ = true;
    StartCoroutine(DestroyChipFunction(secondary.chipType));
}

Engine::Routine RainbowHeart::DestroyChipFunction(std::string powerup) {
    if (BornThisEvent())
        co_return;
    Chip* c = chip();
    if (!c->destroying)
        co_return;
    c->SetBusy(true);
    c->SetGravity(false);
    c->Play("Match");
    AudioAssistant::Shot("RainbowHeartCrush");
    EventCounter();
    if (const int2 at = OwnCoord(); at != int2::Null)
        JellyCrush(at);
    // The heart counts as taken from the start, so no walk can step back onto it. The counter must
    // also be set before any branch runs, since each one lowers it.
    chips.emplace_back(c);
    branchCount = GetBranchCount();
    TakeOwnJam();

    for (int i = 0; i < GetBranchCount(); ++i)
        StartCoroutine(LightningBranch(powerup));
    // The heart keeps its cell until the branches are done, because they start from its slot and
    // read its jamType throughout.
    while (branchCount != -1)
        co_await Engine::NextFrame();

    c->ParentRemove();
    c->SetBusy(false);
    c->SetGravity(true);
    c->Play("Destroying");
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
    if (mixing_)
        Engine::Destroy(&gameObject());
}

Engine::Routine RainbowHeart::LightningBranch(std::string powerup) {
    co_await Engine::Seconds(0.1);
    Chip* heart = chip();
    Engine::Ref<Slot> current = heart->slot;
    const Engine::Ref<Slot> start = current;
    int tries = 10;
    int steps = 10;
    Engine::Ref<Lightning> lightning;
    std::vector<Engine::Ref<Chip>> branch;
    const auto inBranch = [&branch](const Chip* x) {
        return std::any_of(branch.begin(), branch.end(),
                           [x](const Engine::Ref<Chip>& r) { return r.get() == x; });
    };

    while (tries > 0 && steps > 0 && current) {
        std::vector<Slot*> near;
        for (Side side : Utils::allSides)
            if (Slot* s = (*current)[side])
                near.push_back(s);
        Slot* next =
            near.empty()
                ? nullptr
                : near[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(near.size())))];
        Chip* from = current->chip();
        Chip* to = next ? next->chip() : nullptr;
        // Only onto a chip the walk may destroy: a sugar drop (or a power-up held in its mix) is no step.
        if (!to || to->destroying || !to->destroyable || !from || Taken(to) || inBranch(to)) {
            --tries;
            continue;
        }
        chips.emplace_back(to);
        branch.emplace_back(to);
        if (lightning)
            lightning->FadeOut();
        lightning = Lightning::CreateLightning(0, &from->gameObject(), &to->gameObject(), ColourOf(to->id));
        --steps;
        from->SetScore(0.3f);
        from->jamType = heart->jamType;
        from->DestroyChip();
        current = next;
        co_await Engine::Seconds(0.02);
    }

    // A walk that never left the heart's cell has no cell of its own to leave the power-up in.
    if (!powerup.empty() && current && current.get() != start.get()) {
        const bool keep = powerup == "RainbowHeart" || powerup == "UltraColorBomb";
        FieldAssistant* field = FieldAssistant::main;
        const Engine::Ref<Chip> made = field ? field->AddPowerup(current->coord, powerup) : nullptr;
        if (made && current)
            made->transform().SetPosition(current->transform().position());
        // Out of the other walks: one that ended on it would put its own power-up in its place.
        if (made)
            chips.emplace_back(made);
        co_await Engine::NextFrame();
        if (!keep && made) {
            while (made && made->IsPlaying())
                co_await Engine::NextFrame();
            EventCounter();
            if (made) {
                made->jamType = heart->jamType;
                made->DestroyChip();
            }
        }
    }

    if (lightning) {
        lightning->FadeOut();
        if (Chip* last = current ? current->chip() : nullptr) {
            last->jamType = heart->jamType;
            last->DestroyChip();
        }
    }

    --branchCount;
    while (branchCount >= 1)
        co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    branchCount = -1;
}

} // namespace Zelk
