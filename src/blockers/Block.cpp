/*
 * Wears a block down hit by hit. A hit that leaves levels swaps the picture; the one that reaches
 * 0 scores, empties the cell and starts a routine that destroys the object once its animation
 * ends. The cell is thus free while the block is still seen breaking.
 */
#include "blockers/Block.h"

#include "audio/AudioAssistant.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace Zelk {

void Block::Initialize() {
    if (!sr)
        sr = GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    // The event it is set up in counts as already used, so an unforced hit in that same event does
    // nothing.
    eventCountBorn = CurrentEvent();
    ShowLevel();
}

void Block::BlockCrush(bool force) {
    if (destroying)
        return;
    const std::int32_t now = CurrentEvent();
    if (eventCountBorn == now && !force)
        return;
    eventCountBorn = now;
    level -= 1;
    if (level > 0) {
        if (anim)
            anim->Play("BlockCrush");
        AudioAssistant::Shot("BlockHit");
        ShowLevel();
    }
    if (level == 0) {
        if (Slot* s = slot.get()) {
            s->SetScore(1.0f);
            if (s->block.get() == this)
                s->SetBlock(nullptr);
        }
        // Comes after SetBlock, so the shading is worked out without this block.
        SlotGravity::Reshading();
        StartCoroutine(DestroyingRoutine());
    }
}

void Block::ShowLevel() {
    IBlock::ShowLevel(sr.get(), sprites, level);
}

Engine::Routine Block::DestroyingRoutine() {
    destroying = true;
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, transform().position());
    if (anim)
        anim->Play("BlockDestroy");
    AudioAssistant::Shot("BlockCrush");
    while (anim && anim->IsPlaying())
        co_await Engine::NextFrame();
    Engine::Destroy(&gameObject());
}

} // namespace Zelk
