#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zelk::Sdl {

// An RGBA picture in premultiplied floats, which is what compositing many soft-edged layers wants. The
// procedural art paints into one and the sprite atlas turns it into texture bytes.
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height);
    // Rows [top, top + rows) of a picture `fullHeight` rows high. Painting and halving work on a band as
    // on the whole picture, giving its rows the same pixels; so a large picture can be made a band at a
    // time, without all of it in floats at once.
    static Pixmap Band(int width, int fullHeight, int top, int rows);

    int width() const { return width_; }
    int height() const { return height_; }
    // The band's first row in the whole picture, and the picture's height (0 and height() for a whole one).
    int top() const { return top_; }
    int fullHeight() const { return fullHeight_; }
    bool empty() const { return pixels_.empty(); }

    // Premultiplied; row 0 is the top row, as textures want it.
    const Engine::Color& At(int x, int y) const { return pixels_[Index(x, y)]; }
    Engine::Color& At(int x, int y) { return pixels_[Index(x, y)]; }

    // Lays a straight-alpha colour over the pixel, `coverage` of it.
    void Blend(int x, int y, Engine::Color straight, float coverage);
    // Lays another picture of the same size over this one.
    void Over(const Pixmap& top);

    // Half the size, each pixel the mean of four: the next smaller level for small sprites on screen. Of a
    // band, the band of the halved picture; it must start on an even row and hold an even number of rows
    // unless it ends the picture.
    Pixmap Halved() const;

    // Straight-alpha RGBA bytes, top row first. Fully transparent pixels take the colour of their visible
    // neighbours, so that filtering a texture at a shape's edge does not pull in a dark fringe.
    std::vector<std::uint8_t> ToRgba8() const { return ToRgba8(0, height_); }
    // The same for the pixmap's rows [from, to) only. The colours that fill the transparent pixels come
    // from up to two rows away, so a band gives a picture's rows their bytes when it holds the two rows on
    // either side of them (where the picture has them).
    std::vector<std::uint8_t> ToRgba8(int from, int to) const;
    // The colour of a straight-alpha byte picture, for checks of painted art.
    static Engine::Color Unpremultiplied(const Engine::Color& premultiplied);

private:
    // The mean of the colours of the pixel's neighbours that are `known`, as a transparent colour; none
    // when no neighbour is.
    template <class Known, class Value>
    std::optional<Engine::Color> NeighbourMean(int x, int y, const Known& known, const Value& value) const;

    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    int top_ = 0;
    int fullHeight_ = 0;
    std::vector<Engine::Color> pixels_;
};

} // namespace Zelk::Sdl
