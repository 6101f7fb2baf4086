#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>
#include <cstdint>

namespace Engine {
class Animation;
class Text;
class Transform;
} // namespace Engine

namespace Zelk {

// The floating label that shows points where they were earned. It moves with the board and removes itself
// when its clip has played.
class ScoreBubble : public Engine::Component {
public:
    // The label's end colour per chip colour id.
    static const std::array<Engine::Color, 6> colors;

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Animation> animationc;
    std::int32_t colorID = -1; // -1 (or any id without an entry) keeps the label's own colours
    std::int32_t score = 0;

    // A new label from the "ScoreBubble" template at the world position of `where`; null when the
    // catalogue has no such template.
    static ScoreBubble* Bubbling(std::int32_t score, const Engine::Transform& where, std::int32_t colourId);
    static ScoreBubble* Bubbling(std::int32_t score, const Engine::Transform& where);

protected:
    void Update() override;
    void Start() override;

private:
    // Writes the score and colour, puts the label on the board and starts its clip. Done when the label
    // is made, so that the frame it appears in already shows its score and not the template's text.
    void Show();
    bool shown_ = false;
};

} // namespace Zelk
