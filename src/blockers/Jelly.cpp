#include "blockers/Jelly.h"

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "board/AnimationSpeed.h"
#include "board/ContentAssistant.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace Zelk {

void Jelly::Awake() {
    if (!sr)
        sr = GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    ShowLevel();
    DesynchroniseIdle();
}

void Jelly::Start() {
    // The board may set the level after the object was made; show the picture of the level it got.
    ShowLevel();
}

void Jelly::JellyCrush() {
    // Decided: a hit while the last layer breaks is ignored. That jelly is already on its way out and
    // counted as removed; a second hit would remove it twice.
    if (destroying)
        return;
    if (level > 1) {
        level -= 1;
        if (anim)
            anim->Play("JellyCrush");
        AudioAssistant::Shot("JellyrHit");
        ShowLevel();
        return;
    }
    StartCoroutine(DestroyingRoutine());
}

void Jelly::ShowLevel() {
    IBlock::ShowLevel(sr.get(), sprites, level);
}

void Jelly::DesynchroniseIdle() {
    // Every jelly of a board is a copy of one template; without its own speed and phase the whole board
    // would wobble in step.
    AnimationSpeed::Desynchronise(gameObject(), anim.get(), 0.4f, 0.8f);
}

Engine::Routine Jelly::DestroyingRoutine() {
    destroying = true;
    AudioAssistant::Shot("JellyCrush");
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, transform().position());
    if (anim)
        anim->Play("BlockDestroy");
    while (anim && anim->IsPlaying())
        co_await Engine::NextFrame();
    Engine::Destroy(&gameObject());
}

} // namespace Zelk
