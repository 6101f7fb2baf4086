#pragma once

#include "core/LevelProfile.h"
#include "core/Side.h"
#include "core/int2.h"
#include "engine/DateTime.h"
#include "support/TestWorld.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AudioLog;
class Content;
} // namespace Engine

namespace Zelk {
class Chip;
class Slot;
} // namespace Zelk

namespace Zelk::Testing {

// Registers every component class and reset hook and loads the shipped content once per process, before
// the world of a GameWorld exists.
struct GameRegistration {
    GameRegistration();
    const Engine::Content* content = nullptr;
};

struct GameWorldOptions {
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    // False stops the session's own routines (limitation, target, detection, hints, shuffle) as soon as the
    // session starts, so a test of the board sees only the board: gravity, chips and their kinds.
    bool sessionRoutines = true;
    // True leaves the profile service's first start as the game has it: on a fresh store it plays
    // level 1 at once.
    bool firstStartMenuSkiping = false;
    // The device store: a fresh MemoryStore unless a file is named (progress carried between worlds).
    std::filesystem::path storeFile = {};
    // When set, the store (over the file, or a MemoryStore) is a disk that runs full while this is true.
    std::shared_ptr<bool> diskFull = nullptr;
    // The wall clock's moment at the start (default Engine::Clock::DefaultMoment()).
    std::optional<Engine::DateTime> now = std::nullopt;
};

// The real game over the shipped content, stepped frame by frame: the game scene with its services (the
// profile service on the world's fresh MemoryStore, read and past its first start when the constructor
// returns), a level built from rows of characters, and a finger that drags and taps through the camera.
class GameWorld : GameRegistration, public TestWorld {
public:
    explicit GameWorld(GameWorldOptions options = {});

    // A level in the level-file format (docs/level-format.md). Throws std::runtime_error with the reader's
    // messages when the record cannot be read.
    static LevelProfile ParseLevel(const nlohmann::json& record);
    // The same with the `cells` layer given by its rows (top row first); `record` adds anything else,
    // including further layers under "board".
    static LevelProfile Level(const std::vector<std::string>& cells,
                              nlohmann::json record = nlohmann::json::object());

    // Makes the level current and starts it as the level-selected popup does.
    void StartLevel(const LevelProfile& level);
    // Steps until the board is built and the session plays (then quiets the session when asked).
    bool RunUntilBuilt(int maxFrames = 5000);
    // StartLevel, then steps until the board is built and still. False when it did not settle.
    bool PlayLevel(const LevelProfile& level, int maxFrames = 5000);

    // The board has been built and the session plays.
    bool BoardBuilt() const;
    // Built, no chip busy, every chip resting at home and nothing about to move (no empty generator, no
    // chip over an empty cell, no teleport ready to carry a chip).
    bool IsStill() const;
    // Steps at least two frames, until the board has been still for two frames in a row.
    bool RunUntilStill(int maxFrames = 5000);

    // A finger on the cell, dragged a tenth of the screen height towards `side`, and lifted.
    void Drag(int2 cell, Side side);
    void Tap(int2 cell);
    // A fingertip's tap on the interface button whose path ends with `name`, once the interface is at rest
    // (see Lab::ButtonPress). False, with `error` naming the buttons there are, when none matches.
    bool Press(const std::string& name, std::string& error);
    // Where the camera shows a cell, in screen pixels.
    Engine::Vector2 ScreenPointOf(int2 cell) const;

    static Slot* SlotAt(int2 cell);
    static Chip* ChipAt(int2 cell);

    const std::vector<std::string>& shownPages() const;
    Engine::AudioLog& audioLog() { return world.audioLog(); }

private:
    GameWorldOptions options_;
};

} // namespace Zelk::Testing
