/*
 * Draws lists through SDL's software renderer into a surface in memory, which Pixel and SavePng
 * then read. If the constructor fails, renderer_ stays null, error_ holds the reason and the
 * drawing calls do nothing. Both drawing calls flush the renderer before they return, so the
 * surface holds the finished picture.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include "platform/sdl/FontCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>

namespace Zelk::Sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height, ArtBook art, const Engine::Resources* data)
    : width_(width), height_(height) {
    // The format of the kept pictures the scene renderer draws into (and of a desktop's window), so that
    // drawing through them blends as drawing straight onto the picture does.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a picture of that size: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("the software renderer does not start: ") + SDL_GetError();
        return;
    }
    // Built in this order because the atlas takes the fonts, and the scene renderer takes both.
    fonts_ = std::make_unique<FontCache>();
    atlas_ = std::make_unique<SpriteAtlas>(renderer_, std::move(art), data, fonts_.get());
    scene_ = std::make_unique<SceneRenderer>(renderer_, *atlas_, *fonts_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Textures belong to the renderer: they go before it, and it before its surface.
    scene_.reset();
    atlas_.reset();
    fonts_.reset();
    // Either of the two may be null when the constructor stopped early.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const Engine::DrawList& list) {
    if (!renderer_)
        return;
    // A list made for 1920 by 1080 on a surface of 960 by 540 is drawn at 0.5 both ways. A screen
    // size of 0 counts as 1, so nothing is divided by zero.
    SDL_RenderSetScale(renderer_,
                       static_cast<float>(width_) / static_cast<float>(std::max(list.screenWidth, 1)),
                       static_cast<float>(height_) / static_cast<float>(std::max(list.screenHeight, 1)));
    scene_->Draw(list);
    SDL_RenderFlush(renderer_);
}

double OffscreenRenderer::DrawChanged(const Engine::DrawList& list) {
    if (!renderer_)
        return 0;
    SDL_RenderSetScale(renderer_,
                       static_cast<float>(width_) / static_cast<float>(std::max(list.screenWidth, 1)),
                       static_cast<float>(height_) / static_cast<float>(std::max(list.screenHeight, 1)));
    // Relies on the surface still holding the picture of the last call, since places that did not
    // change are not drawn again.
    const double drawn = scene_->DrawChanged(list);
    SDL_RenderFlush(renderer_);
    return drawn;
}

Engine::Color OffscreenRenderer::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return Engine::Color::clear();
    // `pitch` is the length of a row in bytes and may be more than width * 4.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) {
    if (!surface_)
        return false;
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        error_ = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace Zelk::Sdl
