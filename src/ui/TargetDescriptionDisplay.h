#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/INeedLocalization.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace Zelk {

struct LevelProfile;

// What the level asks and how long the player has, in words: "Clear 14 jelly in 30 moves."
class TargetDescriptionDisplay : public Engine::Component, public INeedLocalization {
public:
    Engine::Ref<Engine::Text> text; // the text on the same object when not authored

    // The description of a level from the current phrases.
    static std::string Describe(const LevelProfile& level);

    std::vector<std::string> RequriedLocalizationKeys() const override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
