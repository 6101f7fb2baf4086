/*
 * Keeps one Sprite for each name asked for, with a chain of sizes that roughly halve, and makes
 * the texture of a size only when it is wanted. Find has Make work out the sizes; Sprite::LevelFor
 * then picks one and calls MakeLevel, which fills the texture from the ArtCache or has PaintLevel
 * paint it band by band. ForgetUnused destroys large textures that a draw list does not name and
 * clears their made flag, so the next LevelFor makes them again. Without a renderer the sizes are
 * still known, but no textures are made.
 */
#include "platform/sdl/SpriteAtlas.h"

#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <spdlog/spdlog.h>
#include <tuple>

namespace Zelk::Sdl {

using Engine::Color;

namespace {

// Levels below this many pixels a side are not worth a texture.
constexpr int kSmallestLevel = 12;

// Copies a surface into a Pixmap with colours multiplied by alpha: the bytes 255, 128, 0, 128
// become about 0.50, 0.25, 0, 0.50. The caller still owns the surface passed in; a failed
// conversion gives an empty Pixmap.
Pixmap FromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return {};
    Pixmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad each row beyond width × 4 bytes.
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
    // Starts at a fifth of the height and shrinks by a quarter until the text fits. A picture 100
    // pixels high tries 20, 15, 11, 8 and 6, then goes without a label.
    int size = std::max(8, pixmap.height() / 5);
    SDL_Surface* surface = nullptr;
    while (size >= 6) {
        surface = fonts.Render(text, "", size, true, pixmap.width() - 4, FontCache::Align::Center);
        if (!surface || (surface->w <= pixmap.width() && surface->h <= pixmap.height()))
            break;
        SDL_FreeSurface(surface);
        // Cleared so that running out of sizes leaves null here and not a surface already freed.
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
            // Only the alpha of the rendered text is used; the colours come from the two blends
            // below.
            const float a = glyphs.At(x, y).a;
            // A dark halo first, so the white letters read on any colour.
            pixmap.Blend(ox + x + 1, oy + y + 1, {0, 0, 0, 1}, a * 0.7f);
            pixmap.Blend(ox + x, oy + y, {1, 1, 1, 1}, a);
        }
    SDL_FreeSurface(surface);
}

// A painter of the book's density that writes labels with the given fonts, when there are any.
ArtPainter PainterFor(const ArtBook& art, FontCache* fonts) {
    ArtPainter painter(art.pixelsPerUnit);
    // The labeller holds the bare pointer, so the fonts must live as long as the painter. Without
    // usable fonts no labeller is set.
    if (fonts && fonts->available())
        painter.SetLabeller([fonts](Pixmap& p, const std::string& text) { Label(*fonts, p, text); });
    return painter;
}

} // namespace

// Picks the smallest level at least as wide as asked, so a picture is shrunk rather than enlarged
// where possible. With widths 200, 100, 50 and 25, asking for 60 gives 100, and asking for 300
// gives 200, the largest there is. The texture may still be null if it could not be made.
const Sprite::Level& Sprite::LevelFor(float pixels) const {
    static const Level kNone;
    if (levels.empty())
        return kNone;
    std::size_t i = 0;
    while (i + 1 < levels.size() && static_cast<float>(levels[i + 1].width) >= pixels)
        ++i;
    if (!levels[i].made && atlas_)
        atlas_->MakeLevel(*this, i);
    return levels[i];
}

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, ArtBook art, const Engine::Resources* data, FontCache* fonts)
    : renderer_(renderer), art_(std::move(art)), data_(data), fonts_(fonts) {}

// Must run while the renderer still exists, because SDL frees a renderer's textures together with
// it.
SpriteAtlas::~SpriteAtlas() {
    for (auto& [name, sprite] : sprites_)
        for (Sprite::Level& level : sprite.levels)
            if (level.texture)
                SDL_DestroyTexture(level.texture);
}

