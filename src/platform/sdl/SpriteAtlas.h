#pragma once

#include "engine/Math.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtPainter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {
class Resources;
}

namespace Zelk::Sdl {

class FontCache;

// One sprite on the device: its picture at a few sizes (each half the one before, so a small sprite on
// screen samples a picture close to its size) and what the art says about drawing it.
struct Sprite {
    struct Level {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    std::vector<Level> levels;
    Engine::Vector2 size; // world units
    std::optional<Engine::Color> checker;
    float border = 0; // world units, for sliced images
    bool fromFile = false;

    // The level that best serves a sprite drawn `pixels` wide on screen.
    const Level& LevelFor(float pixels) const;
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

    void Prepare(const std::vector<std::string>& names);
    // Null only for an empty name.
    const Sprite* Find(std::string_view name);

    const ArtBook& art() const { return art_; }
    std::size_t size() const { return sprites_.size(); }

    // The pixmap a sprite is made of (a PNG override or the painting), without a device: the picture
    // tests and tools look at.
    static Pixmap Picture(const ArtBook& art, const SpriteArt& sprite, const Engine::Resources* data,
                          FontCache* fonts);

private:
    Sprite Make(std::string_view name);
    Sprite::Level Upload(const Pixmap& pixmap);

    SDL_Renderer* renderer_;
    ArtBook art_;
    const Engine::Resources* data_;
    FontCache* fonts_;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

} // namespace Zelk::Sdl
