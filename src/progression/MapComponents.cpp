/*
 * Registers the level map's component classes with the engine's component registry, each under its
 * class name. LevelButton and ScoreStarFromMemory also hand over a callback that copies named
 * fields from a FieldReader into the component, while the other classes are registered by name
 * alone. The LevelButton callback goes further: it turns target names into kinds and reports what
 * does not fit through the same reader.
 */
#include "progression/MapComponents.h"

#include "core/FieldTarget.h"
#include "engine/Animation.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progression/LevelButton.h"
#include "progression/LevelMap.h"
#include "progression/MapLocation.h"
#include "progression/ScoreStarFromMemory.h"
#include "progression/StarLevelButton.h"

#include <fmt/format.h>
#include <mutex>

namespace Zelk {

void RegisterMapComponents() {
    // The flag makes repeated or simultaneous calls register once; if the lambda throws, the flag
    // stays unset and the next call runs it again.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        // The pieces come from the map file (map.json), not from the scene.
        registry.Add<LevelMap>("LevelMap");
        registry.Add<MapLocation>("MapLocation");
        registry.Add<LevelButton>("LevelButton", [](LevelButton& c, Engine::FieldReader& f) {
            f.Read("level", c.level);
            f.Read("stars", c.stars);
            f.Read("level_number", c.level_number);
            f.Read("background", c.background);
            f.Read("anim", c.anim);
            f.ReadSprite("locked_sprite", c.locked_sprite);
            f.ReadSprite("sprites", c.sprites);
            std::vector<std::string> targets;
            f.Read("targets", targets);
            // Emptied first, so reading the same component again replaces the list instead of
            // adding to it.
            c.targets.clear();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                if (const auto kind = FieldTargets::Parse(targets[i]))
                    c.targets.push_back(*kind);
                else
                    f.Problem(fmt::format("targets[{}]", i),
                              fmt::format("unknown target '{}' (None, Jelly, Block, Color, SugarDrop or Jam)",
                                          targets[i]));
            }
            // Counts recognised targets only: three targets with two sprites are reported, while
            // spare sprites pass. The test runs only when the reader is checking.
            if (f.checking() && c.sprites.size() < c.targets.size())
                f.Problem("sprites", "every entry of targets needs its sprite");
        });
        registry.Add<ScoreStarFromMemory>("ScoreStarFromMemory",
                                          [](ScoreStarFromMemory& c, Engine::FieldReader& f) {
                                              f.Read("image", c.image);
                                              f.Read("srenderer", c.srenderer);
                                              f.ReadSprite("oneStar", c.oneStar);
                                              f.ReadSprite("twoStar", c.twoStar);
                                              f.ReadSprite("threeStar", c.threeStar);
                                              f.Read("level", c.level);
                                          });
        registry.Add<StarLevelButton>("StarLevelButton");
    });
}

} // namespace Zelk
