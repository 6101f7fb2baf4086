#include "boosters/BoosterSwitch.h"

#include "board/Chip.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "engine/Animation.h"
#include "session/SessionAssistant.h"

namespace Zelk {

namespace {

float HandRotation(Side side) {
    switch (side) {
    case Side::Top:
        return 180;
    case Side::Right:
        return 90;
    case Side::Left:
        return -90;
    default:
        return 0;
    }
}

} // namespace

void BoosterSwitch::Record(Chip* chip, Side s) {
    // Taken: further drags go nowhere until the hand's swap is under way.
    if (chipA && chipB)
        return;
    Slot* slot = chip ? chip->slot.get() : nullptr;
    Slot* neighbour = slot ? (*slot)[s] : nullptr;
    if (!neighbour)
        return;
    // The swap refuses a chip held by a blocker; such a drag would spend the hand for nothing.
    if (slot->block || neighbour->block)
        return;
    chipA = chip;
    chipB = neighbour->chip();
    side = s;
}

void BoosterSwitch::Disable() {
    if (recorder_ != 0)
        ControlAssistant::swap.RemoveListener(recorder_);
    recorder_ = 0;
    ControlAssistant::AddChipSwap();
}

Engine::Routine BoosterSwitch::Logic() {
    HidePart(hand.get());
    co_await BoosterButton::WaitForIdleBoard(0.1f);
    chipA = nullptr;
    chipB = nullptr;
    side = Side::Null;
    ControlAssistant::RemoveChipSwap();
    const Engine::Ref<BoosterSwitch> self = this;
    recorder_ = ControlAssistant::swap.AddListener([self](Chip* chip, Side s) {
        if (BoosterSwitch* hand = self.get())
            hand->Record(chip, s);
    });
    while (!chipA || !chipB)
        co_await Engine::NextFrame();

    // Touch control keeps giving its drags to the recorder, which takes no more: a real swap started in the
    // pause below would be charged the hand's bookkeeping, and the hand's own swap refused.
    if (!BoosterButton::SpendItem("hand")) {
        Finish();
        co_return;
    }
    ShowPart(hand.get(), chipA->slot ? chipA->slot->transform().position() : chipA->transform().position(),
             HandRotation(side));
    co_await Engine::Seconds(0.5);

    SessionAssistant* session = SessionAssistant::main;
    if (session && chipA && chipB) {
        const bool another = session->swaping;
        session->SwapByPlayer(chipA.get(), chipB.get(), true);
        // The swap routine charges a move and counts a swap when it ends; cancelled here at once, so the
        // hand costs no move and grows no weed. Only when this swap is really under way: a refused one
        // charges nothing to cancel, and another one's charge is not ours to cancel.
        if (!another && session->swaping) {
            --session->swapEvent;
            ++session->movesCount;
        }
    }
    Disable();
    const Engine::Ref<Engine::Animation> part = hand;
    co_await PlayToEnd(part);
    Finish();
}

} // namespace Zelk
