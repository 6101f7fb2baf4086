#include "lab/Preview.h"

#include "lab/LabWorld.h"

#ifdef ZELK_HAVE_SDL
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "platform/sdl/AppIcon.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SpriteAtlas.h"
#endif

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace Zelk::Lab {

#ifdef ZELK_HAVE_SDL
namespace {

// What a designer reads on a rendered level that the board itself does not show: how chips fall (an arrow
// per cell along its gravity), where new chips come from (a green bar on the side a generator feeds from),
// teleports (a magenta line from a cell to where it carries its chip, a ring at the far end), the exits of
// sugar drops (an orange ring) and the walls (a thick red line on the edge). Lines of the engine's own
// draw model, above the chips, so the desktop renderer draws them with the board.
void AddOverlay(Engine::World& world, const LevelProfile& level) {
    // The distance between two neighbouring cells, read from the board as it stands.
    float cell = 1;
    for (const SlotSettings& s : *level.slots) {
        const Slot* here = Slot::GetSlot(s.position);
        const Slot* right = Slot::GetSlot({s.position.x + 1, s.position.y});
        const Slot* up = Slot::GetSlot({s.position.x, s.position.y + 1});
        const Slot* other = right ? right : up;
        if (here && other) {
            const Engine::Vector3 a = here->transform().position(), b = other->transform().position();
            cell = std::hypot(b.x - a.x, b.y - a.y);
            break;
        }
    }
    Engine::GameObject* root = world.CreateObject("LabOverlay");
    const auto line = [&](std::vector<Engine::Vector3> points, Engine::Color colour, float width) {
        Engine::GameObject* o = world.CreateObject("OverlayLine", &root->transform());
        auto* r = o->AddComponent<Engine::LineRenderer>();
        r->positions = std::move(points);
        r->startColor = r->endColor = colour;
        r->startWidth = r->endWidth = width * cell;
        r->sortingLayerName = "Foreground";
        r->sortingOrder = 1000;
    };
    const auto at = [&](int2 c) -> std::optional<Engine::Vector3> {
        const Slot* s = Slot::GetSlot(c);
        if (!s)
            return std::nullopt;
        return s->transform().position();
    };
    const auto ring = [&](Engine::Vector3 centre, float radius, Engine::Color colour) {
        std::vector<Engine::Vector3> points;
        for (int i = 0; i <= 16; ++i) {
            const double angle = 2 * 3.14159265358979 * i / 16;
            points.push_back({centre.x + radius * cell * static_cast<float>(std::cos(angle)),
                              centre.y + radius * cell * static_cast<float>(std::sin(angle)), centre.z});
        }
        line(std::move(points), colour, 0.05f);
    };
    const Engine::Color arrow{1, 1, 1, 0.85f}, feed{0.2f, 0.85f, 0.3f, 0.95f}, hop{0.85f, 0.2f, 0.85f, 0.9f},
        exit{1, 0.55f, 0.1f, 0.95f}, wall{0.9f, 0.1f, 0.1f, 0.95f};
    for (const SlotSettings& s : *level.slots) {
        const std::optional<Engine::Vector3> p = at(s.position);
        if (!p)
            continue;
        const int2 d = Utils::SideOffset(s.gravity);
        const float dx = static_cast<float>(d.x), dy = static_cast<float>(d.y);
        const float length = std::hypot(dx, dy);
        if (length > 0) {
            const float ux = dx / length * cell, uy = dy / length * cell;
            const Engine::Vector3 tail{p->x - ux * 0.22f, p->y - uy * 0.22f, p->z};
            const Engine::Vector3 head{p->x + ux * 0.22f, p->y + uy * 0.22f, p->z};
            line({tail, head}, arrow, 0.04f);
            // The head: two short strokes back from the point, a quarter turn apart.
            line({{head.x - ux * 0.12f - uy * 0.1f, head.y - uy * 0.12f + ux * 0.1f, p->z},
                  head,
                  {head.x - ux * 0.12f + uy * 0.1f, head.y - uy * 0.12f - ux * 0.1f, p->z}},
                 arrow, 0.04f);
            if (s.generator) {
                // Across the cell's edge that chips come in by, against its gravity.
                const Engine::Vector3 edge{p->x - ux * 0.45f, p->y - uy * 0.45f, p->z};
                line({{edge.x - uy * 0.4f, edge.y + ux * 0.4f, p->z},
                      {edge.x + uy * 0.4f, edge.y - ux * 0.4f, p->z}},
                     feed, 0.09f);
            }
        }
        if (!(s.teleport == int2::Null))
            if (const std::optional<Engine::Vector3> to = at(s.teleport)) {
                line({*p, *to}, hop, 0.035f);
                ring(*to, 0.16f, hop);
            }
        if (std::find(s.tags.begin(), s.tags.end(), "SugarDrop") != s.tags.end())
            ring(*p, 0.38f, exit);
    }
    // A wall stands on the left edge (vertical) or the bottom edge (horizontal) of its cell.
    const auto walls = [&](const std::vector<int2>& cells, bool vertical) {
        for (const int2 c : cells) {
            const std::optional<Engine::Vector3> p = at(c);
            if (!p)
                continue;
            const float h = cell / 2;
            if (vertical)
                line({{p->x - h, p->y - h, p->z}, {p->x - h, p->y + h, p->z}}, wall, 0.1f);
            else
                line({{p->x - h, p->y - h, p->z}, {p->x + h, p->y - h, p->z}}, wall, 0.1f);
        }
    };
    walls(*level.wall_vertical, true);
    walls(*level.wall_horizontal, false);
}

} // namespace
#endif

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
                            const std::filesystem::path& out, bool overlay) {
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
        if (overlay && LevelProfile::main)
            AddOverlay(w.world, *LevelProfile::main);
        return Shot(content, dataDir, w.world, out);
    } catch (const std::exception& e) {
        return e.what();
    }
#else
    (void)content, (void)dataDir, (void)level, (void)seed, (void)frames, (void)width, (void)height, (void)out,
        (void)overlay;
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
