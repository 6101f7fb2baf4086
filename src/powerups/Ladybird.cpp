/*
 * Flies a ladybird from its cell to a chosen one and hits it there, planting a seed power-up first
 * if it carries one. Destroying drives it all: it leaves the cell, lets FindTarget choose and
 * reserve a target, steers the flight frame by frame, strikes, then calls Release. The
 * reservations sit in targetStack, shared by the ladybirds, so that birds in the air together
 * spread over different cells. A mix makes a swarm of new birds and sends each through that same
 * Destroying.
 */
#include "powerups/Ladybird.h"

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zelk {

thread_local std::vector<Engine::Ref<Slot>> Ladybird::targetStack;

namespace {

using Engine::Vector3;

// Entries whose cell is gone read as null and so never match a live slot.
bool Reserved(const Slot* slot) {
    return std::any_of(Ladybird::targetStack.begin(), Ladybird::targetStack.end(),
                       [slot](const Engine::Ref<Slot>& r) { return r.get() == slot; });
}

// Null for an empty list, which FindTarget takes as the sign to fall back or give up.
template <class T> T* AnyOf(const std::vector<T*>& list) {
    return list.empty()
               ? nullptr
               : list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The unsigned angle between two directions of the view plane, in degrees.
float AngleBetween(Vector3 a, Vector3 b) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A bird that has not moved has no direction: 0 means no turn, and the division below is
    // avoided.
    if (la <= 0 || lb <= 0)
        return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

// Positive degrees turn counter-clockwise: (0, 1) turned by 90 becomes (-1, 0).
Vector3 Turned(Vector3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return Vector3(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), 0);
}

} // namespace

// A bird removed in mid-flight would otherwise leave its cell closed to the others.
void Ladybird::OnDestroy() {
    Release();
}

// The entry is found through `target`, so this must run before `target` is cleared.
void Ladybird::Release() {
    if (const Slot* t = target.get())
        std::erase_if(targetStack, [t](const Engine::Ref<Slot>& r) { return r.get() == t; });
    // Cells gone with the board leave empty entries behind; they reserve nothing.
    std::erase_if(targetStack, [](const Engine::Ref<Slot>& r) { return !r; });
}

// Only the bird itself is listed, since its target is not chosen until it takes off.
ChipList& Ladybird::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (own && std::find(stack.begin(), stack.end(), own) == stack.end())
        stack.push_back(own);
    return stack;
}

// On a level whose target is blocks it draws among unreserved block cells, otherwise among the
// chips of highest potential. If that yields nothing, any unreserved cell will do, even an empty
// one. The chosen cell is reserved before returning, so a caller must see to its Release; null
// means no cell was free.
Slot* Ladybird::FindTarget() {
    const LevelProfile* level = LevelProfile::main.get();
    Slot* chosen = nullptr;
    if (level && level->target == FieldTarget::Block) {
        std::vector<Slot*> blocks;
        for (const auto& [coord, ref] : Slot::all)
            if (Slot* s = ref.get(); s && IBlock::Is(s->block.get(), BlockKind::Block) && !Reserved(s))
                blocks.push_back(s);
        chosen = AnyOf(blocks);
    } else {
        std::vector<Chip*> best;
        std::int32_t top = 0;
        for (const auto& [coord, ref] : Slot::all) {
            Slot* s = ref.get();
            Chip* c = s ? s->chip() : nullptr;
            if (!c || c->busy() || c->chipType == "Ladybird" || !c->destroyable || c->destroying ||
                Reserved(s))
                continue;
            const std::int32_t worth = c->GetPotencial();
            // The first candidate sets the mark whatever its worth. Worths of 1, 3, 3, 2 leave the
            // two chips worth 3 in the list.
            if (best.empty() || worth > top) {
                best.clear();
                top = worth;
            }
            if (worth == top)
                best.push_back(c);
        }
        // Cells already holding this bird's jam gain nothing from it. If that empties the list,
        // the choice falls to any free cell, not to the next best worth.
        if (const Chip* own = chip(); own && !own->jamType.empty())
            std::erase_if(best, [own](const Chip* c) { return Jam::GetType(c->slot.get()) == own->jamType; });
        if (Chip* c = AnyOf(best))
            chosen = c->slot.get();
    }
    if (!chosen) {
        std::vector<Slot*> free;
        for (const auto& [coord, ref] : Slot::all)
            if (Slot* s = ref.get(); s && !Reserved(s))
                free.push_back(s);
        chosen = AnyOf(free);
    }
    if (chosen)
        targetStack.emplace_back(chosen);
    return chosen;
}

bool Ladybird::HoldsAChip(const Slot& slot) {
    return !slot.block || slot.block->CanItContainChip();
}

