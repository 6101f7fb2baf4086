/*
 * Draws a line with random kinks between two objects and fades it out when either is lost.
 * CreateLightning sets up a catalogue item and calls Place once, so the line is in position before
 * its first Update. Update keeps calling Place until an end is gone or inactive; FadeOut then
 * raises fading_, which stops the updates, and starts the routine that finally destroys the
 * object.
 */
#include "powerups/Lightning.h"

#include "board/ContentAssistant.h"
#include "engine/Animation.h"
#include "engine/LineRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace Zelk {

Lightning* Lightning::CreateLightning(std::int32_t bend, Engine::GameObject* start, Engine::GameObject* end,
                                      Engine::Color color) {
    ContentAssistant* catalogue = ContentAssistant::main;
    Lightning* lightning = catalogue ? catalogue->GetItem<Lightning>("Lightning") : nullptr;
    if (!lightning)
        return nullptr;
    // A negative bend counts as 0. The line gets bend + 2 points: 0 gives a straight segment of
    // two points, 2 gives four.
    lightning->bend = std::max(0, bend);
    lightning->start = start;
    lightning->end = end;
    lightning->color = color;
    Engine::World& world = lightning->world();
    if (Engine::GameObject* slots = world.Find("Slots"))
        lightning->transform().SetParent(&slots->transform(), true);
    lightning->line_ = lightning->GetComponent<Engine::LineRenderer>();
    if (Engine::LineRenderer* line = lightning->line_.get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(lightning->bend + 2);
        line->startColor = color;
        line->endColor = color;
        line->sortingLayerName = lightning->sortingLayer;
        line->sortingOrder = lightning->sortingOrder;
    }
    // Place reads one offset per inner point, so this size must stay equal to bend; changing bend
    // later means resizing both this and the line's positions.
    lightning->offsets_.assign(static_cast<std::size_t>(lightning->bend), Engine::Vector3::zero());
    lightning->Place();
    return lightning;
}

void Lightning::Update() {
    // Once fading, the line stays where it was last placed, so it no longer needs its two ends.
    if (fading_)
        return;
    // An object that still exists but is inactive in the hierarchy counts as gone.
    if (!start || !end || !start->activeInHierarchy() || !end->activeInHierarchy()) {
        FadeOut();
        return;
    }
    Place();
}

void Lightning::Place() {
    Engine::LineRenderer* line = line_.get();
    if (!line || !start || !end)
        return;
    const Engine::Vector3 a = start->transform().position();
    const Engine::Vector3 b = end->transform().position();
    const float now = static_cast<float>(Engine::Time::time());
    // Offsets are redrawn at most once per 1 / frequency seconds, 0.05 at the default of 20, while
    // the ends follow their objects on every call. The initial lastTime of -100 makes the first
    // call draw offsets at once.
    if (now - lastTime > 1 / frequency) {
        lastTime = now;
        const float d = (b - a).magnitude();
        // Looks only: the jitter draws from the effects stream, so it never shifts the game's draws.
        Engine::Pcg32& random = world().effectsRandom();
        // Each axis moves by up to a tenth of the line's length either way: with d = 5, between
        // -0.5 and 0.5.
        for (Engine::Vector3& offset : offsets_)
            offset =
                Engine::Vector3(d * (2 * random.value() - 1) * 0.1f, d * (2 * random.value() - 1) * 0.1f, 0);
    }
    // Inner points are spaced evenly before their offsets are added: with bend 2, last is 3 and
    // they sit at one third and two thirds of the way.
    const int last = bend + 1;
    line->SetPosition(0, a);
    line->SetPosition(last, b);
    for (int i = 1; i <= bend; ++i)
        line->SetPosition(i, a + (b - a) * (static_cast<float>(i) / static_cast<float>(last)) +
                                 offsets_[static_cast<std::size_t>(i - 1)]);
}

void Lightning::FadeOut() {
    if (fading_)
        return;
    // Raised before the routine starts, so a repeated call cannot start a second fade.
    fading_ = true;
    StartCoroutine(FadeOutRoutine());
}

Engine::Routine Lightning::FadeOutRoutine() {
    Engine::Animation* animation = GetComponent<Engine::Animation>();
    // A clip that is already running is allowed to finish before the fade begins.
    while (animation && animation->IsPlaying())
        co_await Engine::NextFrame();
    // The clip gives the fade its length; the line's colour follows its time, since clips pose sprites.
    if (animation && animation->Play("LightningFadeOut")) {
        const Engine::AnimationState* state = animation->GetState("LightningFadeOut");
        const float length = state ? state->clip().length : 0;
        while (animation->IsPlaying("LightningFadeOut")) {
            if (Engine::LineRenderer* line = line_.get(); line && length > 0 && state) {
                // Alpha is worked out from the stored colour, not the line's current one, so the
                // reduction does not build up from frame to frame. At 0.2 seconds of a 0.5 second
                // clip, 0.6 of the original alpha is left.
                const float left = 1 - Engine::Clamp01(state->localTime() / length);
                line->startColor.a = color.a * left;
                line->endColor.a = color.a * left;
            }
            co_await Engine::NextFrame();
        }
    }
    // Without an animation, or when the clip cannot be played, this is reached with no fade at
    // all.
    Engine::Destroy(&gameObject());
}

} // namespace Zelk