// Settles the sprites and their sizes ahead of time; their textures still wait for LevelFor.
void SpriteAtlas::Prepare(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        Find(name);
    Find(kDefaultParticle);
}

std::size_t SpriteAtlas::ForgetUnused(const Engine::DrawList& list) {
    std::size_t freed = 0;
    std::set<std::string_view> drawn;
    for (const Engine::DrawItem& item : list.items)
        drawn.insert(item.sprite);
    for (auto& [name, sprite] : sprites_) {
        if (drawn.contains(name))
            continue;
        for (Sprite::Level& level : sprite.levels) {
            const std::size_t bytes =
                static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4;
            // Small textures stay even when undrawn. A level that failed to get a texture is
            // passed over too, so it keeps its made flag and is not tried again.
            if (!level.texture || bytes < kForgettable)
                continue;
            SDL_DestroyTexture(level.texture);
            // The size stays, as LevelFor chooses by it, while made goes back to false so that the
            // level can be made anew. The sprite itself remains in the map.
            level = {nullptr, level.width, level.height, false};
            textureBytes_ -= bytes;
            freed += bytes;
            --texturesHeld_;
            spdlog::debug("art: {} at {}×{} forgotten, not drawn", name, level.width, level.height);
        }
    }
    return freed;
}

// Gives null only for an empty name. The result of Make is stored, so a name without a rule is
// warned about once and not on every lookup.
const Sprite* SpriteAtlas::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    if (const auto found = sprites_.find(name); found != sprites_.end())
        return &found->second;
    return &sprites_.emplace(std::string(name), Make(name)).first->second;
}

// A PNG named after the sprite wins over the rules of the art book. One that cannot be loaded or
// comes out empty is logged, and the sprite is painted instead.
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
    return PainterFor(art, fonts).Paint(sprite);
}

