#pragma once

#include "platform/sdl/ArtBook.h"
#include "platform/sdl/Pixmap.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Zelk::Sdl {

// Paints the procedural sprites: one pixmap per sprite, from the art its name resolved to. Pure
// software, no device needed, so pictures are the same on every machine.
class ArtPainter {
public:
    // Writes a text into a pixmap (the label of the fallback art); the desktop layer lends its fonts.
    using Labeller = std::function<void(Pixmap&, const std::string&)>;

    // A hash of the painter's sources (written at build time): pictures cached by another version are
    // not this painter's.
    static const char* const kVersion;

    // Sprites larger than this many pixels a side are painted at a lower density.
    static constexpr int kMaxSide = 1024;

    explicit ArtPainter(float pixelsPerUnit) : ppu_(pixelsPerUnit) {}
    void SetLabeller(Labeller labeller) { labeller_ = std::move(labeller); }

    Pixmap Paint(const SpriteArt& art) const;
    // Rows [top, top + rows) of the same picture, pixel for pixel.
    Pixmap Paint(const SpriteArt& art, int top, int rows) const;
    // Whether the picture carries a label. A label is laid out over the whole picture, so a band of such a
    // picture is cut from all of it: paint it whole rather than in bands.
    bool Labelled(const SpriteArt& art) const;
    // The picture's width and height in pixels.
    std::pair<int, int> PixelSize(const SpriteArt& art) const;
    // The pixel density a sprite of this size is painted at.
    float DensityFor(Engine::Vector2 size) const;

    // Whether an art rule may name the shape: one of the painter's table, which is the list itself.
    static bool HasShape(std::string_view shape);
    // The shapes, as a message lists them: "cell, wall, chip, ...".
    static std::string ShapeList();

private:
    float ppu_;
    Labeller labeller_;
};

} // namespace Zelk::Sdl
