#include "platform/sdl/SpriteAtlas.h"

#include "engine/Resources.h"
#include "platform/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace Zelk::Sdl {

using Engine::Color;

namespace {

// Levels below this many pixels a side are not worth a texture.
constexpr int kSmallestLevel = 12;

Pixmap FromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return {};
    Pixmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            const float a = p[3] / 255.0f;
            out.At(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// Writes the label of a fallback sprite across its middle, shrunk to fit.
void Label(FontCache& fonts, Pixmap& pixmap, const std::string& text) {
    int size = std::max(8, pixmap.height() / 5);
    SDL_Surface* surface = nullptr;
    while (size >= 6) {
        surface = fonts.Render(text, "", size, true, pixmap.width() - 4, FontCache::Align::Center);
        if (!surface || (surface->w <= pixmap.width() && surface->h <= pixmap.height()))
            break;
        SDL_FreeSurface(surface);
        surface = nullptr;
        size = size * 3 / 4;
    }
    if (!surface)
        return;
    const Pixmap glyphs = FromSurface(surface);
    const int ox = (pixmap.width() - glyphs.width()) / 2;
    const int oy = (pixmap.height() - glyphs.height()) / 2;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            const float a = glyphs.At(x, y).a;
            // A dark halo first, so the white letters read on any colour.
            pixmap.Blend(ox + x + 1, oy + y + 1, {0, 0, 0, 1}, a * 0.7f);
            pixmap.Blend(ox + x, oy + y, {1, 1, 1, 1}, a);
        }
    SDL_FreeSurface(surface);
}

} // namespace

const Sprite::Level& Sprite::LevelFor(float pixels) const {
    static const Level kNone;
    if (levels.empty())
        return kNone;
    std::size_t i = 0;
    while (i + 1 < levels.size() && static_cast<float>(levels[i + 1].width) >= pixels)
        ++i;
    return levels[i];
}

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, ArtBook art, const Engine::Resources* data, FontCache* fonts)
    : renderer_(renderer), art_(std::move(art)), data_(data), fonts_(fonts) {}

SpriteAtlas::~SpriteAtlas() {
    for (auto& [name, sprite] : sprites_)
        for (Sprite::Level& level : sprite.levels)
            if (level.texture)
                SDL_DestroyTexture(level.texture);
}

void SpriteAtlas::Prepare(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        Find(name);
    Find(kDefaultParticle);
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    if (const auto found = sprites_.find(name); found != sprites_.end())
        return &found->second;
    return &sprites_.emplace(std::string(name), Make(name)).first->second;
}

Pixmap SpriteAtlas::Picture(const ArtBook& art, const SpriteArt& sprite, const Engine::Resources* data,
                            FontCache* fonts) {
    if (data) {
        const std::string file = "sprites/" + sprite.name + ".png";
        if (data->Exists(file)) {
            SDL_Surface* loaded = IMG_Load(data->Resolve(file).c_str());
            if (loaded) {
                Pixmap picture = FromSurface(loaded);
                SDL_FreeSurface(loaded);
                if (!picture.empty())
                    return picture;
            }
            spdlog::warn("art: {} cannot be read ({}); the sprite is painted instead", file, IMG_GetError());
        }
    }
    ArtPainter painter(art.pixelsPerUnit);
    if (fonts && fonts->available())
        painter.SetLabeller([fonts](Pixmap& p, const std::string& text) { Label(*fonts, p, text); });
    return painter.Paint(sprite);
}

Sprite SpriteAtlas::Make(std::string_view name) {
    SpriteArt art = name == kDefaultParticle ? SpriteArt{} : art_.Resolve(name);
    if (name == kDefaultParticle) {
        art.name = kDefaultParticle;
        art.shape = "dot";
        art.size = {0.3f, 0.3f};
    } else if (art.fallback) {
        spdlog::warn("art: no rule in art.json draws the sprite '{}'; it shows as a labelled square", name);
    }
    Sprite sprite;
    sprite.size = art.size;
    sprite.checker = art.checker;
    sprite.border = art.border;
    Pixmap picture = Picture(art_, art, data_, fonts_);
    sprite.fromFile = data_ && data_->Exists("sprites/" + art.name + ".png");
    for (;;) {
        sprite.levels.push_back(Upload(picture));
        if (picture.width() / 2 < kSmallestLevel || picture.height() / 2 < kSmallestLevel ||
            sprite.levels.size() >= 5)
            break;
        picture = picture.Halved();
    }
    return sprite;
}

Sprite::Level SpriteAtlas::Upload(const Pixmap& pixmap) {
    Sprite::Level level{nullptr, pixmap.width(), pixmap.height()};
    if (!renderer_)
        return level;
    level.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      pixmap.width(), pixmap.height());
    if (!level.texture) {
        spdlog::warn("art: cannot make a texture of {}×{}: {}", pixmap.width(), pixmap.height(),
                     SDL_GetError());
        return level;
    }
    const std::vector<std::uint8_t> bytes = pixmap.ToRgba8();
    SDL_UpdateTexture(level.texture, nullptr, bytes.data(), pixmap.width() * 4);
    SDL_SetTextureBlendMode(level.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(level.texture, SDL_ScaleModeLinear);
    return level;
}

} // namespace Zelk::Sdl
