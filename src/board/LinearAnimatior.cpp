#include "board/LinearAnimatior.h"

#include "engine/Time.h"
#include "engine/World.h"

#include <cmath>

namespace Zelk {

void LinearAnimatior::Awake() {
    Recalculate();
}

void LinearAnimatior::Recalculate() {
    const Engine::Transform& t = transform();
    sizeXoffset = t.localScale.x;
    sizeYoffset = t.localScale.y;
    rotZoffset = t.localRotation;
    posXoffset = t.localPosition.x;
    posYoffset = t.localPosition.y;
}

void LinearAnimatior::Update() {
    // Unscaled, so decorations keep moving behind a page that has stopped the game.
    const float t = static_cast<float>(Engine::Time::unscaledTime());
    Engine::Transform& tr = transform();
    // The channels place their phase differently; the templates are tuned to exactly this.
    if (rotZ)
        tr.localRotation = rotZoffset + std::sin(rotZfreq * (rotZphase + t)) * rotZampl + rotZvelocity * t;
    if (sizeX || sizeY) {
        Engine::Vector3 scale = tr.localScale;
        if (sizeX)
            scale.x = sizeXoffset + std::sin(sizeXphase + sizeXfreq * t) * sizeXampl;
        if (sizeY)
            scale.y = sizeYoffset + std::sin(sizeYphase + sizeYfreq * t) * sizeYampl;
        tr.localScale = scale;
    }
    if (posX || posY) {
        Engine::Vector3 position = tr.localPosition;
        if (posX)
            position.x = posXoffset + std::sin(posXfreq * t) * posXampl;
        if (posY)
            position.y = posYoffset + std::sin(posYfreq * t) * posYampl;
        tr.localPosition = position;
    }
}

} // namespace Zelk
