/*
 * Rasterises signed-distance shapes into a pixmap. Every fill turns the shape's bounds into a
 * range of pixels, evaluates the distance at each pixel centre, turns that into coverage and
 * blends a colour by it. Gradients are functions of the world point, so they do not depend on
 * which band is being painted.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace Zelk::Sdl {

using Engine::Color;
using Engine::Vector2;

// The half size comes from the full picture's height, so a band shares the whole picture's world
// coordinates.
Painter::Painter(Pixmap& target, float pixelsPerUnit)
    : target_(target),
      ppu_(pixelsPerUnit), half_{static_cast<float>(target.width()) / pixelsPerUnit / 2,
                                 static_cast<float>(target.fullHeight()) / pixelsPerUnit / 2} {}

Vector2 Painter::PixelToWorld(float x, float y) const {
    // With 4 pixels across at 2 per unit, half_.x is 1 and pixel 0 has its centre at 0.5 / 2 - 1 =
    // -0.75.
    return {(x + 0.5f) / ppu_ - half_.x, half_.y - (y + 0.5f) / ppu_};
}

template <class Coverage> void Painter::Cover(Vector2 lo, Vector2 hi, const Coverage& coverage) {
    // World bounds to pixel rows and columns, one pixel of margin for the soft edge; of a band, only its
    // rows (the coverage gets the band's own row number).
    const int top = target_.top();
    // Bounds outside the pixmap leave the first index above the last, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x + half_.x) * ppu_)) - 1);
    const int x1 = std::min(target_.width() - 1, static_cast<int>(std::ceil((hi.x + half_.x) * ppu_)) + 1);
    const int y0 = std::max(top, static_cast<int>(std::floor((half_.y - hi.y) * ppu_)) - 1);
    const int y1 =
        std::min(top + target_.height() - 1, static_cast<int>(std::ceil((half_.y - lo.y) * ppu_)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            coverage(x, y - top, PixelToWorld(static_cast<float>(x), static_cast<float>(y)));
}

void Painter::Fill(const Shape& shape, Color color) {
    Fill(shape, [color](Vector2) { return color; });
}

void Painter::Fill(const Shape& shape, const Paint& paint) {
    if (shape.empty())
        return;
    Cover(shape.min(), shape.max(), [&](int x, int y, Vector2 p) {
        // Distances are negative inside. On the edge coverage is 0.5; half a pixel inside it
        // reaches 1, half a pixel outside 0.
        const float c = Engine::Clamp01(0.5f - shape(p) * ppu_);
        if (c > 0)
            target_.Blend(x, y, paint(p), c);
    });
}

void Painter::Soft(const Shape& shape, Color color, float blur) {
    if (shape.empty())
        return;
    // A blur of at least one pixel keeps the edge smooth and the division below away from zero.
    blur = std::max(blur, 1 / ppu_);
    const Vector2 margin{blur, blur};
    Cover(shape.min() - margin, shape.max() + margin, [&](int x, int y, Vector2 p) {
        // t runs from 0 at `blur` inside to 1 at `blur` outside, and the curve eases both ends; on
        // the edge t is 0.5 and so is the coverage.
        const float t = Engine::Clamp01((shape(p) + blur) / (2 * blur));
        const float c = 1 - t * t * (3 - 2 * t);
        if (c > 0)
            target_.Blend(x, y, color, c);
    });
}

void Painter::Stroke(const Shape& shape, float width, Color color) {
    Fill(shape.Outline(width), color);
}

Painter::Paint Painter::Linear(Vector2 from, Vector2 to, Color a, Color b) {
    const Vector2 d = to - from;
    // When both points coincide the floor avoids 0 / 0, and the paint is `a` everywhere.
    const float len2 = std::max(d.sqrMagnitude(), 1e-9f);
    return [=](Vector2 p) {
        const Vector2 q = p - from;
        return Color::Lerp(a, b, Engine::Clamp01((q.x * d.x + q.y * d.y) / len2));
    };
}

Painter::Paint Painter::Radial(Vector2 centre, float radius, Color inner, Color outer) {
    return [=](Vector2 p) {
        return Color::Lerp(inner, outer, Engine::Clamp01((p - centre).magnitude() / radius));
    };
}

Color Painter::Shade(Color c, float k) {
    const Color towards = k > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Color::Lerp(c, towards, std::min(std::abs(k), 1.0f));
}

} // namespace Zelk::Sdl
