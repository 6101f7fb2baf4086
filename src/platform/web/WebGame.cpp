#include "platform/web/WebGame.h"

#include "board/ControlAssistant.h"
#include "core/LevelProfile.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/MemoryStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/ContentSet.h"
#include "game/GameStart.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/DesktopContent.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/MixerBackend.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SoundBook.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStore.h"

#include <SDL.h>
#include <algorithm>
#include <emscripten.h>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <spdlog/spdlog.h>

namespace Zelk::Web {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// Where the page's packer puts the content in the module's file system.
const std::filesystem::path kDataDir = "/data";

// Everything a running game holds. It lives until the page goes: the browser calls each frame, long
// after Start has returned.
struct Running {
    const Engine::Content* content = nullptr;
    std::unique_ptr<Engine::Resources> data;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Sdl::FontCache> fonts;
    std::unique_ptr<Sdl::SpriteAtlas> atlas;
    std::unique_ptr<Sdl::SceneRenderer> scene;
    std::unique_ptr<Sdl::MixerBackend> sound;
    std::unique_ptr<Engine::World> world;
    PageUrlOpener browser;
    Sdl::InputTranslator input;
    Engine::DrawList list;
    std::uint64_t drawn = 0;
    bool redraw = true;
    bool hold = false; // a picture of a moment: drawn, never stepped again
    int measuredWidth = 0, measuredHeight = 0;
    double last = 0; // milliseconds, the page's clock

    // The figures the page reports.
    double startedAt = 0;
    double firstFrameAt = -1;
    double logicMilliseconds = 0;
    long framesStepped = 0;
};

Running* running = nullptr;

void Measure(Running& g) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    SDL_GetRendererOutputSize(g.renderer, &pw, &ph);
    g.input.SetWindow(ww, wh, pw, ph);
    g.measuredWidth = pw;
    g.measuredHeight = ph;
    g.world->input().Push(Engine::InputEvent::Resize(pw, ph));
    g.redraw = true;
}

void Step(Running& g, double dt) {
    const double before = emscripten_get_now();
    g.world->Step(dt);
    g.logicMilliseconds += emscripten_get_now() - before;
    ++g.framesStepped;
}

// A browser runs on phones and on desktops alike, and some have both a touch screen and a mouse: the
// board's touch control takes the first finger or the mouse, whichever the player last pressed with.
void FollowTheHand(const SDL_Event& e) {
    ControlAssistant* control = ControlAssistant::main;
    if (!control)
        return;
    if (e.type == SDL_FINGERDOWN)
        control->isMobilePlatform = true;
    else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
        control->isMobilePlatform = false;
}

void Frame(void* arg) {
    Running& g = *static_cast<Running*>(arg);
    if (!g.hold)
        g.input.NextFrame(g.world->input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !g.hold)
                Measure(g);
            g.redraw = true;
        } else if (!g.hold) {
            FollowTheHand(e);
            g.input.Translate(e, g.world->input());
        }
    }
    if (!g.hold) {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(g.renderer, &pw, &ph);
        if (pw != g.measuredWidth || ph != g.measuredHeight)
            Measure(g);
        // Real time, but never more than the engine takes in one frame: a tab that was in the background
        // comes back slowed down, not jumped ahead.
        const double now = emscripten_get_now();
        const double dt =
            std::min((now - g.last) / 1000.0, static_cast<double>(g.world->time().maximumDeltaTime));
        g.last = now;
        Step(g, dt);
    }

    g.list.Rebuild(*g.world);
    const std::uint64_t fingerprint = Sdl::SceneRenderer::Fingerprint(g.list);
    if (g.redraw || fingerprint != g.drawn) {
        g.scene->DrawReusing(g.list);
        SDL_RenderPresent(g.renderer);
        if (g.firstFrameAt < 0) {
            g.firstFrameAt = emscripten_get_now();
            PageFirstFrame();
        }
        g.drawn = fingerprint;
        g.redraw = false;
    }
    if (g.sound)
        g.sound->Update();
}

