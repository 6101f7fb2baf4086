/*
 * Stores pictures, or bands of them, as premultiplied floats and composites, halves and exports
 * them. Painting accumulates through Blend and Over; Halved makes smaller levels; ToRgba8 leaves
 * premultiplied form at the end and spreads visible colours into the transparent surroundings.
 * Pixel coordinates are always the band's own, with top_ and fullHeight_ telling where the band
 * lies in the picture.
 */
#include "platform/sdl/Pixmap.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zelk::Sdl {

using Engine::Color;

// A size below 1 becomes 1. The pixel count uses the clamped members, which are declared, and so
// initialised, before pixels_.
Pixmap::Pixmap(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), fullHeight_(height_),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::clear()) {}

Pixmap Pixmap::Band(int width, int fullHeight, int top, int rows) {
    Pixmap band(width, rows);
    band.top_ = std::max(top, 0);
    // The picture is never shorter than its band's last row, whatever height was passed in.
    band.fullHeight_ = std::max(fullHeight, band.top_ + band.height_);
    return band;
}

void Pixmap::Blend(int x, int y, Color straight, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // The straight colour is premultiplied as it is laid down. White at coverage 0.5 over a clear
    // pixel stores 0.5 in all four channels; the same again gives 0.5 + 0.5 × 0.5 = 0.75.
    const float a = Engine::Clamp01(straight.a * coverage);
    if (a <= 0)
        return;
    Color& d = pixels_[Index(x, y)];
    const float keep = 1 - a;
    d.r = straight.r * a + d.r * keep;
    d.g = straight.g * a + d.g * keep;
    d.b = straight.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Pixmap::Over(const Pixmap& top) {
    // Pictures of different sizes leave this one unchanged.
    if (top.width_ != width_ || top.height_ != height_)
        return;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& s = top.pixels_[i];
        Color& d = pixels_[i];
        // The source is premultiplied already, so only what lies below is scaled.
        const float keep = 1 - s.a;
        d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
    }
}

Pixmap Pixmap::Halved() const {
    // Sizes round up so that an odd last row or column survives: 5 columns become 3. A band
    // starting at row 64 starts at row 32 of the halved picture.
    Pixmap out = Band((width_ + 1) / 2, (fullHeight_ + 1) / 2, top_ / 2, (height_ + 1) / 2);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Color sum = Color::clear();
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = x * 2 + dx;
                    const int sy = y * 2 + dy;
                    // At an odd edge fewer than four source pixels exist, and dividing by n
                    // instead of 4 keeps that edge from fading.
                    if (sx < width_ && sy < height_) {
                        sum = sum + At(sx, sy);
                        ++n;
                    }
                }
            out.At(x, y) = sum * (1.0f / static_cast<float>(n));
        }
    return out;
}

Color Pixmap::Unpremultiplied(const Color& p) {
    // Almost transparent pixels have no usable colour, and dividing by their alpha would blow up
    // rounding errors.
    if (p.a <= 1e-6f)
        return Color::clear();
    return {Engine::Clamp01(p.r / p.a), Engine::Clamp01(p.g / p.a), Engine::Clamp01(p.b / p.a),
            Engine::Clamp01(p.a)};
}

template <class Known, class Value>
std::optional<Color> Pixmap::NeighbourMean(int x, int y, const Known& known, const Value& value) const {
    Color sum = Color::clear();
    int n = 0;
    // The pixel itself lies in the 3 × 3 window, but both callers ask only about a pixel that is
    // not known, so it drops out.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || !known(nx, ny))
                continue;
            sum = sum + value(nx, ny);
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    const Color mean = sum * (1.0f / static_cast<float>(n));
    return Color{mean.r, mean.g, mean.b, 0};
}

std::vector<std::uint8_t> Pixmap::ToRgba8(int from, int to) const {
    from = std::clamp(from, 0, height_);
    to = std::clamp(to, from, height_);
    const auto w = static_cast<std::size_t>(width_);
    // Two rounds of growing the visible colours into the transparent border are enough for linear
    // filtering at up to two levels of size reduction. The first round's colours are kept for three rows
    // at a time: the rows around the one the second round is making.
    std::vector<Color> grown(3 * w);
    std::vector<char> grownKnown(3 * w);
    // Fills row y's slot, y % 3, with the first round: a visible pixel's own colour, or the mean
    // of its visible neighbours.
    auto growRow = [&](int y) {
        Color* row = &grown[static_cast<std::size_t>(y % 3) * w];
        char* known = &grownKnown[static_cast<std::size_t>(y % 3) * w];
        for (int x = 0; x < width_; ++x) {
            const Color& p = At(x, y);
            row[x] = Unpremultiplied(p);
            known[x] = p.a > 1e-6f;
            if (known[x])
                continue;
            if (const auto mean = NeighbourMean(
                    x, y, [&](int nx, int ny) { return At(nx, ny).a > 1e-6f; },
                    [&](int nx, int ny) { return Unpremultiplied(At(nx, ny)); })) {
                row[x] = *mean;
                known[x] = true;
            }
        }
    };
    auto grownAt = [&](int x, int y) -> const Color& {
        return grown[static_cast<std::size_t>(y % 3) * w + static_cast<std::size_t>(x)];
    };
    auto grownKnownAt = [&](int x, int y) {
        return grownKnown[static_cast<std::size_t>(y % 3) * w + static_cast<std::size_t>(x)] != 0;
    };

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(to - from) * w * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Engine::Clamp01(v) * 255.0f)); };
    // The second round looks one row up and down, so growing begins a row above `from`.
    int nextGrown = std::max(0, from - 1);
    for (int y = from; y < to; ++y) {
        // Before row y is written its slots hold y - 1, y and y + 1. Rows must go in rising order:
        // growing y + 2 later overwrites y - 1, which is no longer needed.
        for (; nextGrown <= std::min(height_ - 1, y + 1); ++nextGrown)
            growRow(nextGrown);
        std::uint8_t* out = &bytes[static_cast<std::size_t>(y - from) * w * 4];
        for (int x = 0; x < width_; ++x) {
            Color c = grownAt(x, y);
            // Second round: a pixel still without a colour takes the mean of the grown ones around
            // it, or stays clear if there are none.
            if (!grownKnownAt(x, y))
                if (const auto mean = NeighbourMean(x, y, grownKnownAt, grownAt))
                    c = *mean;
            out[x * 4 + 0] = byte(c.r);
            out[x * 4 + 1] = byte(c.g);
            out[x * 4 + 2] = byte(c.b);
            // Alpha comes from the picture itself, so borrowed colours never make a pixel visible.
            out[x * 4 + 3] = byte(At(x, y).a);
        }
    }
    return bytes;
}

} // namespace Zelk::Sdl
