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
    // The same picture, drawing again only what follows the first item that changed since the last
    // call; the rest comes from a picture kept from before. For a window's frames, one after another.
    void DrawReusing(const Engine::DrawList& list);

    // A cheap fingerprint of what a list would draw: equal fingerprints draw the same picture, so the
    // desktop loop can skip drawing an unchanged frame.
    static std::uint64_t Fingerprint(const Engine::DrawList& list);
    static std::uint64_t ItemFingerprint(const Engine::DrawItem& item);
    static std::uint64_t SceneFingerprint(const Engine::DrawList& list);

private:
    using Quad =
        std::array<Engine::Vector2, 4>; // lower left, upper left, upper right, lower right (SDL pixels)

    // Fewer unchanged items than this are not worth a kept picture.
    static constexpr std::size_t kWorthKeeping = 16;

    void Begin(const Engine::DrawList& list);
    void DrawItems(const Engine::DrawList& list, std::size_t from, std::size_t to);
    void DrawSprite(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawLine(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawParticles(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawImage(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    void DrawText(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    // The item's rectangle on the screen, for images and texts in a canvas or in the world.
    Quad PlaceGraphic(const Engine::DrawList& list, const Engine::DrawItem& item, float& pixelsPerUnit) const;
    Engine::Vector2 ToPixels(const Engine::CameraView& view, Engine::Vector3 world) const;
    // Draws the part (s, t) of the quad with the part (u, v) of the picture as one copy when the quad is
    // upright or a quarter turn from it and in one colour; false when it is not.
    bool CopyIfPlain(SDL_Texture* texture, const Quad& q, const std::array<Engine::Color, 4>& colours,
                     float s0, float t0, float s1, float t1, float u0, float v0, float u1, float v1, int texW,
                     int texH);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices);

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

    SDL_Texture* cache_ = nullptr;
    int cacheWidth_ = 0;
    int cacheHeight_ = 0;
    std::size_t cachedCount_ = 0;
    std::uint64_t lastScene_ = 0;
    std::vector<std::uint64_t> lastPrints_;
};

} // namespace Zelk::Sdl
