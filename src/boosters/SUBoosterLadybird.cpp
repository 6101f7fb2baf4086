#include "boosters/SUBoosterLadybird.h"

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "boosters/BoosterButton.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

namespace Zelk {

Engine::Routine SUBoosterLadybird::Wave() {
    co_await BoosterButton::WaitForIdleBoard(0.3f);
    // A flight keeps the board busy for seconds, longer than a short level's waves are apart: every wave
    // owed by now flies at this one idle moment, so all ten go before the level is over (in its end-of-level
    // bonus, which spends what is left, if need be).
    do
        Release();
    while (count > 0 && Left() < static_cast<float>(count));
}

void SUBoosterLadybird::Release() {
    const LevelProfile* level = LevelProfile::main.get();
    ContentAssistant* catalogue = ContentAssistant::main;
    if (level && catalogue) {
        const int colour = Engine::Random::Range(0, static_cast<int>(Chip::chipTypes.size()));
        Engine::GameObject* o =
            catalogue->GetItem(std::string("Ladybird") + Chip::chipTypes[static_cast<std::size_t>(colour)]);
        Chip* chip = o ? o->GetComponent<Chip>() : nullptr;
        if (chip) {
            // Above the top edge of the board, at a random place along it.
            const float offset = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
            const float u = Engine::Random::Range(-0.5f, 0.5f);
            if (Engine::Transform* board = transform().parent())
                o->transform().SetParent(board, false);
            o->transform().localPosition =
                Engine::Vector3(u * static_cast<float>(level->width) * offset,
                                (static_cast<float>(level->height) * 0.5f + 2) * offset, 0);
            // No longer protected by the event it was made in: it may choose a target and fly there.
            if (SessionAssistant::main)
                ++SessionAssistant::main->eventCount;
            chip->DestroyChip();
        }
    }
    --count;
}

} // namespace Zelk
