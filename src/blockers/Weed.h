#pragma once

#include "blockers/IBlock.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animation;
} // namespace Engine

namespace Zelk {

// A one-hit blocker that fills its cell and spreads: after every player swap that destroyed no weed, the
// session lets one more weed grow into a free straight neighbour of some weed, swallowing the chip there.
class Weed : public IBlock {
public:
    // Every weed on the board, in the order they were initialised.
    static thread_local std::vector<Engine::Ref<Weed>> all;
    // Weeds still to grow; a growth that finds no free cell keeps them for the next one.
    static thread_local std::int32_t seed;
    // The session's swap count when a weed was last hit, or when growth was last accounted.
    static thread_local std::int32_t lastWeedCrush;

    std::int32_t eventCountBorn = 0;
    bool destroying = false;
    Engine::Ref<Engine::Animation> anim;
    // Template shown where the weed breaks.
    std::string crush_effect;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }
    bool CanItContainChip() override { return false; }
    BlockKind Kind() const override { return BlockKind::Weed; }
    std::int32_t GetLevels() override { return 1; }

    // Lets up to `seed` new weeds grow beside the weeds in `all`.
    static void Grow();
    // A weed is on the board (one being removed still counts until it is gone).
    static bool AnyOnBoard();
    // A completed swap destroyed no weed and the session has not let the weeds grow for it yet: the board
    // is about to change although every chip rests.
    static bool GrowthDue();
    static void ResetAll();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine RemovingRoutine();
};

} // namespace Zelk
