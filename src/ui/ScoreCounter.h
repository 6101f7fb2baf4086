#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Engine {
class Text;
}

namespace Zelk {

// The score as a number that rolls up to the session's score at the score bar's pace.
class ScoreCounter : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label; // the text on the same object when not authored
    float target = 0;
    float current = 0;

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
