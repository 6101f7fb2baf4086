#include "platform/sdl/DesktopGame.h"

#include "core/Level.h"
#include "core/LevelProfile.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/DebugPanel.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SqliteStore.h"
#include "engine/World.h"
#include "game/ContentSet.h"
#include "game/GameStart.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/DebugOverlay.h"
#include "platform/sdl/DesktopContent.h"
#include "platform/sdl/DesktopUrlOpener.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/LogFile.h"
#include "platform/sdl/MixerBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/QuitSavingStore.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SoundBook.h"
#include "platform/sdl/SpriteAtlas.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <random>
#include <spdlog/spdlog.h>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace Zelk::Sdl {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// After this long without the player touching anything the game only moves by itself (a hint
// flashing, jelly wobbling): half the frame rate shows that as well and halves the cost of an idle game.
constexpr double kCalmAfter = 2.0;
constexpr double kCalmFrameTime = 1.0 / 30.0;

// The content set, the art direction and the sound recipes of the data folder. Content that `zelk-lab
// check` refuses is refused here with the same lines on stderr, before anything of the player's is opened.
struct Assets {
    const Engine::Content* content = nullptr;
    ArtBook art;
    SoundBook sounds;
    std::unique_ptr<Engine::Resources> data;
};

std::optional<Assets> LoadAssets(const LaunchOptions& options) {
    std::vector<std::string> problems;
    Assets a;
    try {
        a.content = &GameStart::LoadContent(options.dataDir);
    } catch (const Engine::ContentError& e) {
        problems = e.problems();
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    DesktopContent desktop = DesktopContent::Read(ContentSet::Load(options.dataDir));
    problems.insert(problems.end(), desktop.problems.begin(), desktop.problems.end());
    if (!problems.empty()) {
        fmt::print(stderr, "zelk: the game's content in {} cannot be loaded:\n{}\n", options.dataDir.string(),
                   fmt::join(problems, "\n"));
        return std::nullopt;
    }
    a.art = std::move(desktop.art);
    a.sounds = std::move(desktop.sounds);
    a.data = std::make_unique<Engine::Resources>(options.dataDir);
    return a;
}

// The window and its renderer, destroyed in that order's reverse however Run leaves, and SDL shut down
// after them.
struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};
struct DestroyWindow {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct DestroyRenderer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using WindowHandle = std::unique_ptr<SDL_Window, DestroyWindow>;
using RendererHandle = std::unique_ptr<SDL_Renderer, DestroyRenderer>;

// --level names a level of the index, or the game would open on an empty scene: a usage error (exit 2).
bool LevelExists(const LaunchOptions& options) {
    if (options.level <= 0 || Level::all().count(options.level) > 0)
        return true;
    fmt::print(stderr, "zelk: --level {}: there is no level {}; the levels are 1 to {}\n", options.level,
               options.level, Level::all().size());
    return false;
}

std::uint64_t SeedFor(const LaunchOptions& options, std::uint64_t fallback) {
    if (options.seed)
        return *options.seed;
    if (fallback != 0)
        return fallback;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::vector<std::string> SpriteNames(const Engine::Content& content) {
    std::vector<std::string> names;
    for (const Engine::SpriteInfo& s : content.sprites())
        names.push_back(s.name);
    return names;
}

// Whether the renderer is OpenGL drawn on the CPU (llvmpipe and its kin: virtual displays, machines
// without a graphics driver). SDL's own software renderer is much cheaper there for frames like ours.
std::string CpuDrawnGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name)
        return {};
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, cpu))
            return name;
    return {};
}

// How long the start took so far, counted from the moment the process was made (the kernel's record of
// it, to 10 ms), so the time spent loading libraries before main is counted too. `zelk -v` logs each phase.
class StartClock {
public:
    StartClock() : start_(ProcessStart()) {}

    void Phase(std::string_view what) const { spdlog::debug("start {:6.1f} ms: {}", Milliseconds(), what); }

    double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    static std::chrono::steady_clock::time_point ProcessStart() {
        const auto now = std::chrono::steady_clock::now();
        std::ifstream stat("/proc/self/stat");
        std::string line;
        timespec boot{};
        if (!std::getline(stat, line) || clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
            return now;
        // The name in parentheses may hold spaces; the start time is the 20th field after it.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            return now;
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        for (int i = 0; i < 20 && fields >> field; ++i) {
        }
        const double ticks = std::strtod(field.c_str(), nullptr);
        const double since = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                             ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
        if (!(since >= 0 && since < 60))
            return now;
        return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(since));
    }

    std::chrono::steady_clock::time_point start_;
};

