#pragma once

#include "core/Feedback.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"

#include <string>

namespace Engine {
class Animation;
class Text;
} // namespace Engine

namespace Zelk {

// Praise shown after a swap that set off a long cascade: the scans after one swap found matches at
// least three times before the board settled.
class ComboFeedback : public Engine::Service<ComboFeedback> {
public:
    using Feedback = Zelk::Feedback;

    Engine::Ref<Engine::Text> text; // a label among the children; found when not authored
    Engine::Ref<Engine::Animation> anim;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine FeedbackRoutine();
    void ShowLabel(bool show);
};

} // namespace Zelk
