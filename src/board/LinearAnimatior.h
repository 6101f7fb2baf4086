#pragma once

#include "engine/Component.h"

namespace Zelk {

// Sine-wave motion on up to five channels (rotation, width, height, horizontal and vertical position)
// around the pose the object had when it was created. Runs on unscaled time, so it keeps moving while a
// page has stopped the game.
class LinearAnimatior : public Engine::Component {
public:
    bool rotZ = false;
    float rotZampl = 0;
    float rotZfreq = 0;
    float rotZoffset = 0;
    float rotZphase = 0;
    float rotZvelocity = 0; // degrees per second

    bool sizeX = false;
    float sizeXampl = 0;
    float sizeXfreq = 0;
    float sizeXphase = 0;
    float sizeXoffset = 0;

    bool sizeY = false;
    float sizeYampl = 0;
    float sizeYfreq = 0;
    float sizeYphase = 0;
    float sizeYoffset = 0;

    bool posX = false;
    float posXampl = 0;
    float posXfreq = 0;
    float posXoffset = 0;
    float posXvelocity = 0; // authored but never used: the position channels have no drift

    bool posY = false;
    float posYampl = 0;
    float posYfreq = 0;
    float posYoffset = 0;
    float posYvelocity = 0; // as posXvelocity

    // Takes the current local pose as the centre of the motion.
    void Recalculate();

protected:
    void Update() override;
    void Awake() override;
};

} // namespace Zelk
