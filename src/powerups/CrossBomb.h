#pragma once

#include "core/Side.h"
#include "powerups/IBomb.h"

#include <vector>

namespace Zelk {

// The bomb that sends rays along its sides to the board's edge. The same class makes the cross bomb (four
// rays) and the line bombs (two): the content item sets `sides` and the `type` it answers to.
class CrossBomb : public IBomb {
public:
    std::string type = "CrossBomb";
    std::vector<Side> sides{Side::Left, Side::Right, Side::Top, Side::Bottom};
    std::int32_t branchCount = 0;

    Engine::Routine Destroying() override;
    std::string GetChipType() override { return type; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override;
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    // A ray's hit on one cell; false once the ray has left the board.
    bool Crush(int2 coord, const std::string& jamType);
    // Holds the chip in a ray's path so it does not fall away before the ray arrives; false outside.
    bool Freez(int2 coord);

    void CrossSimpleMix(Chip& secondary);
    void CrossMix(Chip& secondary);
    void LineMix(Chip& secondary);

protected:
    std::string CreationSound() const override { return "CreateCrossBomb"; }
    void OnDestroy() override;

private:
    Engine::Routine CrossMixRoutine();
    Engine::Routine CrossSimpleMixRoutine();
    // Reserves every ray's path along `rays`, distance by distance, until no ray is inside the board.
    void FreezRays(int2 from, const std::vector<Side>& rays);
    // Lets go of the chips this bomb holds for its rays that nothing has taken.
    void ReleaseFrozen();
    // The rays leave `from` together, one cell further every `step` seconds, until all have left the board.
    Engine::Routine Rays(int2 from, std::vector<Side> rays, double step);
    // The push of a band's wave, where a cell exists.
    static void Wave(int2 coord);

    // The chips Freez made busy, each until this bomb's own ray reaches it. Only these are the bomb's to
    // let go: a chip busy for a reason of its own (a power-up in its mix, a chip a teleport carries) stays
    // as it is.
    std::vector<Engine::Ref<Chip>> frozen_;
};

} // namespace Zelk
