#include "lab/Preview.h"

#include "lab/LabWorld.h"

#ifdef ZELK_HAVE_SDL
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "platform/sdl/AppIcon.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SpriteAtlas.h"
#endif

#include <exception>

namespace Zelk::Lab {

bool Preview::Available() {
#ifdef ZELK_HAVE_SDL
    return true;
#else
    return false;
#endif
}

std::string Preview::Shot(const Engine::Content& content, const std::filesystem::path& dataDir,
                          const Engine::World& world, const std::filesystem::path& out) {
#ifdef ZELK_HAVE_SDL
    try {
        Sdl::ArtBook art = Sdl::LoadBook<Sdl::ArtBook>(dataDir / "art.json");
        const Engine::Resources data(dataDir);
        Sdl::OffscreenRenderer picture(world.input().screenWidth(), world.input().screenHeight(),
                                       std::move(art), &data);
        if (!picture.ok())
            return picture.error();
        std::vector<std::string> sprites;
        for (const Engine::SpriteInfo& s : content.sprites())
            sprites.push_back(s.name);
        picture.atlas().Prepare(sprites);
        picture.Draw(Engine::DrawList::Build(world));
        if (!picture.SavePng(out))
            return picture.error();
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
#else
    (void)content, (void)dataDir, (void)world, (void)out;
    return "pictures are not available in this build: zelk-lab was built without SDL2";
#endif
}

std::string Preview::Render(const Engine::Content& content, const std::filesystem::path& dataDir,
                            const LabLevel& level, std::uint64_t seed, int frames, int width, int height,
                            const std::filesystem::path& out) {
#ifdef ZELK_HAVE_SDL
    try {
        LabWorld w(content, level, seed, LabWorld::kFrameTime, width, height);
        w.RunUntilBuilt();
        if (frames >= 0)
            for (int i = 0; i < frames; ++i)
                w.Step();
        else {
            w.RunUntilIdle();
            // The camera glides onto the board as the level starts; the picture waits until it stands.
            Engine::Vector3 last{1e9f, 1e9f, 1e9f};
            for (int i = 0; i < 600; ++i) {
                const Engine::Camera* camera = Engine::Camera::main();
                const Engine::Vector3 now = camera ? camera->transform().position() : Engine::Vector3{};
                if (now == last)
                    break;
                last = now;
                w.Step();
            }
        }
        return Shot(content, dataDir, w.world, out);
    } catch (const std::exception& e) {
        return e.what();
    }
#else
    (void)content, (void)dataDir, (void)level, (void)seed, (void)frames, (void)width, (void)height, (void)out;
    return "render is not available in this build: zelk-lab was built without SDL2";
#endif
}

std::string Preview::Icon(const std::filesystem::path& dataDir, int size, const std::filesystem::path& out) {
#ifdef ZELK_HAVE_SDL
    try {
        std::string error;
        if (!Sdl::AppIcon::Save(Sdl::LoadBook<Sdl::ArtBook>(dataDir / "art.json"), size, out, error))
            return error;
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
#else
    (void)dataDir, (void)size, (void)out;
    return "pictures are not available in this build: zelk-lab was built without SDL2";
#endif
}

} // namespace Zelk::Lab
