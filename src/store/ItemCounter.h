#pragma once

#include "engine/Event.h"

namespace Zelk {

// The pages' counters of the player's items. Whatever changes the inventory (or the language) raises
// `refresh`, and every counter and live label redraws. The counter labels themselves come with the store.
class ItemCounter {
public:
    static thread_local Engine::Event<> refresh;

    static void RefreshAll() { refresh.Invoke(); }
};

} // namespace Zelk