// Compares squared distances, which order the same as real ones: from (2, 2), a cell at (4, 3)
// scores 5 and beats (2, 5) with 9. On a tie the cell met first stays. Null when no cell
// qualifies.
Slot* Ladybird::NearestCellForTheSeed(int2 from) {
    Slot* nearest = nullptr;
    int best = 0;
    for (const auto& [coord, ref] : Slot::all) {
        Slot* s = ref.get();
        const Chip* c = s ? s->chip() : nullptr;
        // An empty cell is welcome; an occupied one must hold a chip the seed may replace.
        // Reserved cells belong to other birds, or are this bird's own blocked target.
        if (!s || !HoldsAChip(*s) || Reserved(s) ||
            (c && (!c->destroyable || c->destroying || c->busy() || c->chipType == "Sugar")))
            continue;
        const int d = (coord.x - from.x) * (coord.x - from.x) + (coord.y - from.y) * (coord.y - from.y);
        if (!nearest || d < best) {
            nearest = s;
            best = d;
        }
    }
    return nearest;
}

// The block and jelly are hit even when the cell has no chip; score and shove need one.
bool Ladybird::Crush(int2 coord) {
    BlockCrush(coord, false, false);
    JellyCrush(coord);
    if (Slot* slot = Slot::GetSlot(coord); slot && slot->chip()) {
        HitChip(slot, 3.0f);
        Explode(slot->transform().position(), 3, 7);
    }
    return InsideBoard(coord);
}

Engine::Routine Ladybird::Destroying() {
    if (BornThisEvent())
        co_return;
    Chip* c = chip();
    c->SetBusy(true);
    c->SetGravity(false);
    c->Play("Flying");
    AudioAssistant::Shot("LadybirdCreate");
    for (Engine::Renderer* r : gameObject().GetComponentsInChildren<Engine::Renderer>(true))
        r->sortingLayerName = "Foreground";
    // The bird's own cell is hit now, because OwnCoord gives Null once ParentRemove has run.
    if (const int2 own = OwnCoord(); own != int2::Null) {
        BlockCrush(own, false, false);
        JellyCrush(own);
    }
    c->ParentRemove();

    const Vector3 start = transform().position();
    Vector3 last = start;
    // A target set beforehand is kept; only FindTarget adds a reservation.
    if (!target)
        target = FindTarget();

    // With every cell reserved there is nowhere to fly: the ladybird only vanishes.
    if (target) {
        const float distance = (target->transform().position() - start).magnitude();
        // Progress per second, for a speed of 3 to 4 units: over 7 units a draw of 3.5 gives 0.5,
        // a flight of two seconds. The lower bound on distance avoids dividing by zero.
        const float rate = Engine::Random::Range(3.0f, 4.0f) / std::max(distance, 1e-3f);
        const Vector3 along =
            distance > 0 ? (target->transform().position() - start) * (1 / distance) : Vector3();
        // A sideways vector, square to the flight line and 0.2 to 0.4 of its length: 1 to 2 units
        // on a flight of 5.
        Vector3 bow = Vector3(-along.y, along.x, 0) * (distance * Engine::Random::Range(0.2f, 0.4f));
        if (Engine::Random::value() > 0.5f)
            bow = bow * -1.0f;
        // The target is tested each frame because its cell can vanish during the wait, and its
        // position is read again so the bird follows a cell that moves.
        for (float t = 0; t < 1 && target;) {
            t += Engine::Time::deltaTime() * rate;
            // The sine is 0 at take-off and returns to about 0 as t reaches 1, so the path bends
            // aside yet still comes in at the target.
            const Vector3 aim =
                target->transform().position() + bow * std::sin(t * std::numbers::pi_v<float>);
            const Vector3 position =
                start + (aim - start) * EasingFunctions::easeInOutQuad(Engine::Clamp01(t));
            transform().SetPosition(position);
            if (Engine::GameObject* body = directionSprite.get()) {
                const Vector3 step = position - last;
                const float rotation = body->transform().localRotation;
                const Vector3 up = Turned(Vector3(0, 1, 0), rotation);
                const Vector3 left = Turned(Vector3(-1, 0, 0), rotation);
                float a = AngleBetween(up, step);
                // AngleBetween has no sign. A step more than 90 degrees from the body's left goes
                // to its right, which is a clockwise, negative turn.
                if (AngleBetween(left, step) > 90)
                    a = -a;
                // Turns by a share of the remaining angle: at 60 frames a second, a quarter of it
                // each frame.
                body->transform().localRotation = rotation + a * Engine::Time::deltaTime() * 15;
            }
            last = position;
            co_await Engine::NextFrame();
        }
    }

    if (target) {
        EventCounter();
        // A block fills its cell: a seed put there would neither go off nor stay put. The block takes the
        // hit first, and the seed goes into its cell only once that can hold a chip again, else into the
        // nearest cell that can.
        bool crushed = false;
        Engine::Ref<Slot> cell = target;
        if (!seed.empty() && !HoldsAChip(*target)) {
            Crush(target->coord);
            crushed = true;
            // The hit may have cleared the block, so the cell is asked again. With no other cell
            // to be had, `cell` is empty and no seed is planted.
            cell = HoldsAChip(*target) ? target.get() : NearestCellForTheSeed(target->coord);
        }
        Engine::Ref<Chip> made;
        if (!seed.empty() && cell)
            if (FieldAssistant* field = FieldAssistant::main) {
                made = field->AddPowerup(cell->coord, seed);
                // Held busy through the frame below, so that no other bird's FindTarget picks it.
                if (made)
                    made->SetBusy(true);
                co_await Engine::NextFrame();
                // The seed was born in the event opened above and could not go off in it, so
                // another opens before the hit.
                EventCounter();
            }
        // A target already crushed for its block is not hit twice; then only the seed is hit,
        // wherever it was planted.
        if (!crushed && target)
            Crush(target->coord);
        else if (made && made->slot)
            HitChip(made->slot.get(), 3.0f);
        // A seed the hit could not take (a branch over the cell) must not stay reserved for ever.
        if (made && !made->destroying)
            made->SetBusy(false);
    }

    c->SetBusy(false);
    c->SetGravity(true);
    AudioAssistant::Shot("LadybirdCrush");
    EventCounter();
    Release();
    target = nullptr;
    co_await Engine::Seconds(0.1);

    c->Play("Destroying");
    Explode(transform().position(), 5, 7);
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
}

