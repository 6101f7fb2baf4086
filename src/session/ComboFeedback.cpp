#include "session/ComboFeedback.h"

#include "audio/AudioAssistant.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>
#include <functional>

namespace Zelk {

namespace {

std::int32_t SwapEvents() {
    return SessionAssistant::main ? SessionAssistant::main->swapEvent : 0;
}

std::int32_t MatchCount() {
    return SessionAssistant::main ? SessionAssistant::main->matchCount : 0;
}

} // namespace

void ComboFeedback::Awake() {
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    if (!text)
        text = GetComponentInChildren<Engine::Text>(true);
    ShowLabel(false);
}

void ComboFeedback::OnEnable() {
    StartCoroutine(FeedbackRoutine());
}

void ComboFeedback::ShowLabel(bool show) {
    Engine::Text* label = text.get();
    if (!label)
        return;
    // The label's own object when it has one; switching off this object would end the routine.
    if (&label->gameObject() != &gameObject())
        label->gameObject().SetActive(show);
    else
        label->SetEnabled(show);
}

Engine::Routine ComboFeedback::FeedbackRoutine() {
    std::int32_t swaps = SwapEvents();
    // Taken just after a swap, before its own match is resolved: that match is the first of the three.
    std::int32_t matches = MatchCount();
    const std::function<bool()> settled = [] {
        return SessionAssistant::main && SessionAssistant::main->CanIWait();
    };
    for (;;) {
        const ProjectParameters* parameters = ProjectParameters::main;
        if (MatchCount() - matches > 2 && parameters && !parameters->feedbacks.empty()) {
            const auto& feedbacks = parameters->feedbacks;
            // Which praise is looks only: it draws from the effects stream, so showing it never shifts the
            // game's own draws (the bot's boards are the same with the page as without).
            const Feedback feedback = feedbacks[static_cast<std::size_t>(
                world().effectsRandom().Range(0, static_cast<int>(feedbacks.size())))];
            ShowLabel(true);
            // The praise's text is a phrase key; a text no phrase file has shows as it stands.
            if (text)
                text->text = LocalizationAssistant::Phrase(feedback.text);
            if (anim)
                anim->Play();
            AudioAssistant::Shot(feedback.audioClipName);
            while (anim && anim->IsPlaying())
                co_await Engine::NextFrame();
        }
        ShowLabel(false);

        while (swaps >= SwapEvents()) {
            // A restart or the next level counts from 0 again: count from there, or this would wait for
            // the new session to outdo the old one.
            swaps = std::min(swaps, SwapEvents());
            co_await Engine::NextFrame();
        }
        matches = MatchCount();
        swaps = SwapEvents();
        co_await Engine::NextFrame();
        co_await Utils::WaitFor(settled, 0.5f);
    }
}

} // namespace Zelk
