#pragma once

#include "engine/Math.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtPainter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {
class DrawList;
class Resources;
} // namespace Engine

namespace Zelk::Sdl {

class ArtCache;
class FontCache;

class SpriteAtlas;

// One sprite on the device: its picture at a few sizes (each half the one before, so a small sprite on
// screen samples a picture close to its size) and what the art says about drawing it. The sizes are known
// at once; each is made into a texture the first time it is drawn, so a sprite only ever drawn large has
// no small copies and one drawn small no large one.
struct Sprite {
    struct Level {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool made = false; // tried, whether or not the device gave a texture
    };
    mutable std::vector<Level> levels;
    Engine::Vector2 size; // world units
    std::optional<Engine::Color> checker;
    float border = 0; // world units, for sliced images
    bool fromFile = false;

    // The level that best serves a sprite drawn `pixels` wide on screen, made now if it was not yet.
    const Level& LevelFor(float pixels) const;

private:
    friend class SpriteAtlas;
    SpriteAtlas* atlas_ = nullptr;
    SpriteArt art_;
};

// Every sprite of the game as textures of one renderer. Procedural sprites are painted from their art
// rules; a PNG of the sprite's name under the data folder's sprites/ replaces the painting (at the size
// the art gives, so boards keep their proportions). Names asked for that were not prepared are painted
// on first use, once.
class SpriteAtlas {
public:
    // A particle without a sprite of its own draws as this soft dot.
    static constexpr const char* kDefaultParticle = "__particle";

    SpriteAtlas(SDL_Renderer* renderer, ArtBook art, const Engine::Resources* data, FontCache* fonts);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Pictures painted are kept in the cache, and those it holds are read instead of painted. The
    // cache must outlive the atlas; null: none.
    void UseCache(ArtCache* cache) { cache_ = cache; }

    void Prepare(const std::vector<std::string>& names);
    // Frees the large textures of the sprites the list does not draw, so that a level does not keep the
    // map's and the menus' pictures; they are painted again when they are drawn again. The desktop calls
    // it now and then, with the list it is drawing. Returns the bytes freed.
    std::size_t ForgetUnused(const Engine::DrawList& list);
    // Null only for an empty name.
    const Sprite* Find(std::string_view name);

    const ArtBook& art() const { return art_; }
    std::size_t size() const { return sprites_.size(); }
    // What the textures held now hold, how many were made in all (painted, or read from the cache), and
    // how long making them took.
    std::size_t textureBytes() const { return textureBytes_; }
    int texturesHeld() const { return texturesHeld_; }
    int texturesMade() const { return texturesMade_; }
    int texturesPainted() const { return texturesPainted_; }
    double paintMilliseconds() const { return paintMilliseconds_; }

    // The pixmap a sprite is made of (a PNG override or the painting), without a device: the picture
    // tests and tools look at.
    static Pixmap Picture(const ArtBook& art, const SpriteArt& sprite, const Engine::Resources* data,
                          FontCache* fonts);

    // Level `level` of a sprite's picture (0 the picture, each next one halved) as straight-alpha RGBA
    // bytes, handed over in bands of rows top first: `band(top, rows, bytes)`. A painted picture is made
    // a band at a time, each about `bandPixels` pixels of the full picture, so a large one never sits in
    // floats all at once; the bytes are the same as those of the whole picture halved `level` times.
    using BandSink = std::function<void(int top, int rows, const std::vector<std::uint8_t>& bytes)>;
    static void PaintLevel(const ArtBook& art, const SpriteArt& sprite, const Engine::Resources* data,
                           FontCache* fonts, int level, int bandPixels, const BandSink& band);

private:
    friend struct Sprite;
    // Pixels of the full picture painted at a time: 1 MB of floats.
    static constexpr int kBandPixels = 65536;
    // Textures smaller than this are kept even when not drawn: painting them again would cost more
    // than they hold.
    static constexpr std::size_t kForgettable = 512 * 1024;

    Sprite Make(std::string_view name);
    void MakeLevel(const Sprite& sprite, std::size_t level);

    SDL_Renderer* renderer_;
    ArtBook art_;
    const Engine::Resources* data_;
    FontCache* fonts_;
    ArtCache* cache_ = nullptr;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::size_t textureBytes_ = 0;
    int texturesHeld_ = 0;
    int texturesMade_ = 0;
    int texturesPainted_ = 0;
    double paintMilliseconds_ = 0;
};

} // namespace Zelk::Sdl
