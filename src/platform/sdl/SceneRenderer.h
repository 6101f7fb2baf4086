#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Zelk::Sdl {

class FontCache;
class SpriteAtlas;
struct Sprite;

// Turns the world's draw list into pixels on an SDL renderer: every item as textured, vertex-coloured
// triangles (SDL_RenderGeometry), so rotation, scale, tint, corner gradients and fills all take one path.
// Works the same on a window's renderer and on the software renderer of a surface.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, FontCache& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears with the first camera's background and draws the list; presenting is the caller's.
    void Draw(const Engine::DrawList& list);

    // A cheap fingerprint of what a list would draw: equal fingerprints draw the same picture, so the
    // desktop loop can skip drawing an unchanged frame.
    static std::uint64_t Fingerprint(const Engine::DrawList& list);

private:
    using Quad = std::array<Engine::Vector2, 4>; // lower left, upper left, upper right, lower right (SDL pixels)

    void DrawSprite(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawLine(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawParticles(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawImage(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    void DrawText(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    // The item's rectangle on the screen, for images and texts in a canvas or in the world.
    Quad PlaceGraphic(const Engine::DrawList& list, const Engine::DrawItem& item, float& pixelsPerUnit) const;
    Engine::Vector2 ToPixels(const Engine::CameraView& view, Engine::Vector3 world) const;
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, std::string, int, bool, int, int>;
    const TextEntry* TextTexture(const Engine::DrawItem& item, int pixelSize, int wrap);
    void ForgetOldTexts();

    SDL_Renderer* renderer_;
    SpriteAtlas& atlas_;
    FontCache& fonts_;
    int screenHeight_ = 0;
    std::uint64_t frame_ = 0;
    std::map<TextKey, TextEntry> texts_;
};

} // namespace Zelk::Sdl
