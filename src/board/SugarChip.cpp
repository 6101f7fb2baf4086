#include "board/SugarChip.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

#include <algorithm>

namespace Zelk {

thread_local std::int32_t SugarChip::live_count = 0;

void SugarChip::SetLive(bool value) {
    if (value == live_)
        return;
    live_ = value;
    live_count += value ? 1 : -1;
}

void SugarChip::Awake() {
    chip_ = GetComponent<Chip>();
    SetLive(true);
    if (chip_)
        chip_->destroyable = false;
    AudioAssistant::Shot("SugarCreate");
}

void SugarChip::OnDestroy() {
    if (live_)
        SetLive(false);
}

ChipList& SugarChip::GetDangeredChips(ChipList& stack) {
    if (chip_)
        stack.push_back(chip_.get());
    return stack;
}

void SugarChip::Update() {
    Chip* c = chip_.get();
    const SessionAssistant* session = SessionAssistant::main;
    if (!c || c->destroying || !c->slot || !session || !session->CanIWait())
        return;
    // A blocker on the exit would take the hit instead, and the drop would count again every frame.
    if (!c->slot->sugarDropSlot || c->slot->block || !c->IsAtHome())
        return;
    c->destroyable = true;
    ++SessionAssistant::main->targetSugarDropsCount;
    c->DestroyChip();
}

Engine::Routine SugarChip::Destroying() {
    Chip* c = chip_.get();
    if (!c)
        co_return;
    c->SetBusy(true);
    AudioAssistant::Shot("SugarCrush");
    co_await Engine::Seconds(0.2);

    c->SetBusy(false);
    c->ParentRemove();
    float v = 0;
    // The rise is drawn before the sideways push, written out: a constructor's arguments have no order of
    // their own, and another compiler would have drawn them the other way round.
    const float rise = Engine::Random::Range(1.0f, 5.0f);
    const float sideways = Engine::Random::Range(-3.0f, 3.0f);
    const Engine::Vector3 throwing = Engine::Vector3(sideways, rise, 0) + c->impulse;
    c->impulse = Engine::Vector3::zero();
    for (auto* sr : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        sr->sortingLayerName = "UI";
    const float spin = Engine::Random::Range(-30.0f, 30.0f);
    const float growth = Engine::Random::Range(0.2f, 0.8f);

    Engine::Transform& t = transform();
    while (t.position().y > -10) {
        const float dt = Engine::Time::deltaTime();
        v = std::min(v + 20 * dt, 40.0f);
        const float s = t.localScale.x;
        t.SetPosition(t.position() + throwing * dt * s - Engine::Vector3(0, v * dt * s, 0));
        t.localRotation += spin * dt;
        t.localScale += Engine::Vector3(growth, growth, growth) * dt;
        co_await Engine::NextFrame();
    }
}

} // namespace Zelk
