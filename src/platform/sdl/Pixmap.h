#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Zelk::Sdl {

// An RGBA picture in premultiplied floats, which is what compositing many soft-edged layers wants. The
// procedural art paints into one and the sprite atlas turns it into texture bytes.
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    // Premultiplied; row 0 is the top row, as textures want it.
    const Engine::Color& At(int x, int y) const { return pixels_[Index(x, y)]; }
    Engine::Color& At(int x, int y) { return pixels_[Index(x, y)]; }

    // Lays a straight-alpha colour over the pixel, `coverage` of it.
    void Blend(int x, int y, Engine::Color straight, float coverage);
    // Lays another picture of the same size over this one.
    void Over(const Pixmap& top);

    // Half the size, each pixel the mean of four: the next smaller level for small sprites on screen.
    Pixmap Halved() const;

    // Straight-alpha RGBA bytes, top row first. Fully transparent pixels take the colour of their visible
    // neighbours, so that filtering a texture at a shape's edge does not pull in a dark fringe.
    std::vector<std::uint8_t> ToRgba8() const;
    // The colour of a straight-alpha byte picture, for checks of painted art.
    static Engine::Color Unpremultiplied(const Engine::Color& premultiplied);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Engine::Color> pixels_;
};

} // namespace Zelk::Sdl
