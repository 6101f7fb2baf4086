#include "blockers/Branch.h"

#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace Zelk {

void Branch::Awake() {
    // The angle is only looks, so it comes from the effects stream and never shifts the game's own draws.
    const float angle = world().effectsRandom().Range(0.0f, 360.0f);
    transform().localRotation = angle < 360.0f ? angle : 0.0f;
}

void Branch::Initialize() {
    if (Slot* s = slot.get())
        gravity = s->slotGravity;
    if (gravity)
        gravity->SetEnabled(false);
    eventCountBorn = CurrentEvent();
}

void Branch::BlockCrush(bool force) {
    const std::int32_t now = CurrentEvent();
    if ((eventCountBorn == now && !force) || destroying || gameObject().IsDestroyed())
        return;
    eventCountBorn = now;
    if (ContentAssistant::main)
        ContentAssistant::main->GetItem("BranchCrush", transform().position());
    Slot* s = slot.get();
    if (s)
        s->SetScore(1.0f);
    // The cell must be free before the shading is worked out again, or the branch would still shade the
    // cells under it.
    if (s && s->block.get() == this)
        s->SetBlock(nullptr);
    ReleaseGravity();
    Engine::Destroy(&gameObject());
    SlotGravity::Reshading();
}

void Branch::OnDestroy() {
    ReleaseGravity();
}

void Branch::ReleaseGravity() {
    if (gravity)
        gravity->SetEnabled(true);
    gravity = nullptr;
}

} // namespace Zelk