// Hands over the rows of one level from top to bottom without gaps or overlaps, so a sink may
// simply append them. A picture made whole arrives as a single band.
void SpriteAtlas::PaintLevel(const ArtBook& art, const SpriteArt& sprite, const Engine::Resources* data,
                             FontCache* fonts, int level, int bandPixels, const BandSink& band) {
    const ArtPainter painter = PainterFor(art, fonts);
    // A picture from a file, or one with a label laid out over all of it, is made whole and halved.
    if (painter.Labelled(sprite) || (data && data->Exists("sprites/" + sprite.name + ".png"))) {
        Pixmap picture = Picture(art, sprite, data, fonts);
        for (int i = 0; i < level; ++i)
            picture = picture.Halved();
        band(0, picture.height(), picture.ToRgba8());
        return;
    }
    const auto [width, height] = painter.PixelSize(sprite);
    // Rounds up at each halving as Make does, so the bands add up to the height of the texture:
    // 101 rows become 51, then 26.
    int rows = height; // of this level
    for (int i = 0; i < level; ++i)
        rows = (rows + 1) / 2;
    const int scale = 1 << level;
    // The limit bandPixels counts pixels at full size, where the painting happens. For a width of
    // 1000 at level 1, a limit of 1,000,000 gives 500 rows a band, painted as 1000 full rows.
    const int perBand = std::max(8, bandPixels / std::max(1, width * scale));
    for (int from = 0; from < rows; from += perBand) {
        const int to = std::min(rows, from + perBand);
        // Two rows more on either side, which the bytes' transparent border takes its colours from; at
        // the full size they start on a row of a whole 2 × 2 block of every halving.
        const int first = std::max(0, from - 2);
        const int last = std::min(rows, to + 2);
        const int top = first * scale;
        // With 100 rows a band at level 1 of a picture 600 high, the second band covers rows 100
        // to 200 and its margin 98 to 202. That paints 208 full rows from 196, halves them to 104
        // and passes on rows 2 to 102. The min matters for odd heights, where the last block is
        // cut short.
        Pixmap pixmap = painter.Paint(sprite, top, std::min(height, last * scale) - top);
        for (int i = 0; i < level; ++i)
            pixmap = pixmap.Halved();
        band(from, to - from, pixmap.ToRgba8(from - first, to - first));
    }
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
    sprite.fromFile = data_ && data_->Exists("sprites/" + art.name + ".png");
    int width = 0;
    int height = 0;
    // The size of a file's picture is known only by loading it, so it is read here and its pixels
    // dropped. Going through Picture also gives the painted size when the file cannot be read.
    if (sprite.fromFile) {
        const Pixmap picture = Picture(art_, art, data_, fonts_);
        width = picture.width();
        height = picture.height();
    } else {
        std::tie(width, height) = ArtPainter(art_.pixelsPerUnit).PixelSize(art);
    }
    for (;;) {
        sprite.levels.push_back({nullptr, width, height, false});
        // The first level is kept however small it is, and there are at most five. A picture of
        // 100 × 60 gets 100 × 60, 50 × 30 and 25 × 15, then stops because half of 15 is below the
        // limit.
        if (width / 2 < kSmallestLevel || height / 2 < kSmallestLevel || sprite.levels.size() >= 5)
            break;
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    // The sprite calls back into this atlas from LevelFor, so the atlas must stay at the same
    // address while its sprites are used.
    sprite.atlas_ = this;
    sprite.art_ = std::move(art);
    return sprite;
}

void SpriteAtlas::MakeLevel(const Sprite& sprite, std::size_t index) {
    Sprite::Level& level = sprite.levels[index];
    // Set before anything can fail, so a level without a renderer or a texture is not attempted
    // again at every draw.
    level.made = true;
    if (!renderer_)
        return;
    const auto began = std::chrono::steady_clock::now();
    level.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      level.width, level.height);
    if (!level.texture) {
        spdlog::warn("art: cannot make a texture of {}×{}: {}", level.width, level.height, SDL_GetError());
        return;
    }
    const auto upload = [&](int top, int rows, const std::vector<std::uint8_t>& bytes) {
        const SDL_Rect rect{0, top, level.width, rows};
        SDL_UpdateTexture(level.texture, &rect, bytes.data(), level.width * 4);
    };
    // A picture from a file is read from it; one with a label depends on the fonts of the machine.
    // Every other picture is the same wherever and whenever it is painted: the cache may keep it.
    const bool cached = cache_ && !sprite.fromFile && !PainterFor(art_, fonts_).Labelled(sprite.art_);
    // The level's index and size are part of the key, so each size is stored apart. The 0 used
    // when caching is off never reaches the cache, as both Read and Write depend on cached.
    const ArtCache::Key key{cached ? ArtCache::ContentOf(art_, sprite.art_) : 0, static_cast<int>(index),
                            level.width, level.height};
    const bool read = cached && cache_->Read(key, upload);
    if (!read) {
        // A file that did not hold up may have laid some of its bands already: all are painted over.
        const std::unique_ptr<ArtCache::Writer> writer = cached ? cache_->Write(key) : nullptr;
        PaintLevel(art_, sprite.art_, data_, fonts_, static_cast<int>(index), kBandPixels,
                   [&](int top, int rows, const std::vector<std::uint8_t>& bytes) {
                       upload(top, rows, bytes);
                       if (writer)
                           writer->Add(bytes);
                   });
        // Committed only once the last band has been added, so the stored picture is complete.
        if (writer)
            writer->Commit();
        ++texturesPainted_;
    }
    SDL_SetTextureBlendMode(level.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(level.texture, SDL_ScaleModeLinear);
    // Four bytes a pixel, the same sum ForgetUnused subtracts; the two must change together or the
    // total drifts.
    textureBytes_ += static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4;
    ++texturesHeld_;
    ++texturesMade_;
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    paintMilliseconds_ += took;
    spdlog::debug("art: {} at {}×{} {} in {:.1f} ms", sprite.art_.name, level.width, level.height,
                  read ? "read from the cache" : "painted", took);
}

} // namespace Zelk::Sdl
