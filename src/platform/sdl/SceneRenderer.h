#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct SDL_FRect;
struct SDL_Rect;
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

    // The same picture again, on a renderer whose picture keeps its pixels from one call to the next
    // (the software renderer, drawing into the window's surface or a picture): only the places of what
    // changed since the last call, where it was and where it is now, are drawn again. Each place is made
    // aside, from the kept picture of what lies below the first changed item and the later items that
    // reach into it, drawn whole (a picture cut at the place's edge would be sampled differently), and
    // laid into the picture. Returns the share of the screen drawn (1 for all of it, 0 for none).
    double DrawChanged(const Engine::DrawList& list);
    // The picture no longer holds what was drawn last (the window's surface was made anew, something
    // else drew over it): the next DrawChanged draws all of it.
    void Invalidate() { boxesValid_ = false; }

    // The pixels an item may touch on the screen, [x0, x1) × [y0, y1); empty for an item that draws
    // nothing, all of the screen for one whose place cannot be told.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    Box Bounds(const Engine::DrawList& list, const Engine::DrawItem& item);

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
    // Draws the whole list, what lies below the first item changed since the last call from the kept
    // picture of it.
    void DrawWithPrefix(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                        std::uint64_t scene);
    // Whether the kept picture holds the first items of this list, as they are now.
    bool PrefixHolds(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                     std::uint64_t scene) const;
    // Draws the first `count` items into the kept picture; false when there can be none.
    bool KeepPrefix(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                    std::uint64_t scene, std::size_t count);
    // A texture the size of the screen to draw into, made when first needed.
    SDL_Texture* Target(SDL_Texture*& texture, const Engine::DrawList& list);
    void DrawItems(const Engine::DrawList& list, std::size_t from, std::size_t to);
    void DrawSprite(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawLine(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawParticles(const Engine::DrawList& list, const Engine::DrawItem& item);
    void DrawImage(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    void DrawText(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    // The four corners of a sprite on the screen.
    Quad SpriteQuad(const Engine::CameraView& view, const Sprite& sprite, const Engine::DrawItem& item) const;
    // The item's rectangle on the screen, for images and texts in a canvas or in the world.
    Quad PlaceGraphic(const Engine::DrawList& list, const Engine::DrawItem& item, float& pixelsPerUnit) const;
    Engine::Vector2 ToPixels(const Engine::CameraView& view, Engine::Vector3 world) const;
    // Draws the part (s, t) of the quad with the part (u, v) of the picture as one copy when the quad is
    // upright or a quarter turn from it and in one colour; false when it is not.
    bool CopyIfPlain(SDL_Texture* texture, const Quad& q, const std::array<Engine::Color, 4>& colours,
                     float s0, float t0, float s1, float t1, float u0, float v0, float u1, float v1, int texW,
                     int texH);
    // Cuts a plain copy to the part of it on the screen; false when none of it is.
    bool CropToScreen(SDL_Rect& src, SDL_FRect& dst) const;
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
    // Where a text's letters go in its rectangle: the shares (s, t) of the rectangle its picture covers,
    // and the outline's width in pixels. None when the text draws nothing.
    struct TextPlace {
        const TextEntry* entry = nullptr;
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
        float border = 0;
    };
    std::optional<TextPlace> PlaceText(const Engine::DrawItem& item, const Quad& quad, float pixelsPerUnit);
    void ForgetOldTexts();

    SDL_Renderer* renderer_;
    SpriteAtlas& atlas_;
    FontCache& fonts_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::uint64_t frame_ = 0;
    std::map<TextKey, TextEntry> texts_;

    // The kept picture of the first items: the scene and their fingerprints when it was drawn.
    SDL_Texture* cache_ = nullptr;
    std::size_t cachedCount_ = 0;
    std::uint64_t cacheScene_ = 0;
    std::vector<std::uint64_t> cachedPrints_;
    // Where DrawChanged makes a place before laying it into the picture.
    SDL_Texture* scratch_ = nullptr;
    // What was drawn last: the scene, each item's fingerprint, and (after DrawChanged) its place.
    std::uint64_t lastScene_ = 0;
    std::vector<std::uint64_t> lastPrints_;
    std::vector<Box> lastBoxes_;
    bool boxesValid_ = false;
};

} // namespace Zelk::Sdl
