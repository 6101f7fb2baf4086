/*
 * Shows one level on the map and opens it when tapped. Initialize brings the number, stars, pulse
 * and picture into line with the profile and ends in Lock or Unlock; nothing here watches the
 * profile, so it has to be called again after progress changes, with `level` set beforehand.
 * OnClick asks IsLocked afresh and does not rely on the picture shown.
 */
#include "progression/LevelButton.h"

#include "audio/AudioAssistant.h"
#include "core/Level.h"
#include "engine/Animation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "progression/MapLocation.h"
#include "progression/ProfileAssistant.h"
#include "progression/ScoreStarFromMemory.h"

#include <algorithm>

namespace Zelk {

int LevelButton::CurrentLevel() {
    // Without a profile only the first level is open, as for a new player.
    const ProfileAssistant* profiles = ProfileAssistant::main;
    return profiles && profiles->local_profile ? profiles->local_profile->current_level : 1;
}

void LevelButton::Initialize() {
    if (ScoreStarFromMemory* s = stars.get()) {
        s->level = level;
        s->Resresh();
    }
    if (Engine::Text* t = level_number.get())
        t->text = std::to_string(level);
    if (Engine::SpriteRenderer* bg = background.get())
        bg->transform().localScale = Engine::Vector3::one();
    if (Engine::Animation* a = anim.get()) {
        if (CurrentLevel() == level)
            a->Play();
        else
            a->Stop();
    }
    if (IsLocked())
        Lock();
    else
        Unlock();
}

bool LevelButton::IsLocked() const {
    return CurrentLevel() < level;
}

void LevelButton::Lock() {
    if (Engine::SpriteRenderer* bg = background.get())
        bg->sprite = locked_sprite;
    if (ScoreStarFromMemory* s = stars.get())
        s->gameObject().SetActive(false);
}

void LevelButton::Unlock() {
    // Index 0 stands when the level is not in the table or its target has no entry in `targets`,
    // so such a level gets the first picture; a target found third gives sprites[2]. Too short a
    // list of pictures leaves the sprite as it was.
    std::size_t k = 0;
    const auto found = Level::all().find(level);
    if (found != Level::all().end()) {
        const auto it = std::find(targets.begin(), targets.end(), found->second->target);
        if (it != targets.end())
            k = static_cast<std::size_t>(it - targets.begin());
    }
    if (Engine::SpriteRenderer* bg = background.get(); bg && k < sprites.size())
        bg->sprite = sprites[k];
    if (ScoreStarFromMemory* s = stars.get())
        s->gameObject().SetActive(true);
}

void LevelButton::OnClick() {
    // A tap on the map clicks as every button of the interface does, a locked level's too.
    AudioAssistant::Shot("UIButton");
    // The button hangs somewhere below its piece, so the parents are climbed to the nearest
    // MapLocation; a locked level's tap changes the background too.
    for (Engine::Transform* t = transform().parent(); t; t = t->parent())
        if (MapLocation* piece = t->gameObject().GetComponent<MapLocation>()) {
            piece->ApplyBackground();
            break;
        }
    if (!IsLocked())
        Level::LoadLevel(level);
}

} // namespace Zelk
