#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "platform/sdl/ArtBook.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {
class Resources;
}

namespace Zelk::Sdl {

class FontCache;
class SceneRenderer;
class SpriteAtlas;

// Draws the world without a window: SDL's software renderer on a surface, which needs no video driver and
// gives the same pixels on every run. Screenshots, previews and picture tests go through here.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, ArtBook art, const Engine::Resources* data);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with the reason in error()) when the surface or its renderer could not be made.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the list, scaled to the surface when the list was made for another screen size.
    void Draw(const Engine::DrawList& list);
    // The same, drawing again only what changed since the last call (SceneRenderer::DrawChanged); the
    // share of the picture drawn.
    double DrawChanged(const Engine::DrawList& list);
    // The colour of a pixel, row 0 at the top.
    Engine::Color Pixel(int x, int y) const;
    // Writes the picture as a PNG; false with the reason in error().
    bool SavePng(const std::filesystem::path& file);

    SpriteAtlas& atlas() { return *atlas_; }

private:
    int width_;
    int height_;
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::unique_ptr<SceneRenderer> scene_;
};

} // namespace Zelk::Sdl
