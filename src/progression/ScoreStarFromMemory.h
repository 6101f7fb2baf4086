#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Image;
class SpriteRenderer;
} // namespace Engine

namespace Zelk {

// The stars a level earned, read from the best stored score.
class ScoreStarFromMemory : public Engine::Component {
public:
    // Whichever the object has draws the stars.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::SpriteRenderer> srenderer;
    std::string oneStar;
    std::string twoStar;
    std::string threeStar;
    int level = 0;

    // How many of the level's three thresholds the best stored score reaches; 0 for a level the registry
    // does not know, one never scored, or while no profile is loaded.
    static int HowManyStars(int level);
    void Resresh();

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
