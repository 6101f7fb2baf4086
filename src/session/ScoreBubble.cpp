#include "session/ScoreBubble.h"

#include "board/ContentAssistant.h"
#include "board/Gradient.h"
#include "board/Slot.h"
#include "engine/Animation.h"
#include "engine/Text.h"
#include "engine/World.h"

#include <string>

namespace Zelk {

const std::array<Engine::Color, 6> ScoreBubble::colors{{
    {1, 0.3f, 0.3f},
    {0.3f, 1, 0.3f},
    {0.3f, 0.8f, 1},
    {1, 1, 0.3f},
    {1, 0.3f, 1},
    {1, 0.6f, 0.3f},
}};

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, const Engine::Transform& where,
                                   std::int32_t colourId) {
    if (!ContentAssistant::main)
        return nullptr;
    auto* bubble = ContentAssistant::main->GetItem<ScoreBubble>("ScoreBubble", where.position());
    if (!bubble)
        return nullptr;
    bubble->score = score;
    bubble->colorID = colourId;
    bubble->Show();
    return bubble;
}

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, const Engine::Transform& where) {
    return Bubbling(score, where, -1);
}

void ScoreBubble::Start() {
    if (!shown_)
        Show();
}

void ScoreBubble::Show() {
    shown_ = true;
    if (!text)
        text = GetComponentInChildren<Engine::Text>();
    if (!animationc)
        animationc = GetComponent<Engine::Animation>();
    if (Engine::Text* label = text.get()) {
        label->text = std::to_string(score);
        if (auto* gradient = label->GetComponent<Gradient>()) {
            if (colorID >= 0 && colorID < static_cast<std::int32_t>(colors.size()))
                gradient->EndColor = colors[static_cast<std::size_t>(colorID)];
            gradient->Apply();
        }
    }
    if (Engine::GameObject* board = Slot::folder.get())
        transform().SetParent(&board->transform(), true);
    if (Engine::Animation* clip = animationc.get()) {
        clip->Play();
        clip->Sample();
    }
}

void ScoreBubble::Update() {
    if (!animationc || !animationc->IsPlaying())
        Engine::Destroy(&gameObject());
}

} // namespace Zelk
