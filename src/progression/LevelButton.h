#pragma once

#include "core/FieldTarget.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Animation;
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Zelk {

class ScoreStarFromMemory;

// One level's button on the map (tag "LevelButton"): its number, a lock or a picture by the level's
// target, a pulse on the player's current level and the stars earned.
class LevelButton : public Engine::Component {
public:
    static constexpr const char* kTag = "LevelButton";

    int level = 0;
    Engine::Ref<ScoreStarFromMemory> stars;
    Engine::Ref<Engine::Text> level_number;
    Engine::Ref<Engine::SpriteRenderer> background;
    // The target kinds with a picture of their own; `sprites` holds the picture of each, in this order.
    std::vector<FieldTarget> targets;
    std::string locked_sprite;
    std::vector<std::string> sprites;
    Engine::Ref<Engine::Animation> anim;

    // Re-reads the profile: the number, the pulse, the lock and the stars.
    void Initialize();
    // Every level up to and including the profile's current level is open.
    bool IsLocked() const;
    void Lock();
    void Unlock();
    // Puts the button's map piece behind the board, then chooses the level unless it is locked.
    void OnClick();

private:
    static int CurrentLevel();
};

} // namespace Zelk
