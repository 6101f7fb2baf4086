#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Service.h"

namespace Engine {
class Camera;
}

namespace Zelk {

class Chip;
class Slot;
enum class Side : std::int32_t;

// Turns a press on a cell and a drag away from it into a swap request: the chip under the press and the
// straight side the drag points to. The mouse on desktops, the first finger on phones.
class ControlAssistant : public Engine::Service<ControlAssistant> {
public:
    // Raised for each recognised drag. It starts with a handler that does nothing; the controller adds
    // Chip::Swap when it is created, and boosters that give a drag another meaning take that out and put
    // it back (RemoveChipSwap / AddChipSwap).
    static thread_local Engine::Event<Chip*, Side> swap;

    // Screen points become board points through it; the main camera when none is authored.
    Engine::Ref<Engine::Camera> controlCamera;
    Engine::Ref<Slot> pressedSlot;
    Engine::Vector2 pressPoint; // screen pixels
    bool isMobilePlatform = false;

    // The cell under the pointer now (on a phone the first finger, none without one), for boosters that
    // let the player pick a cell.
    Slot* GetSlotFromTouch() const;

    static void RemoveChipSwap();
    // Does nothing while Chip::Swap is in the event already.
    static void AddChipSwap();

    // Empties the class-wide state (world reset).
    static void ResetAll();

protected:
    void Update() override;
    void Awake() override;

private:
    // The cell whose touch area holds the screen point; `hit` tells whether any touch area did.
    Slot* SlotAt(Engine::Vector2 screen, bool& hit) const;
    void Press(Engine::Vector2 screen);
    void Drag(Engine::Vector2 screen);

    static thread_local int chipSwapListener; // 0 while Chip::Swap is not in `swap`
};

} // namespace Zelk
