#pragma once

#include "engine/Math.h"
#include "powerups/IBomb.h"

namespace Zelk {

// The bomb that takes every chip of its own colour; mixed, it turns one chip of each colour into the other
// power-up and sets them all off.
class ColorBomb : public IBomb {
public:
    // The colour of the single explosion's lightning (the content item's).
    Engine::Color color = Engine::Color::white();

    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "ColorBomb"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override;
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    void ColorMix(Chip& secondary);

protected:
    std::string CreationSound() const override { return "CreateColorBomb"; }

private:
    Engine::Routine ColorMixRoutine(std::string secondaryType, Engine::Ref<Chip> secondary);
};

} // namespace Zelk
