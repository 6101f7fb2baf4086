#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace Engine {
class Animation;
class Text;
} // namespace Engine

namespace Zelk {

// Praise shown after a swap that set off a long cascade: the scans after one swap found matches at
// least three times before the board settled.
class ComboFeedback : public Engine::Component {
public:
    struct Feedback {
        std::string text;          // the praise, or its phrase key
        std::string audioClipName; // the sound played with it
    };

    static thread_local ComboFeedback* main;

    Engine::Ref<Engine::Text> text; // a label among the children; found when not authored
    Engine::Ref<Engine::Animation> anim;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine FeedbackRoutine();
    void ShowLabel(bool show);
};

} // namespace Zelk
