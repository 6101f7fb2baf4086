// zelk: the desktop game.
#include "app/CommandLine.h"
#include "engine/DataFolder.h"
#include "engine/DebugPanel.h"
#include "engine/Log.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>

#ifdef ZELK_HAVE_SDL
#include "platform/sdl/DesktopGame.h"
#include "platform/sdl/LogFile.h"
#endif

// Reads the options into locals, checks what the parser cannot (the data folder and the picture
// size), then copies them into LaunchOptions for one of two ends: a screenshot without a window,
// or the game itself. The checks come before the SDL split, so a build without SDL reports the
// same errors first and only then says that it has no window.
int main(int argc, char** argv) {
    CLI::App app{
        Engine::kDebugTools
            ? "Zelk, a match-three puzzle game (a development build).\n"
              "Keys: Escape is the back key, F11 toggles fullscreen, F1 shows the debug panel."
            : "Zelk, a match-three puzzle game.\nKeys: Escape is the back key, F11 toggles fullscreen."};
    // Optional, so that a level or seed left out can be told from one that was given.
    std::optional<int> level;
    std::optional<std::uint64_t> seed;
    // Filled before --data is added, because the help text captures the default at that point. It
    // stays empty when no folder is found, which is checked after parsing.
    std::filesystem::path data = Engine::FindDataFolder();
    std::filesystem::path store;
    std::string size = "540x960";
    bool fullscreen = false;
    std::filesystem::path screenshot;
    // 120 frames of 1/60 s are two seconds of play before the picture is taken.
    int frames = 120;
    bool verbose = false;
    CLI::Option* levelOption =
        app.add_option("--level", level,
                       "Level to start at once, if it is open and a life is left (default: the level list; a "
                       "first start plays level 1 by itself)")
            ->check(CLI::PositiveNumber);
    // Declared in every build, since the code below reads it in every build; only the option that
    // fills it depends on the debug tools. Without them it stays empty and the choices below fall
    // through to the ordinary level. Naming both --level and --any-level is a usage error.
    std::optional<int> anyLevel;
    if constexpr (Engine::kDebugTools)
        app.add_option("--any-level", anyLevel,
                       "Play this level whatever its lock and the lives, on a profile in "
                       "memory (the player's store is neither read nor written)")
            ->check(CLI::PositiveNumber)
            ->excludes(levelOption)
            ->group("Development builds");
    app.add_option("--seed", seed, "Seed for the random numbers (default: a new one each run, logged)");
    app.add_option("--data", data,
                   "The game's data folder (default: PREFIX/share/zelk or PREFIX/share/games/zelk beside an "
                   "installed zelk, or the source tree's data/ beside a built one)")
        ->capture_default_str();
    app.add_option(
        "--store", store,
        "The player's store (default: $XDG_DATA_HOME/zelk/store.db or ~/.local/share/zelk/store.db)");
    app.add_option("--size", size, "Window (or picture) size in pixels, WIDTHxHEIGHT")->capture_default_str();
    app.add_flag("--fullscreen", fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", screenshot,
                   "Draw the game into this PNG without a window (no display needed), then exit");
    // Zero is allowed and asks for no frames of play at all; the upper bound of 100000 frames is
    // about 28 minutes of game time.
    app.add_option("--frames", frames, "Frames (of 1/60 s) to play before the screenshot")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    app.add_flag("-v,--verbose", verbose, "Log at debug level");
    app.set_version_flag("--version", App::VersionText("zelk"),
                         "Print the version, the commit and the build type");
    app.footer(
        "Exit codes: 0 played and closed; 1 the content or the player's store cannot be used; 2 a usage "
        "error (an unknown option, a bad value, --level with no such level), or no display to open a "
        "window on.");
    if (const std::optional<int> code = App::Parse(app, argc, argv))
        return *code;

    // Logging starts after the parse because --verbose decides its level.
    Engine::SetupLogging(verbose ? spdlog::level::debug : spdlog::level::info);
    // Catches only the case where no folder was found and none was named. A named folder that does
    // not exist passes here.
    if (data.empty()) {
        fmt::print(stderr, "zelk: the game's data is not beside the program (neither ../share/zelk, "
                           "../share/games/zelk nor a source "
                           "tree's data/); name the folder with --data DIR\n");
        return 1;
    }
    int width = 0;
    int height = 0;
    char x = 0;
    // All three parts must be read before the numbers are compared. 540x960 gives 540, x and 960;
    // 540x stops after two parts and is refused, and so is 540 x960, because %c takes the space
    // and %d then meets the x. The bounds 64 and 8192 themselves are accepted.
    if (std::sscanf(size.c_str(), "%d%c%d", &width, &x, &height) != 3 || (x != 'x' && x != 'X') ||
        width < 64 || height < 64 || width > 8192 || height > 8192) {
        fmt::print(stderr, "zelk: --size wants WIDTHxHEIGHT between 64 and 8192, such as 540x960\n");
        return 2;
    }

#ifdef ZELK_HAVE_SDL
    Zelk::Sdl::LaunchOptions options;
    // The any-level option wins over --level, and 0 stands for neither. Both options accept
    // positive numbers only, so a typed level can never be mistaken for that 0: --level 7 gives 7,
    // no option gives 0.
    options.level = anyLevel.value_or(level.value_or(0));
    // The level number alone does not say which option it came from, so the flag carries that
    // along.
    options.anyLevel = anyLevel.has_value();
    options.seed = seed;
    options.dataDir = data;
    options.width = width;
    options.height = height;
    options.fullscreen = fullscreen;
    options.frames = frames;
    // This branch returns before the default store path is looked up and before the log file is
    // opened, so a screenshot run uses neither. With no --store the path stays empty.
    if (!screenshot.empty()) {
        // A picture is a tool's job: the player's progress stays untouched unless a store is named.
        options.storePath = store;
        options.screenshot = screenshot;
        return Zelk::Sdl::DesktopGame::Screenshot(options);
    }
    // The developer's any level leaves the player's progress alone: a profile in memory only.
    options.storePath = options.anyLevel ? std::filesystem::path{}
                        : store.empty()  ? Zelk::Sdl::DesktopGame::DefaultStorePath()
                                         : store;
    // Started from the desktop's menu, standard error is read by no one: the log file keeps it.
    const std::unique_ptr<Zelk::Sdl::LogFile> logFile =
        Zelk::Sdl::LogFile::Open(Zelk::Sdl::LogFile::DefaultPath());
    // The log file is held by a local of main, so it lives until Run has returned and is destroyed
    // after that; a temporary would be gone before the game started.
    return Zelk::Sdl::DesktopGame::Run(options);
#else
    (void)level;
    (void)anyLevel;
    (void)seed;
    (void)frames;
    // Reached only after parsing and the checks above, so --help and --version still work in a
    // build without SDL.
    fmt::print(stderr,
               "zelk was built without SDL2, so it has no window. Install the SDL2 development packages\n"
               "(scripts/deps does) and build again, or use zelk-lab for headless work.\n");
    return 2;
#endif
}
