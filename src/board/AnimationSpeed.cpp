/*
 * Applies a playback speed and starting phase to the default clip once, in Start, and can hand
 * random values for both to a whole tree of objects. Desynchronise only fills in the fields; each
 * new component's own Start carries them to its clip.
 */
#include "board/AnimationSpeed.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Zelk {

void AnimationSpeed::Start() {
    anim = GetComponent<Engine::Animation>();
    Engine::Animation* player = anim.get();
    if (!player)
        return;
    state = player->clip;
    if (Engine::AnimationState* s = player->GetState(state)) {
        s->speed = speed;
        // An offset of 0.25 on a 2 second clip starts it at 0.5 seconds.
        s->time = offset * s->length();
    }
}

void AnimationSpeed::Desynchronise(Engine::GameObject& root, const Engine::Animation* except, float slowest,
                                   float fastest) {
    Engine::Pcg32& random = root.world().effectsRandom();
    for (Engine::Animation* idle : root.GetComponentsInChildren<Engine::Animation>(true)) {
        // Objects that already carry the component keep their values, so a repeated call changes
        // nothing for them.
        if (idle == except || idle->gameObject().GetComponent<AnimationSpeed>())
            continue;
        auto* speed = idle->gameObject().AddComponent<AnimationSpeed>();
        speed->speed = random.Range(slowest, fastest);
        speed->offset = random.Range(0.0f, 1.0f);
    }
}

void AnimationSpeed::Update() {
    if (realTimeScale && anim)
        anim->SetEnabled(true);
}

} // namespace Zelk
