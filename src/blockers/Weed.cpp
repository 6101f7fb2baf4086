#include "blockers/Weed.h"

#include "audio/AudioAssistant.h"
#include "board/AnimationSpeed.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "core/Utils.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

#include <algorithm>

namespace Zelk {

thread_local std::vector<Engine::Ref<Weed>> Weed::all;
thread_local std::int32_t Weed::seed = 0;
thread_local std::int32_t Weed::lastWeedCrush = 0;

namespace {

// A cell a weed may grow into: no blocker, and no sugar drop, which must always be able to reach its exit.
bool FreeForWeed(const Slot* s) {
    if (!s || s->block)
        return false;
    const Chip* c = s->chip();
    return !c || c->chipType != "Sugar";
}

} // namespace

void Weed::Awake() {
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    // A patch of weeds copied from one template must not sway in step.
    AnimationSpeed::Desynchronise(gameObject(), anim.get(), 0.7f, 1.2f);
}

void Weed::Initialize() {
    eventCountBorn = CurrentEvent();
    all.emplace_back(this);
}

void Weed::BlockCrush(bool force) {
    if ((eventCountBorn == CurrentEvent() && !force) || destroying)
        return;
    // This swap will not make weeds grow.
    lastWeedCrush = SessionAssistant::main ? SessionAssistant::main->swapEvent : 0;
    eventCountBorn = CurrentEvent();
    if (Slot* s = slot.get())
        s->SetScore(1.0f);
    StartCoroutine(RemovingRoutine());
}

Engine::Routine Weed::RemovingRoutine() {
    destroying = true;
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, transform().position());
    AudioAssistant::Shot("WeedCrush");
    if (anim)
        anim->Play("JellyDestroy");
    while (anim && anim->IsPlaying())
        co_await Engine::NextFrame();
    // Unlike a block, the weed holds its cell until it has withered away.
    if (Slot* s = slot.get(); s && s->block.get() == this)
        s->SetBlock(nullptr);
    SlotGravity::Reshading();
    Engine::Destroy(&gameObject());
}

void Weed::OnDestroy() {
    std::erase_if(all, [this](const Engine::Ref<Weed>& w) { return !w || w.get() == this; });
}

void Weed::Grow() {
    // One entry per weed beside a cell, so a cell between two weeds is twice as likely to be overgrown.
    std::vector<Slot*> candidates;
    for (const Engine::Ref<Weed>& ref : all) {
        const Weed* weed = ref.get();
        // A weed that has taken its hit is only playing out its end; it no longer spreads.
        if (!weed || weed->destroying || !weed->slot)
            continue;
        for (Side side : Utils::straightSides)
            if (Slot* s = (*weed->slot)[side]; FreeForWeed(s))
                candidates.push_back(s);
    }

    bool grew = false;
    while (seed >= 1 && !candidates.empty()) {
        const auto drawn =
            static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())));
        Slot* s = candidates[drawn];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
        // Drawn again after a weed grew there in this same growth: a cell holds one blocker, so draw anew.
        if (s->block)
            continue;
        ContentAssistant* catalogue = ContentAssistant::main;
        Engine::GameObject* o = catalogue ? catalogue->GetItem("Weed", s->transform().position()) : nullptr;
        Weed* weed = o ? o->GetComponent<Weed>() : nullptr;
        if (!weed) {
            // Without the template nothing can grow; the pending growth waits rather than eating chips.
            if (o)
                Engine::Destroy(o);
            break;
        }
        // Swallowed whole: no score, no jam, and a power-up does not go off.
        if (Chip* c = s->chip())
            c->HideChip(false);
        o->name = "New_Weed";
        o->transform().SetParent(&s->transform());
        s->SetBlock(weed);
        weed->slot = s;
        AudioAssistant::Shot("WeedCreate");
        weed->Initialize();
        --seed;
        grew = true;
    }
    // The new weed stops the chips from above: the cells below it now fill only by sliding.
    if (grew)
        SlotGravity::Reshading();
}

bool Weed::AnyOnBoard() {
    return std::any_of(all.begin(), all.end(), [](const Engine::Ref<Weed>& w) { return bool(w); });
}

bool Weed::GrowthDue() {
    const SessionAssistant* session = SessionAssistant::main;
    return session && AnyOnBoard() && lastWeedCrush < session->swapEvent;
}

void Weed::ResetAll() {
    all.clear();
    seed = 0;
    lastWeedCrush = 0;
}

} // namespace Zelk