// Fullscreen as a borderless window over the whole display. The system's own fullscreen needs a window
// manager that honours it: without one (a virtual display, some kiosks) SDL reports the display's size
// while the window keeps its own, and the game would be laid out for a screen it does not have. Moving
// and sizing a borderless window works with any window manager or none.
class Fullscreen {
public:
    void Toggle(SDL_Window* window) {
        if (!on_) {
            SDL_GetWindowPosition(window, &x_, &y_);
            SDL_GetWindowSize(window, &w_, &h_);
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0)
                return;
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
            SDL_RaiseWindow(window);
        } else {
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, w_, h_);
            SDL_SetWindowPosition(window, x_, y_);
        }
        on_ = !on_;
    }

private:
    bool on_ = false;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0; // the window to come back to
};

// Whether this machine has a graphics device OpenGL could run on: a render node of the kernel's direct
// rendering. Without one, OpenGL would be drawn on the CPU, and probing it would load the whole driver
// stack (the GL libraries, the CPU rasterizer and its compiler, many megabytes) only to be thrown away.
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

void SayNoDisplay(const char* why) {
    fmt::print(stderr,
               "zelk: there is no display to open the game's window on ({}).\n"
               "  Run it on a desktop, or under a virtual display:  Xvfb :99 & DISPLAY=:99 zelk\n"
               "  For headless work there is zelk-lab (check, run, play, render), and\n"
               "  zelk --screenshot FILE --frames N draws one picture without any window.\n",
               why);
}

} // namespace

std::filesystem::path DesktopGame::DefaultStorePath() {
    const std::filesystem::path data = UserFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    return data.empty() ? data : data / "zelk" / "store.db";
}

// The language the user's session asks for, as POSIX tools read it.
static Engine::SystemLanguage UserLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return Engine::SystemLanguages::FromLocale(value);
    return Engine::SystemLanguage::Unknown;
}

int DesktopGame::Screenshot(const LaunchOptions& options) {
    std::optional<Assets> assets = LoadAssets(options);
    if (!assets)
        return 1;
    if (!LevelExists(options))
        return 2;
    const std::uint64_t seed = SeedFor(options, 1);
    Engine::World world({seed, kFrameTime});
    if (!options.storePath.empty())
        world.SetStore(std::make_unique<Engine::SqliteStore>(options.storePath));
    world.input().Push(Engine::InputEvent::Resize(options.width, options.height));
    // A picture of a level is a tool's; over the player's own store, the level is theirs to open.
    GameStart::Begin(world, *assets->content, options.level,
                     options.anyLevel || options.storePath.empty() ? GameStart::Chooser::Tool
                                                                   : GameStart::Chooser::Player);
    // The time the frames' logic took is the figure the web build's is held against.
    const auto stepping = std::chrono::steady_clock::now();
    for (int i = 0; i < options.frames; ++i)
        world.Step();
    const double logic =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepping).count();

    OffscreenRenderer picture(options.width, options.height, std::move(assets->art), assets->data.get());
    if (!picture.ok()) {
        fmt::print(stderr, "zelk: {}\n", picture.error());
        return 1;
    }
    picture.atlas().Prepare(SpriteNames(*assets->content));
    picture.Draw(Engine::DrawList::Build(world));
    if (!picture.SavePng(options.screenshot)) {
        fmt::print(stderr, "zelk: {}\n", picture.error());
        return 1;
    }
    const int shown = LevelProfile::main ? LevelProfile::main->level : options.level;
    spdlog::info("level {} after {} frames (seed {}) written to {}; {:.3f} ms of logic a frame", shown,
                 options.frames, seed, options.screenshot.string(), logic / std::max(1, options.frames));
    return 0;
}