std::uint64_t SeedFor(const WebOptions& options) {
    if (options.seed)
        return *options.seed;
    if (options.frames)
        return 1; // as `zelk --screenshot` does
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

int WebGame::Start(const WebOptions& options) {
    auto g = std::make_unique<Running>();
    g->startedAt = emscripten_get_now();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys go to the page too (the browser's own shortcuts, reload among them, keep working).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("the page's canvas cannot be used: {}", SDL_GetError());
        return 2;
    }
    // The content, the art direction and the sound recipes, checked as the desktop checks them.
    std::vector<std::string> problems;
    try {
        g->content = &GameStart::LoadContent(kDataDir);
    } catch (const Engine::ContentError& e) {
        problems = e.problems();
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    Sdl::DesktopContent books = Sdl::DesktopContent::Read(ContentSet::Load(kDataDir));
    problems.insert(problems.end(), books.problems.begin(), books.problems.end());
    if (!problems.empty()) {
        spdlog::error("the game's content cannot be loaded:\n{}", fmt::join(problems, "\n"));
        return 1;
    }
    Sdl::ArtBook art = std::move(books.art);
    Sdl::SoundBook sounds = std::move(books.sounds);
    g->data = std::make_unique<Engine::Resources>(kDataDir);

    // The canvas is as large as the page lays it out (the whole window), in the screen's own pixels.
    g->window = SDL_CreateWindow("Zelk", 0, 0, PageWidth(), PageHeight(),
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // SDL's own rasteriser, as the desktop's pictures are drawn: the same pixels as `zelk --screenshot`.
    if (g->window)
        g->renderer = SDL_CreateRenderer(g->window, -1, SDL_RENDERER_SOFTWARE);
    if (!g->renderer) {
        spdlog::error("the page's canvas cannot be drawn on: {}", SDL_GetError());
        return 2;
    }
    g->fonts = std::make_unique<Sdl::FontCache>();
    g->atlas = std::make_unique<Sdl::SpriteAtlas>(g->renderer, std::move(art), g->data.get(), g->fonts.get());
    g->scene = std::make_unique<Sdl::SceneRenderer>(g->renderer, *g->atlas, *g->fonts);
    // The browser lets a page make sound only after the player's first tap; the page resumes the sound
    // then, and until then what is played is silent.
    g->sound = Sdl::MixerBackend::Open(sounds, g->data.get());

    const std::uint64_t seed = SeedFor(options);
    spdlog::info("seed {} (add ?seed={} to the address to repeat this visit)", seed, seed);
    g->world = std::make_unique<Engine::World>(Engine::WorldOptions{seed, kFrameTime});
    if (options.frames) {
        g->world->SetStore(std::make_unique<Engine::MemoryStore>());
    } else {
        g->world->clock().UseSystemClock();
        g->world->SetStore(std::make_unique<WebStore>(PageStoredText(), PageWriteStore, PageKeepAside));
    }
    g->world->SetAudioBackend(g->sound.get());
    g->world->SetSystemLanguage(Engine::SystemLanguages::FromLocale(PageLanguage()));
    g->world->app().urlOpener = &g->browser;
    Measure(*g);
    if (options.level == 0 && !options.frames)
        GameStart::Open(*g->world, *g->content);
    else // a picture's level is a tool's; on the player's own store, the level is theirs to open
        GameStart::Begin(*g->world, *g->content, options.level,
                         options.frames ? GameStart::Chooser::Tool : GameStart::Chooser::Player);

    if (options.frames) {
        for (int i = 0; i < *options.frames; ++i)
            Step(*g, kFrameTime);
        g->hold = true;
        spdlog::info("level {} after {} frames (seed {}): {:.3f} ms of logic a frame",
                     LevelProfile::main ? LevelProfile::main->level : options.level, *options.frames, seed,
                     g->logicMilliseconds / std::max(1L, g->framesStepped));
    }
    g->last = emscripten_get_now();
    running = g.release();
    emscripten_set_main_loop_arg(Frame, running, 0, 0);
    return 0;
}

Engine::World* WebGame::World() {
    return running ? running->world.get() : nullptr;
}

std::string WebGame::Figures() {
    nlohmann::json figures = nlohmann::json::object();
    if (running) {
        const Running& g = *running;
        figures["framesStepped"] = g.framesStepped;
        figures["logicMsPerFrame"] =
            g.framesStepped ? g.logicMilliseconds / static_cast<double>(g.framesStepped) : 0.0;
        figures["firstFrameMs"] = g.firstFrameAt < 0 ? -1.0 : g.firstFrameAt;
        figures["width"] = g.measuredWidth;
        figures["height"] = g.measuredHeight;
        figures["held"] = g.hold;
    }
    return figures.dump();
}

} // namespace Zelk::Web
