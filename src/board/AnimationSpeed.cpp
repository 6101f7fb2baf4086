#include "board/AnimationSpeed.h"

#include "engine/Animation.h"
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
        s->time = offset * s->length();
    }
}

void AnimationSpeed::Update() {
    if (realTimeScale && anim)
        anim->SetEnabled(true);
}

} // namespace Zelk
