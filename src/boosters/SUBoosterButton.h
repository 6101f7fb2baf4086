#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Zelk {

// A start-up booster's toggle on the level-start page. Equipped boosters wait in the class-wide bag until
// the next board is built; then each becomes its worker, which spends the item and adds its power-ups
// over the level. The board service reaches Generate through this header, which stays small for it.
class SUBoosterButton : public Engine::Component {
public:
    // The equipped start-up boosters, each at most once, in the order they were equipped.
    static thread_local std::vector<std::string> bag;

    std::string boosterItemId; // "bombs", "rainbow" or "ladybird"
    Engine::Ref<Engine::GameObject> selected;
    Engine::Ref<Engine::GameObject> unselected;
    std::vector<Limitation> limitationMask; // not read by any behaviour
    Engine::Ref<Engine::Button> button;

    bool equiped() const { return _equiped; }
    // Shows `selected` or `unselected` and puts the booster into the bag or takes it out; setting the
    // value it has does nothing.
    void SetEquiped(bool value);
    void OnClick();

    // Called by the board service once the board exists: the worker of every equipped booster, in bag
    // order, under `parent`. An identifier without a worker creates nothing.
    static void Generate(Engine::GameObject* parent);
    // The worker content item of a start-up booster; empty for an unknown identifier.
    static std::string WorkerContent(const std::string& boosterItemId);

    static void ResetAll() { bag.clear(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool _equiped = true;
};

} // namespace Zelk
