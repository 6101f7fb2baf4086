/*
 * Shows points as a label that plays its clip once and is then parked for reuse. Bubbling takes a
 * parked label or has the catalogue make one, sets score and colour and calls Show, which resets
 * the label and starts the clip. Update then steps the clip each frame and calls Rest when it has
 * ended.
 */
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

// Score and colour must be set before Show, which reads both.
ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, const Engine::Transform& where,
                                   std::int32_t colourId) {
    ContentAssistant* catalogue = ContentAssistant::main;
    if (!catalogue)
        return nullptr;
    ScoreBubble* bubble = nullptr;
    if (Engine::GameObject* resting = catalogue->Reuse(kTemplate)) {
        resting->transform().SetPosition(where.position());
        bubble = resting->GetComponent<ScoreBubble>();
    } else {
        bubble = catalogue->GetItem<ScoreBubble>(kTemplate, where.position());
    }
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

// A label from Bubbling has normally been shown by now; this serves one that came about in another
// way, and the test keeps a running clip from starting over.
void ScoreBubble::Start() {
    if (!shown_)
        Show();
}

void ScoreBubble::Show() {
    shown_ = true;
    shownFrame_ = world().time().frameCount;
    if (!text)
        text = GetComponentInChildren<Engine::Text>();
    if (!animationc)
        animationc = GetComponent<Engine::Animation>();
    Engine::Text* label = text.get();
    Gradient* gradient = label ? label->GetComponent<Gradient>() : nullptr;
    Engine::Animation* clip = animationc.get();
    // Read once, before anything below changes it. A label shown first with colour 0 and later
    // with -1 thus gets the template's end colour back, not colors[0].
    if (!authored_) {
        authored_.emplace();
        if (gradient)
            authored_->endColor = gradient->EndColor;
        if (clip) {
            const Engine::Transform& t = clip->transform();
            authored_->position = t.localPosition;
            authored_->scale = t.localScale;
            authored_->rotation = t.localRotation;
        }
    }
    if (label) {
        label->text = std::to_string(score);
        if (gradient) {
            // Ids 0 to 5 pick an entry; -1 or 6 falls back to the template's colour.
            gradient->EndColor = colorID >= 0 && colorID < static_cast<std::int32_t>(colors.size())
                                     ? colors[static_cast<std::size_t>(colorID)]
                                     : authored_->endColor;
            gradient->Apply();
        }
    }
    if (Engine::GameObject* board = Slot::folder.get())
        transform().SetParent(&board->transform(), true);
    if (clip) {
        // The label steps its clip itself (Update), so that one taken up again starts as a new one.
        clip->SetEnabled(false);
        Engine::Transform& t = clip->transform();
        t.localPosition = authored_->position;
        t.localScale = authored_->scale;
        t.localRotation = authored_->rotation;
        clip->Play();
        clip->Sample();
    }
}

// A label shown in frame 100 is first stepped in frame 101. Without a clip it rests at that first
// step.
void ScoreBubble::Update() {
    if (world().time().frameCount == shownFrame_)
        return;
    Engine::Animation* clip = animationc.get();
    if (!clip || !clip->IsPlaying()) {
        Rest();
        return;
    }
    clip->Advance(world().time().deltaTime);
}

// Parks under the same key Bubbling asks for, and clears the flag.
void ScoreBubble::Rest() {
    shown_ = false;
    if (ContentAssistant* catalogue = ContentAssistant::main)
        catalogue->Rest(kTemplate, gameObject());
    else
        Engine::Destroy(&gameObject());
}

} // namespace Zelk