// Type and id are copied here because the secondary may be gone by the time the routine reads
// them.
void Ladybird::LadybirdsMix(Chip& secondary) {
    StartCoroutine(LadybirdsMixRoutine(secondary.chipType, secondary.id));
}

Engine::Routine Ladybird::LadybirdsMixRoutine(std::string secondaryType, std::int32_t secondaryId) {
    Chip* c = chip();
    c->SetBusy(true);
    c->destroyable = false;
    co_await Engine::NextFrame();

    const bool pair = secondaryType == "Ladybird";
    // The loop below includes `count` itself, so a pair sends up to six birds and any other mix up
    // to four.
    const int count = pair ? 5 : 3;
    TakeOwnJam();
    std::vector<Engine::Ref<Ladybird>> swarm;
    ContentAssistant* catalogue = ContentAssistant::main;
    for (int i = 0; i <= count && catalogue; ++i) {
        // A secondary without a chip colour has no ladybird of its own: the swarm takes this one's colour.
        std::int32_t colour = Engine::Random::value() <= 0.5f ? secondaryId : c->id;
        // Also keeps the index within the six colours: a secondary id of -1 with an own id of 3
        // gives 3.
        if (colour < 0 || colour > 5)
            colour = std::clamp(c->id, 0, 5);
        Engine::GameObject* o =
            catalogue->GetItem(std::string("Ladybird") + Chip::chipTypes[static_cast<std::size_t>(colour)]);
        Ladybird* bird = o ? o->GetComponent<Ladybird>() : nullptr;
        Chip* birdChip = bird ? bird->chip() : nullptr;
        if (!birdChip)
            continue;
        // Held undestroyable until its turn in the launch loop, which undoes this flag and the
        // next.
        birdChip->destroyable = false;
        // Out of any cell until it flies: counted as leaving the board, which is where it is going.
        birdChip->destroying = true;
        if (Slot::folder)
            o->transform().SetParent(&Slot::folder->transform(), false);
        o->transform().SetPosition(transform().position());
        o->transform().localScale = Vector3(1, 1, 1);
        if (Engine::Transform* body = o->transform().Find("LadybirdBody"))
            body->localRotation = world().effectsRandom().Range(0.0f, 360.0f);
        birdChip->jamType = c->jamType;
        // Each bird carries the other power-up to plant where it lands; a pair of ladybirds
        // carries none.
        if (!pair)
            bird->seed = secondaryType;
        swarm.emplace_back(bird);
    }
    c->Minimize();
    // The birds were made in the current event and could not go off during it.
    EventCounter();

    // Birds leave in order, each once its clip has ended. The Ref is tested again after the wait,
    // since a bird can be removed meanwhile.
    for (const Engine::Ref<Ladybird>& bird : swarm) {
        while (bird && bird->chip() && bird->chip()->IsPlaying())
            co_await Engine::NextFrame();
        if (!bird || !bird->chip())
            continue;
        Chip* birdChip = bird->chip();
        birdChip->destroying = false;
        birdChip->destroyable = true;
        birdChip->jamType = c->jamType;
        birdChip->DestroyChip();
    }
    // The mixing chip stays until the last bird is launched, because the loop still reads its jam
    // type.
    c->SetBusy(false);
    c->HideChip(false);
}

} // namespace Zelk
