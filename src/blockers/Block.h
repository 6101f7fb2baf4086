#pragma once

#include "blockers/IBlock.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animation;
class SpriteRenderer;
} // namespace Engine

namespace Zelk {

// A solid obstacle of one to three levels that fills its cell and counts for the Block target. It takes at
// most one unforced hit per board event, so two chips of one match beside it cost it one level only.
class Block : public IBlock {
public:
    // Level n shows entry n − 1; set on the template.
    std::vector<std::string> sprites;
    Engine::Ref<Engine::SpriteRenderer> sr;
    std::int32_t eventCountBorn = 0;
    Engine::Ref<Engine::Animation> anim;
    bool destroying = false;
    // Template shown where the block breaks.
    std::string crush_effect;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }
    bool CanItContainChip() override { return false; }
    BlockKind Kind() const override { return BlockKind::Block; }
    std::int32_t GetLevels() override { return 3; }

private:
    void ShowLevel();
    Engine::Routine DestroyingRoutine();
};

} // namespace Zelk
