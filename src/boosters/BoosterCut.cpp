#include "boosters/BoosterCut.h"

#include "blockers/Jam.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "engine/Animation.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"

namespace Zelk {

namespace {

// Counts the spoon's strike as an interface animation for as long as it lives, so no page change cuts it
// short, and lets go however the routine ends.
class AnimationCount {
public:
    AnimationCount() { ++CPanel::uiAnimation; }
    ~AnimationCount() { Release(); }
    AnimationCount(const AnimationCount&) = delete;
    AnimationCount& operator=(const AnimationCount&) = delete;
    void Release() {
        if (held_)
            --CPanel::uiAnimation;
        held_ = false;
    }

private:
    bool held_ = true;
};

} // namespace

Engine::Routine BoosterCut::Logic() {
    HidePart(spoon.get());
    co_await BoosterButton::WaitForIdleBoard(0.1f);
    Engine::Ref<Slot> target;
    for (;;) {
        if (Slot* tapped = TappedSlot())
            target = tapped;
        // Empty cells and cells under a blocker may be chosen; a sugar drop must reach its exit.
        if (target && !(target->chip() && target->chip()->chipType == "Sugar"))
            break;
        co_await Engine::NextFrame();
    }
    ShowPart(spoon.get(), target->transform().position());
    AnimationCount animating;
    co_await Engine::Seconds(0.91);

    if (target && BoosterButton::SpendItem("spoon")) {
        const int2 coord = target->coord;
        if (FieldAssistant* field = FieldAssistant::main) {
            field->BlockCrush(coord, false, false);
            field->JellyCrush(coord);
        }
        if (SessionAssistant::main)
            SessionAssistant::main->EventCounter();
        if (target)
            if (Chip* chip = target->chip()) {
                chip->jamType = Jam::GetType(target.get());
                chip->DestroyChip();
            }
    }
    const Engine::Ref<Engine::Animation> part = spoon;
    co_await PlayToEnd(part);
    animating.Release();
    Finish();
}

} // namespace Zelk
