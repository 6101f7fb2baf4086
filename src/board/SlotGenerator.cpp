/*
 * Fills an empty, unblocked cell with one new chip at a time: a sugar drop if the session still
 * has some to create and the pace allows it, otherwise a simple chip or a stone by chance. It
 * sleeps while the cell is full or blocked, and the cell's SetChip and SetBlock wake it.
 */
#include "board/SlotGenerator.h"

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SugarChip.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace Zelk {

void SlotGenerator::Awake() {
    slot = GetComponent<Slot>();
    // Reshading starts its walks from cells with this flag, and WakeCell reaches the generator
    // through the back link.
    if (slot) {
        slot->generator = true;
        slot->slotGenerator = this;
    }
}

// The session, gravity blockers and delay are left out because Update waits those out awake.
bool SlotGenerator::WouldAct() const {
    return isActiveAndEnabled() && slot && !slot->chip() && !slot->block;
}

void SlotGenerator::Update() {
    SessionAssistant* session = SessionAssistant::main;
    FieldAssistant* board = FieldAssistant::main;
    if (!session || !session->enabled() || !board)
        return;
    // A full or blocked cell makes nothing until it empties or its blocker goes, and both wake it.
    if (!slot || slot->chip() || slot->block) {
        SleepUpdate();
        return;
    }
    if (!Chip::gravityBlockers.empty())
        return;
    const double now = Engine::Time::time();
    if (!Engine::Time::Reached(now - lastTime, delay))
        return;
    lastTime = now;

    const Side from =
        Utils::MirrorSide(slot->slotGravity ? slot->slotGravity->gravityDirection : Side::Bottom);
    const Engine::Vector3 spawn =
        slot->transform().position() + Engine::Vector3(static_cast<float>(Utils::SideOffsetX(from)),
                                                       static_cast<float>(Utils::SideOffsetY(from)), 0) *
                                           0.4f;

    const LevelProfile* level = LevelProfile::main.get();
    if (level && level->target == FieldTarget::SugarDrop && session->creatingSugarDropsCount > 0) {
        // A drop comes at once when none is live. Otherwise the resource must be down to a
        // threshold that sinks as drops are handed out: for a target of 3 it is 1.0 with 3 left to
        // create, 0.8 with 2 and 0.6 with 1. The test for a target of zero or less keeps the
        // division from running on it.
        const bool dropNow =
            SugarChip::live_count == 0 || level->targetSugarDropsCount <= 0 ||
            session->GetResource() <= static_cast<float>(session->creatingSugarDropsCount) * 0.6f /
                                              static_cast<float>(level->targetSugarDropsCount) +
                                          0.4f;
        if (dropNow) {
            --session->creatingSugarDropsCount;
            board->GetSugarChip(slot->coord, spawn);
            return;
        }
    }

    // With a portion of 0.2, a draw above 0.2 makes a simple chip and any other a stone.
    const float stonePortion = level ? level->stonePortion : 0;
    if (Engine::Random::value() > stonePortion)
        board->GetNewSimpleChip(slot->coord, spawn);
    else
        board->GetNewStone(slot->coord, spawn);
}

} // namespace Zelk
