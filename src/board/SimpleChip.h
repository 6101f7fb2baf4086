#pragma once

#include "board/IChipLogic.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {
class GameObject;
}

namespace Zelk {

// The coloured chip: the one kind that matches. Destroyed while its colour is still wanted by a colour
// target, it flies to that colour's counter on the target display first.
class SimpleChip : public Engine::Component, public IChipLogic, public IAnimateChip {
public:
    Engine::Routine Destroying() override;
    std::string GetChipType() override { return "SimpleChip"; }
    ChipList& GetDangeredChips(ChipList& stack) override;
    bool DangersOnlyItself() override { return true; }
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override { return 1; }
    Chip* chip() override { return chip_.get(); }
    std::vector<std::string> GetClipNames() override { return {"Destroying"}; }

    // Where a flying chip aims for `target`: an interface element is found on screen and mapped back
    // through the camera, anything else by its world position.
    static Engine::Vector3 TargetPosition(const Engine::GameObject& target);

protected:
    void Awake() override;

private:
    Engine::Ref<Chip> chip_;
};

} // namespace Zelk
