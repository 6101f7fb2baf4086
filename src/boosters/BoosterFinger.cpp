/*
 * Runs the finger booster as one routine: wait for an idle board, wait for a tap on a plain chip,
 * play the finger, then spend the item and add a drawn power-up at that cell. Finish comes last
 * because it removes this object.
 */
#include "boosters/BoosterFinger.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

namespace Zelk {

namespace {

// 35 % simple bomb, 35 % cross bomb, 20 % colour bomb, 10 % rainbow heart.
const char* DrawPowerup() {
    // One draw is held against running totals, 0.35, then 0.35 + 0.35 = 0.7, then 0.9, so the
    // order of the tests matters: 0.5 fails the first and gives a cross bomb.
    const float r = Engine::Random::value();
    if (r < 0.35f)
        return "SimpleBomb";
    if (r < 0.7f)
        return "CrossBomb";
    if (r < 0.9f)
        return "ColorBomb";
    return "RainbowHeart";
}

} // namespace

Engine::Routine BoosterFinger::Logic() {
    HidePart(finger.get());
    co_await BoosterButton::WaitForIdleBoard(0.1f);
    Engine::Ref<Slot> target;
    for (;;) {
        if (Slot* tapped = TappedSlot())
            target = tapped;
        if (target && target->chip() && target->chip()->chipType == "SimpleChip")
            break;
        co_await Engine::NextFrame();
    }
    AudioAssistant::Shot("MagicFinger");
    ShowPart(finger.get(), target->transform().position());
    co_await Engine::Seconds(2);

    // The cell may have gone during the two seconds; it is tested first, so no finger is spent
    // without a target.
    if (target && BoosterButton::SpendItem("finger")) {
        const std::string powerup = DrawPowerup();
        if (FieldAssistant::main)
            FieldAssistant::main->AddPowerup(target->coord, powerup);
        if (SessionAssistant::main)
            SessionAssistant::main->EventCounter();
    }
    const Engine::Ref<Engine::Animation> part = finger;
    co_await PlayToEnd(part);
    Finish();
}

} // namespace Zelk
