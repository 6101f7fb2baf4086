#include "ui/CPanel.h"

#include "engine/World.h"

#include <algorithm>

namespace Zelk {

thread_local int CPanel::uiAnimation = 0;

void CPanel::Awake() {
    if (!anim)
        anim = GetComponent<Engine::Animation>();
}

void CPanel::OnEnable() {
    freez = false;
}

void CPanel::OnDisable() {
    SetIsPlaying(false);
    // Its clip routine ended with it, before handing the player back its own frame.
    if (Engine::Animation* a = anim.get())
        a->SetEnabled(true);
}

void CPanel::OnDestroy() {
    SetIsPlaying(false);
}

void CPanel::SetIsPlaying(bool value) {
    if (value == isPlaying_)
        return;
    isPlaying_ = value;
    uiAnimation += value ? 1 : -1;
}

void CPanel::SetVisible(bool visible, bool immediate) {
    if (gameObject().activeSelf() == visible)
        return;
    currentClip.clear();
    if (visible) {
        gameObject().SetActive(true);
        if (show.empty())
            return;
        currentClip = show;
    } else {
        if (hide.empty()) {
            gameObject().SetActive(false);
            return;
        }
        currentClip = hide;
    }
    if (immediate) {
        // The end pose; a hidden panel stays on, posed as its hide clip leaves it.
        if (Engine::Animation* a = anim.get(); a && a->Play(currentClip)) {
            Engine::AnimationState* state = a->GetState(currentClip);
            state->time = state->length();
            a->Sample();
        }
        return;
    }
    Play(currentClip);
}

void CPanel::Play(const std::string& clip) {
    // A panel that is off cannot run a routine; a hide clip on one would never end.
    if (!gameObject().activeInHierarchy())
        return;
    StopCoroutine(clipRoutine_);
    SetIsPlaying(false);
    clipRoutine_ = StartCoroutine(PlayClipRoutine(clip));
}

void CPanel::PlayClip(const std::string& clip) {
    if (!isPlaying_)
        Play(clip);
}

Engine::Routine CPanel::PlayClipRoutine(std::string clip) {
    Engine::Animation* a = anim.get();
    SetIsPlaying(true);
    if (a && a->Play(clip)) {
        // The panel drives the clip itself, in real time: the player's own frame would advance it in game
        // time, which stands still under a pause page.
        a->SetEnabled(false);
        for (;;) {
            a = anim.get();
            const Engine::AnimationState* state = a ? a->GetState(clip) : nullptr;
            if (!state || !a->IsPlaying(clip) || state->time >= state->length())
                break;
            const Engine::TimeState& time = world().time();
            a->Advance(std::min(time.unscaledDeltaTime, time.maximumDeltaTime));
            co_await Engine::NextFrame();
        }
        if (a)
            a->SetEnabled(true);
    }
    SetIsPlaying(false);
    if (clip == hide)
        gameObject().SetActive(false);
}

} // namespace Zelk
