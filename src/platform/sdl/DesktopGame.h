#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Zelk::Sdl {

// What `zelk` was asked to do.
struct LaunchOptions {
    int level = 1;                     // 0: the level list (or level 1 by itself on a first start)
    std::optional<std::uint64_t> seed; // none: a fresh seed per run (logged, so a run can be repeated)
    std::filesystem::path dataDir;
    std::filesystem::path storePath; // empty: the player's store is not touched (screenshots)
    int width = 540;                 // the window, or the picture
    int height = 960;
    bool fullscreen = false;
    std::filesystem::path screenshot; // set: draw a picture without a window instead of playing
    int frames = 120;                 // frames stepped before the picture is taken
    // A developer's start (zelk --any-level): `level` whatever its lock and the lives. The player's
    // progress is not touched: the caller leaves storePath empty.
    bool anyLevel = false;
};

// The desktop game: the world of the game in an SDL window, with the window's input, the sound device
// and the procedural art; or the same world drawn once into a PNG without any window.
class DesktopGame {
public:
    // Plays until the window closes. Returns the process exit code: 0, 1 for content that cannot be
    // loaded, 2 when there is no display to open a window on.
    static int Run(const LaunchOptions& options);

    // Steps the world `frames` frames at 1/60 s and writes the picture. Needs no display.
    static int Screenshot(const LaunchOptions& options);

    // Where the player's store lives when no path is given: $XDG_DATA_HOME/zelk/store.db, else
    // ~/.local/share/zelk/store.db; empty when neither can be told.
    static std::filesystem::path DefaultStorePath();
};

} // namespace Zelk::Sdl
