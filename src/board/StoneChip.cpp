/*
 * Offers its own chip as endangered and plays the stone's breaking: the clip starts at once, and a
 * tenth of a second later the chip scores and leaves its parent.
 */
#include "board/StoneChip.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"

namespace Zelk {

void StoneChip::Awake() {
    chip_ = GetComponent<Chip>();
}

ChipList& StoneChip::GetDangeredChips(ChipList& stack) {
    if (chip_)
        stack.push_back(chip_.get());
    return stack;
}

Engine::Routine StoneChip::Destroying() {
    Chip* c = chip_.get();
    if (!c)
        co_return;
    c->SetBusy(true);
    AudioAssistant::Shot("StoneCrush");
    c->Play("Destroying");
    co_await Engine::Seconds(0.1);

    c->SetBusy(false);
    c->SetScore(1);
    c->ParentRemove();
    // The effect moves under the shared folder at its world position, so it does not depend on the
    // stone's object.
    if (ContentAssistant::main)
        if (Engine::GameObject* effect =
                ContentAssistant::main->GetItem("StoneCrush", transform().position());
            effect && Slot::folder)
            effect->transform().SetParent(&Slot::folder->transform(), true);

    while (chip_ && chip_->IsPlaying("Destroying"))
        co_await Engine::NextFrame();
}

} // namespace Zelk
