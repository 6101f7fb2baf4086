#include "powerups/CrossBomb.h"

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace Zelk {

namespace {

// The arm or wave children of the straight sides, in the order they are checked.
constexpr std::array<std::pair<Side, const char*>, 4> kArms{
    {{Side::Left, "Left"}, {Side::Right, "Right"}, {Side::Top, "Top"}, {Side::Bottom, "Bottom"}}};

// Removes the children named `prefix` + side of the straight sides not in `sides`.
void RemoveUnusedArms(Engine::GameObject& object, const std::vector<Side>& sides, const std::string& prefix) {
    for (const auto& [side, name] : kArms) {
        if (std::find(sides.begin(), sides.end(), side) != sides.end())
            continue;
        if (Engine::Transform* child = object.transform().Find(prefix + name))
            Engine::Destroy(&child->gameObject());
    }
}

int2 Along(int2 from, Side side, int distance) {
    const int2 o = Utils::SideOffset(side);
    return int2(from.x + o.x * distance, from.y + o.y * distance);
}

} // namespace

std::int32_t CrossBomb::GetPotencial() {
    const int2 size = BoardSize();
    return size.x + size.y - 1;
}

ChipList& CrossBomb::GetDangeredChips(ChipList& stack) {
    Chip* own = chip();
    if (!own || !own->slot || std::find(stack.begin(), stack.end(), own) != stack.end())
        return stack;
    stack.push_back(own);
    const int2 c = own->slot->coord;
    for (int i = 1; i <= 11; ++i)
        for (Side side : sides)
            if (const Slot* s = Slot::GetSlot(Along(c, side, i)); s && s->chip())
                s->chip()->GetDangeredChips(stack);
    return stack;
}

bool CrossBomb::Freez(int2 coord) {
    if (Slot* slot = Slot::GetSlot(coord))
        if (Chip* c = slot->chip();
            c && !c->busy() && c->destroyable && !IBlock::Is(slot->block.get(), BlockKind::Branch)) {
            c->SetBusy(true);
            frozen_.emplace_back(c);
        }
    return InsideBoard(coord);
}

bool CrossBomb::Crush(int2 coord, const std::string& jamType) {
    BlockCrush(coord, false, true);
    JellyCrush(coord);
    if (Slot* slot = Slot::GetSlot(coord)) {
        Jam::JamIt(slot, jamType);
        if (Chip* c = slot->chip()) {
            c->SetScore(0.3f);
            c->jamType = jamType;
            c->DestroyChip();
            // A chip the hit could not take (a power-up born in this event, one under a blocker) would
            // keep the reservation of Freez for ever, and the board would never be still again. Only our
            // own reservation: a mixing power-up holds itself busy and undestroyable, and let go here it
            // was free for a teleport to carry off in the middle of its mix.
            const auto mine = std::find_if(frozen_.begin(), frozen_.end(),
                                           [c](const Engine::Ref<Chip>& r) { return r.get() == c; });
            if (mine != frozen_.end()) {
                frozen_.erase(mine);
                if (!c->destroying)
                    c->SetBusy(false);
            }
            Explode(slot->transform().position(), 3, 20);
        }
    }
    return InsideBoard(coord);
}

void CrossBomb::ReleaseFrozen() {
    for (const Engine::Ref<Chip>& c : frozen_)
        if (c && !c->destroying)
            c->SetBusy(false);
    frozen_.clear();
}

void CrossBomb::OnDestroy() {
    // Removed half-way (its cell given to another power-up): what it held must not stay busy for good.
    ReleaseFrozen();
}

void CrossBomb::FreezRays(int2 from, const std::vector<Side>& rays) {
    for (int b = 1;; ++b) {
        bool inside = false;
        for (Side side : rays)
            inside = Freez(Along(from, side, b)) || inside;
        if (!inside)
            break;
    }
}

void CrossBomb::Wave(int2 coord) {
    if (const Slot* slot = Slot::GetSlot(coord))
        Explode(slot->transform().position(), 3, 20);
}

Engine::Routine CrossBomb::Destroying() {
    if (BornThisEvent())
        co_return;
    Chip* c = chip();
    c->SetBusy(true);

    // Home into its cell first, so the rays leave from where the player sees the bomb.
    while (c->slot && !(c->transform().localPosition == Engine::Vector3::zero())) {
        c->transform().localPosition = Engine::Vector3::MoveTowards(
            c->transform().localPosition, Engine::Vector3::zero(), 10 * Engine::Time::deltaTime());
        co_await Engine::NextFrame();
    }

    RemoveUnusedArms(gameObject(), sides, "Side");
    c->Play("Destroying");
    AudioAssistant::Shot("CrossBombCrush");

    const int2 at = OwnCoord();
    c->ParentRemove();
    if (at != int2::Null) {
        BlockCrush(at, false, false);
        JellyCrush(at);
        FreezRays(at, sides);

        co_await Rays(at, sides, 0.02);
        co_await Engine::Seconds(0.1);
    }

    ReleaseFrozen();
    c->SetBusy(false);
    const std::string clipDestroying = "Destroying"; // named: see the routine rules in docs/engine.md
    co_await WhilePlaying(clipDestroying);
}

Engine::Routine CrossBomb::Rays(int2 from, std::vector<Side> rays, double step) {
    co_await Engine::Seconds(step);
    for (int path = 1;; ++path) {
        int inside = 0;
        for (Side side : rays)
            if (Crush(Along(from, side, path), chip() ? chip()->jamType : std::string()))
                ++inside;
        if (inside == 0)
            break;
        co_await Engine::Seconds(step);
    }
}

void CrossBomb::LineMix(Chip& secondary) {
    (void)secondary;
    sides.assign(Utils::straightSides.begin(), Utils::straightSides.end());
    // Mixes go off whatever the event of their birth; this one goes through the single explosion, which
    // would drop a bomb made by the very last match, so the mix opens an event of its own.
    if (birth == EventCount())
        EventCounter();
    if (Chip* c = chip())
        c->DestroyChip();
}

void CrossBomb::CrossMix(Chip& secondary) {
    (void)secondary;
    StartCoroutine(CrossMixRoutine());
}

Engine::Routine CrossBomb::CrossMixRoutine() {
    Chip* c = chip();
    c->SetBusy(true);
    c->destroyable = false;
    EventCounter();
    CreateEffect("CrossMixEffect", c->transform().position());
    AudioAssistant::Shot("CrossBombCrush");
    c->Minimize();
    const int2 at = OwnCoord();
    if (at != int2::Null) {
        BlockCrush(at, false, false);
        JellyCrush(at);
        const std::vector<Side> rays(Utils::allSides.begin(), Utils::allSides.end());
        FreezRays(at, rays);
        TakeOwnJam();
        co_await Rays(at, rays, 0.05);
    }
    // It keeps its (shrunk) cell for this last pause: a chip out of its cell is one on its way out, and
    // HideChip is what takes it out.
    co_await Engine::Seconds(0.1);
    ReleaseFrozen();
    c->SetBusy(false);
    c->HideChip(false);
}

void CrossBomb::CrossSimpleMix(Chip& secondary) {
    (void)secondary;
    StartCoroutine(CrossSimpleMixRoutine());
}

Engine::Routine CrossBomb::CrossSimpleMixRoutine() {
    Chip* c = chip();
    c->SetBusy(true);
    c->destroyable = false;
    EventCounter();
    // This mix alone drops a jam type the bomb already carried: only jam under the bomb spreads.
    const Slot* own = OwnSlot();
    c->jamType = own && own->jam ? Jam::GetType(own) : std::string();
    if (Engine::GameObject* effect = CreateEffect("SimpleCrossMixEffect", c->transform().position()))
        RemoveUnusedArms(*effect, sides, "Wave");
    AudioAssistant::Shot("CrossBombCrush");
    c->Minimize();
    co_await Engine::Seconds(0.1);

    const int2 at = OwnCoord();
    if (at != int2::Null) {
        JellyCrush(at);
        BlockCrush(at, false, false);
        for (int i = 0; i <= 11; ++i)
            for (Side s : sides) {
                const int2 p = Along(at, s, i);
                Freez(p);
                Freez(p + Utils::SideOffset(Utils::RotateSide(s, 2)));
                Freez(p + Utils::SideOffset(Utils::RotateSide(s, -2)));
            }
        for (Side side : Utils::allSides)
            Crush(at + Utils::SideOffset(side), c->jamType);
        Wave(at);
        co_await Engine::Seconds(0.05);
        for (int path = 2; path <= 11; ++path) {
            for (Side s : sides) {
                const int2 p = Along(at, s, path);
                Crush(p, c->jamType);
                Crush(p + Utils::SideOffset(Utils::RotateSide(s, 2)), c->jamType);
                Crush(p + Utils::SideOffset(Utils::RotateSide(s, -2)), c->jamType);
                Wave(p);
            }
            co_await Engine::Seconds(0.05);
        }
    }
    ReleaseFrozen();
    c->SetBusy(false);
    c->HideChip(false);
}

} // namespace Zelk
