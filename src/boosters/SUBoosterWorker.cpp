#include "boosters/SUBoosterWorker.h"

#include "boosters/BoosterButton.h"
#include "boosters/SUBoosterButton.h"
#include "session/SessionAssistant.h"

#include <algorithm>

namespace Zelk {

void SUBoosterWorker::Awake() {
    std::erase(SUBoosterButton::bag, std::string(ItemId()));
    // Equipped but no longer owned: the booster is not given away.
    if (!BoosterButton::SpendItem(ItemId()))
        return;
    spent = true;
    count = total;
    StartCoroutine(Waves());
}

float SUBoosterWorker::Left() const {
    const SessionAssistant* session = SessionAssistant::main;
    return session ? session->GetResource() * static_cast<float>(total) : static_cast<float>(total);
}

Engine::Routine SUBoosterWorker::Waves() {
    // The first wave comes with the full limit; each later one once the share left, times the number of
    // waves, falls below the waves still to come. With none to come the worker idles until the level ends.
    co_await Wave();
    for (;;) {
        while (Left() >= static_cast<float>(count))
            co_await Engine::NextFrame();
        if (count > 0)
            co_await Wave();
        else
            co_await Engine::NextFrame();
    }
}

} // namespace Zelk
