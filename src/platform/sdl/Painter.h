#pragma once

#include "engine/Math.h"
#include "platform/sdl/Pixmap.h"
#include "platform/sdl/Shape.h"

#include <functional>

namespace Zelk::Sdl {

// The software rasteriser of the procedural art: fills shapes into a pixmap with anti-aliased edges
// (coverage from the signed distance at each pixel centre). Shapes are in world units around the
// sprite's centre, y up; `pixelsPerUnit` maps them onto the pixmap (onto the whole picture, when the
// pixmap is a band of it).
class Painter {
public:
    using Paint = std::function<Engine::Color(Engine::Vector2)>;

    Painter(Pixmap& target, float pixelsPerUnit);

    void Fill(const Shape& shape, Engine::Color color);
    void Fill(const Shape& shape, const Paint& paint);
    // A blurred fill: full inside, fading over `blur` world units on both sides of the edge (shadows,
    // glows).
    void Soft(const Shape& shape, Engine::Color color, float blur);
    void Stroke(const Shape& shape, float width, Engine::Color color);

    // The world point at the centre of a pixel, and its inverse.
    Engine::Vector2 PixelToWorld(float x, float y) const;
    float pixelsPerUnit() const { return ppu_; }
    Engine::Vector2 halfSize() const { return half_; }

    static Paint Linear(Engine::Vector2 from, Engine::Vector2 to, Engine::Color a, Engine::Color b);
    static Paint Radial(Engine::Vector2 centre, float radius, Engine::Color inner, Engine::Color outer);
    // Towards white for k > 0, towards black for k < 0; alpha kept.
    static Engine::Color Shade(Engine::Color c, float k);
    static Engine::Color WithAlpha(Engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

private:
    template <class Coverage> void Cover(Engine::Vector2 lo, Engine::Vector2 hi, const Coverage& coverage);

    Pixmap& target_;
    float ppu_;
    Engine::Vector2 half_;
};

} // namespace Zelk::Sdl
