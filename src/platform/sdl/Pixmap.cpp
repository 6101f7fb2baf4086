#include "platform/sdl/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace Zelk::Sdl {

using Engine::Color;

Pixmap::Pixmap(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::clear()) {}

void Pixmap::Blend(int x, int y, Color straight, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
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
    if (top.width_ != width_ || top.height_ != height_)
        return;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& s = top.pixels_[i];
        Color& d = pixels_[i];
        const float keep = 1 - s.a;
        d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
    }
}

Pixmap Pixmap::Halved() const {
    Pixmap out((width_ + 1) / 2, (height_ + 1) / 2);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Color sum = Color::clear();
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = x * 2 + dx;
                    const int sy = y * 2 + dy;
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
    if (p.a <= 1e-6f)
        return Color::clear();
    return {Engine::Clamp01(p.r / p.a), Engine::Clamp01(p.g / p.a), Engine::Clamp01(p.b / p.a),
            Engine::Clamp01(p.a)};
}

std::vector<std::uint8_t> Pixmap::ToRgba8() const {
    std::vector<Color> straight(pixels_.size());
    std::vector<bool> known(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        straight[i] = Unpremultiplied(pixels_[i]);
        known[i] = pixels_[i].a > 1e-6f;
    }
    // Two rounds of growing the visible colours into the transparent border are enough for linear
    // filtering at up to two levels of size reduction.
    for (int round = 0; round < 2; ++round) {
        std::vector<bool> next = known;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = Index(x, y);
                if (known[i])
                    continue;
                Color sum = Color::clear();
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
                            continue;
                        const std::size_t j = Index(nx, ny);
                        if (known[j]) {
                            sum = sum + straight[j];
                            ++n;
                        }
                    }
                if (n > 0) {
                    const Color mean = sum * (1.0f / static_cast<float>(n));
                    straight[i] = {mean.r, mean.g, mean.b, 0};
                    next[i] = true;
                }
            }
        known = std::move(next);
    }
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Engine::Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i * 4 + 0] = byte(straight[i].r);
        bytes[i * 4 + 1] = byte(straight[i].g);
        bytes[i * 4 + 2] = byte(straight[i].b);
        bytes[i * 4 + 3] = byte(pixels_[i].a);
    }
    return bytes;
}

} // namespace Zelk::Sdl
