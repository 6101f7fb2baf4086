#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {
class Animation;
class Text;
class Transform;
} // namespace Engine

namespace Zelk {

// The floating label that shows points where they were earned. It moves with the board and, when its clip
// has played, rests in the catalogue's stack until the next label takes it up again (a play shows hundreds:
// building each from its template cost more than all they do). A label taken up again is reset to what the
// template made it and shows exactly as a new one: its score and colour from the frame it appears in, its
// clip from the start, stepped by the label itself from the next frame on (a new component's first frame
// has no update, and neither has a label taken up again in the middle of a frame's updates).
class ScoreBubble : public Engine::Component {
public:
    // The label's end colour per chip colour id.
    static const std::array<Engine::Color, 6> colors;

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Animation> animationc;
    std::int32_t colorID = -1; // -1 (or any id without an entry) keeps the label's own colours
    std::int32_t score = 0;

    static constexpr const char* kTemplate = "ScoreBubble";

    // A label from the "ScoreBubble" template (one at rest, or a new one) at the world position of
    // `where`; null when the catalogue has no such template.
    static ScoreBubble* Bubbling(std::int32_t score, const Engine::Transform& where, std::int32_t colourId);
    static ScoreBubble* Bubbling(std::int32_t score, const Engine::Transform& where);

protected:
    void Update() override;
    void Start() override;

private:
    // Writes the score and colour, puts the label on the board and starts its clip. Done when the label
    // is made, so that the frame it appears in already shows its score and not the template's text.
    void Show();
    // Parks the label in the catalogue once its clip has played (removes it without a catalogue).
    void Rest();
    bool shown_ = false;
    // The frame Show ran in: the clip steps from the next one on.
    std::int64_t shownFrame_ = -1;
    // What the template made of what Show and the clip change, read when the label is first shown.
    struct Authored {
        Engine::Color endColor;
        Engine::Vector3 position;
        Engine::Vector3 scale;
        float rotation;
    };
    std::optional<Authored> authored_;
};

} // namespace Zelk
