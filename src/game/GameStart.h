#pragma once

#include "core/LevelProfile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Content;
class World;
} // namespace Engine

namespace Zelk {

// How the game starts, the same for the desktop game and the headless tools: every component class
// registered, the content of a data folder loaded, the game scene loaded into a world and a level
// started in it.
class GameStart {
public:
    // Registers the component classes of the engine and, walking the module table (GameModules), the
    // component classes and the world reset of every game folder. Once per process, before the first
    // world; later calls do nothing.
    static void RegisterAll();

    // RegisterAll, then the folder's content set (ContentSet: every table the game reads, once per folder).
    // Throws Engine::ContentError with the very lines `zelk-lab check` prints when the set has problems;
    // otherwise the set's game data and matching tables become the process's, and its content objects,
    // which carry the other tables, are what a world is handed.
    static const Engine::Content& LoadContent(const std::filesystem::path& dataDir);

    // What is wrong with the game scene of the content: missing, or without one of the services a level
    // cannot be played without (catalogue, session, board). One line per problem; empty when it is fine.
    static std::vector<std::string> CheckGameScene(const Engine::Content& content);

    // Who picked the level a start begins with. A player (`zelk --level N`) gets it only as the map
    // would give it: open, and with a life to play it; a locked level leaves the game on its level list
    // (a first start goes on as it would), and with no life left the game says so ("NotEnoughLifes").
    // A tool (zelk-lab, the development option `zelk --any-level`, pictures) plays any level.
    enum class Chooser { Player, Tool };

    // Hands the world its content and loads the game scene, which happens at the end of the next frame.
    // Once the scene's services exist and the profile is read (and a first start has handed out its
    // items), level `level` is selected and its board built, as the level map's play button would; a
    // level that does not exist leaves the scene alone. A level of 0 leaves it to the game: a first start
    // plays level 1, any other start shows the level list.
    static void Begin(Engine::World& world, const Engine::Content& content, int level,
                      Chooser chooser = Chooser::Tool);
    // The same with a level of the caller's (a level file), made current as it is.
    static void Begin(Engine::World& world, const Engine::Content& content, LevelProfile level);
    // The game's own start: the consent scene, which asks its question once and then loads the game scene.
    static void Open(Engine::World& world, const Engine::Content& content);
};

} // namespace Zelk
