#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {
class Animation;
}

namespace Zelk {

class BoosterButton;
class Slot;

// The logic object of an aimed booster: created when its button is clicked, it waits for the board, then
// for the player's aim, plays its part, applies the effect, spends one item and shows "Field". Any page
// shown after its creation ends it, so leaving the "Booster" page early spends nothing.
class IBoosterLogic : public Engine::Component {
public:
    Engine::Ref<BoosterButton> booster; // not read by any behaviour
    // Touch control is off while the logic object is active (the hand needs it for the player's drag).
    bool turnOffController = true;

    // Cleanup before the logic object goes.
    virtual void Disable() {}
    virtual Engine::Routine Logic() = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A tap in this frame: the primary pointer went down, or the first touch ended.
    static bool Tapped();
    // The cell under the tap, or null.
    static Slot* TappedSlot();
    // Shows the animated part at a world position and plays its default clip.
    static void ShowPart(Engine::Animation* part, Engine::Vector3 position, float rotation = 0);
    static void HidePart(Engine::Animation* part);
    // Waits while the part plays, then hides it.
    static Engine::Routine PlayToEnd(Engine::Ref<Engine::Animation> part);
    // Shows "Field", which ends the logic object; removes it even when that page change does not happen.
    void Finish();

private:
    void Leave();
    void SwitchControl(bool on);

    int pageToken_ = 0;
    bool controlOff_ = false;
    bool left_ = false;
};

} // namespace Zelk