int DesktopGame::Run(const LaunchOptions& options) {
    const StartClock started;
    started.Phase("zelk started");
    // No synthesized mouse events from touches and no touches from the mouse: the game reads both itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        SayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SayNoDisplay(SDL_GetError());
        return 2;
    }
    const SdlSession sdl;
    // Without a display SDL falls back to drivers that show nothing; only someone who asked for one
    // by name gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !set("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SayNoDisplay("DISPLAY and WAYLAND_DISPLAY lead to none");
        return 2;
    }
    started.Phase(fmt::format("video ({}) started", driver ? driver : "?"));
    std::optional<Assets> assets = LoadAssets(options);
    if (!assets)
        return 1;
    if (!LevelExists(options))
        return 2;
    started.Phase("content loaded");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowHandle windowHandle(SDL_CreateWindow("Zelk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                     options.width, options.height, flags));
    SDL_Window* window = windowHandle.get();
    if (!window) {
        SayNoDisplay(SDL_GetError());
        return 2;
    }
    started.Phase("window opened");
    RendererHandle rendererHandle;
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!chosen && !HasRenderNode()) {
        spdlog::info("no graphics device here (no render node in /dev/dri): SDL's software renderer draws");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        rendererHandle.reset(
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    }
    if (rendererHandle && !chosen) {
        if (const std::string cpu = CpuDrawnGl(rendererHandle.get()); !cpu.empty()) {
            spdlog::info("OpenGL here is drawn on the CPU ({}); SDL's software renderer does it cheaper",
                         cpu);
            rendererHandle.reset();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!rendererHandle)
        rendererHandle.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    SDL_Renderer* renderer = rendererHandle.get();
    if (!renderer) {
        fmt::print(stderr, "zelk: the window cannot be drawn in: {}\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    spdlog::info("drawing with {}{}", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    // SDL's software renderer draws into the window's own surface, which keeps its pixels from one frame
    // to the next: a frame then draws only what changed. A device's back buffer is undefined after each
    // present, so there every frame is drawn whole.
    const bool keepsPixels = std::strcmp(info.name, "software") == 0;
    started.Phase("renderer made");

    const std::uint64_t seed = SeedFor(options, 0);
    spdlog::info("seed {} (zelk --seed {} repeats this run)", seed, seed);
    {
        FontCache fonts;
        // Sprites are painted as they are first drawn, not all at start: the first frame comes sooner, and
        // a level keeps only what it shows (the map's, the menu's and the other places' backgrounds are
        // most of the art, at several megabytes each).
        // What was painted once is read back at the next start (docs/art.md, "The picture cache").
        ArtCache artCache(ArtCache::DefaultFolder());
        SpriteAtlas atlas(renderer, std::move(assets->art), assets->data.get(), &fonts);
        atlas.UseCache(&artCache);
        SceneRenderer scene(renderer, atlas, fonts);
        DebugOverlay overlay;
        std::unique_ptr<MixerBackend> sound = MixerBackend::Open(assets->sounds, assets->data.get());
        started.Phase("sound made");

        Engine::World world({seed, kFrameTime});
        world.clock().UseSystemClock(); // lives refill and the daily reward renews by the player's own clock
        if (!options.storePath.empty())
            world.SetStore(
                std::make_unique<QuitSavingStore>(std::make_unique<Engine::SqliteStore>(options.storePath)));
        else
            spdlog::warn("no place for the player's store; progress lives until the game closes");
        world.SetAudioBackend(sound.get());
        world.SetSystemLanguage(UserLanguage());
        DesktopUrlOpener browser;
        world.app().urlOpener = &browser;

        InputTranslator input;
        Fullscreen fullscreen;
        int measuredWidth = 0, measuredHeight = 0;
        auto measure = [&] {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            input.SetWindow(ww, wh, pw, ph);
            measuredWidth = pw;
            measuredHeight = ph;
            world.input().Push(Engine::InputEvent::Resize(pw, ph));
        };
        // The game is laid out for what is really drawn on. Some window managers (and none at all, under a
        // virtual display) never send a size event for a fullscreen switch, or send it before the window
        // has its new size; so the drawing size is looked at every frame.
        auto measureIfChanged = [&] {
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            if (pw != measuredWidth || ph != measuredHeight)
                measure();
        };
        if (options.fullscreen)
            fullscreen.Toggle(window);
        measure();
        // Started as a player starts it, the game asks its consent question first (once).
        if (options.level == 0)
            GameStart::Open(world, *assets->content);
        else
            GameStart::Begin(world, *assets->content, options.level,
                             options.anyLevel ? GameStart::Chooser::Tool : GameStart::Chooser::Player);
        started.Phase("world made");

        Engine::DrawList list;
        std::uint64_t drawn = 0;
        int framesDrawn = 0;
        bool firstDrawn = false;
        bool sessionStarted = false;
        int framesStepped = 0;
        bool redraw = true;
        bool running = true;
        Uint64 last = SDL_GetPerformanceCounter();
        Uint64 lastInput = last;
        Uint64 statsSince = last;
        Uint64 forgotSince = last;
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            input.NextFrame(world.input());
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                } else if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        measure();
                    // A minimised window is the desktop's way of sending the game to the background.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        world.SetApplicationPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                        world.SetApplicationPaused(false);
                    redraw = true;
                } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
                    world.SetApplicationPaused(e.type == SDL_APP_WILLENTERBACKGROUND);
                } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
                    fullscreen.Toggle(window);
                    measure();
                } else if (Engine::kDebugTools && e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
                           e.key.keysym.sym == SDLK_F1) {
                    // The overlay is a developer's: a player's build has no F1.
                    overlay.visible = !overlay.visible;
                    redraw = true;
                } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
                           overlay.visible) {
                    const Engine::Vector2 p =
                        input.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    if (overlay.Press(world.debugPanel(), static_cast<int>(p.x), static_cast<int>(p.y))) {
                        redraw = true;
                        continue; // the overlay's button had it
                    }
                }
                if (input.Translate(e, world.input()))
                    lastInput = SDL_GetPerformanceCounter();
            }
            if (!running)
                break;
            measureIfChanged();

            // Real time, but never more than the engine takes in one frame: after a stall the game
            // slows down instead of jumping.
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = std::min(static_cast<double>(now - last) / ticks,
                                       static_cast<double>(world.time().maximumDeltaTime));
            last = now;
            world.Step(dt);
            if (!sessionStarted && SessionAssistant::main && SessionAssistant::main->isPlaying) {
                sessionStarted = true;
                started.Phase("level started");
            }
            if (world.app().quitRequested)
                break;

            // An unchanged picture is not drawn again: a game at rest costs one world step a frame.
            list.Rebuild(world);
            std::uint64_t fingerprint = SceneRenderer::Fingerprint(list);
            if (overlay.visible) {
                // Only a panel on the screen reads what it watches.
                world.debugPanel().Refresh();
                fingerprint ^= DebugOverlay::Fingerprint(world.debugPanel()) * 31;
            }
            const bool hidden =
                (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
            if (!hidden && (redraw || fingerprint != drawn)) {
                // A window event may have made the window's surface anew, and the overlay draws over the
                // scene: then all of it is drawn.
                if (redraw || overlay.visible)
                    scene.Invalidate();
                if (keepsPixels)
                    scene.DrawChanged(list);
                else
                    scene.DrawReusing(list);
                overlay.Draw(renderer, fonts, world.debugPanel(), list.screenWidth, list.screenHeight);
                SDL_RenderPresent(renderer);
                if (!firstDrawn)
                    started.Phase(fmt::format("first frame drawn ({} textures made in {:.1f} ms: {} painted, "
                                              "{} read from the cache)",
                                              atlas.texturesMade(), atlas.paintMilliseconds(),
                                              atlas.texturesPainted(),
                                              atlas.texturesMade() - atlas.texturesPainted()));
                firstDrawn = true;
                drawn = fingerprint;
                redraw = false;
                ++framesDrawn;
            }
            // The sounds first asked for in this frame are made now that its picture is on screen.
            if (sound)
                sound->Update();
            ++framesStepped;
            // The large pictures of a page left are freed within a second, before the next page's are
            // made: a level does not hold the map's backgrounds beside its own.
            if (static_cast<double>(now - forgotSince) / ticks >= 1) {
                if (atlas.ForgetUnused(list) > 0) {
#ifdef __GLIBC__
                    // The pictures freed are large blocks in the middle of the heap: given back to the
                    // system, so the game holds what it shows.
                    malloc_trim(0);
#endif
                }
                forgotSince = now;
            }
            if (static_cast<double>(now - statsSince) / ticks >= 5) {
                spdlog::debug(
                    "{} frames in the last 5 s, {} of them drawn; {} textures of {:.1f} MB, sounds {:.1f} MB",
                    framesStepped, framesDrawn, atlas.texturesHeld(),
                    static_cast<double>(atlas.textureBytes()) / 1e6,
                    sound ? static_cast<double>(sound->clipBytes()) / 1e6 : 0.0);
                framesDrawn = framesStepped = 0;
                statsSince = now;
            }

            // Pace to 60 frames a second (30 when calm) whether or not the driver waits for the display;
            // an event ends the wait early.
            const Uint64 end = SDL_GetPerformanceCounter();
            // Not while a level is being built: the build takes a frame per cell, so at half the frame rate
            // the player would wait twice as long for the board.
            const bool loading = UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Loading";
            const bool calm = !loading && static_cast<double>(end - lastInput) / ticks > kCalmAfter;
            const double spent = static_cast<double>(end - frameStart) / ticks;
            const int wait = static_cast<int>(((calm ? kCalmFrameTime : kFrameTime) - spent) * 1000.0);
            if (wait > 0)
                SDL_WaitEventTimeout(nullptr, wait);
        }
        // Leaving the block ends the world before the mixer it plays through (declared before it), so
        // its objects' OnDestroy hooks still reach the mixer, and the store saves what they wrote.
    }
    return 0;
}

} // namespace Zelk::Sdl
