#include "board/Gradient.h"

#include "engine/Graphic.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zelk {

namespace {

// Compared as bytes: no padding may hide in them.
static_assert(sizeof(Engine::Color) == 4 * sizeof(float));
static_assert(sizeof(Engine::CornerColors) == 4 * sizeof(Engine::Color));

float Channel8(float c) {
    return std::round(Engine::Clamp01(c) * 255.0f);
}

// Interpolates in 8-bit channels, as the element's vertex colours are stored.
Engine::Color Lerp8(Engine::Color a, Engine::Color b, float t) {
    auto mix = [t](float x, float y) {
        const float from = Channel8(x);
        return std::round(from + (Channel8(y) - from) * t) / 255.0f;
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace

void Gradient::ModifyMesh(std::vector<Vertex>& vertices) const {
    if (vertices.empty())
        return;
    const bool horizontal = GradientType == Type::Horizontal;
    if (!horizontal && GradientType != Type::Vertical)
        return;
    auto coordinate = [horizontal](const Vertex& v) { return horizontal ? v.position.x : v.position.y; };
    const auto [low, high] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [&](const Vertex& a, const Vertex& b) { return coordinate(a) < coordinate(b); });
    const float min = coordinate(*low);
    const float span = coordinate(*high) - min;
    for (Vertex& v : vertices) {
        const float share = span > 0 ? (coordinate(v) - min) / span : 0.0f;
        const float t = Engine::Clamp01(share - Offset);
        // Vertically the share grows upwards, and the top is the start colour.
        v.color = horizontal ? Lerp8(StartColor, EndColor, t) : Lerp8(EndColor, StartColor, t);
    }
}

Gradient::Inputs Gradient::CurrentInputs(const Engine::Graphic& graphic) const {
    static_assert(sizeof(Inputs) == sizeof(Type) + sizeof(float) + 3 * sizeof(Engine::Color));
    const bool known = GradientType == Type::Vertical || GradientType == Type::Horizontal;
    return {GradientType, Offset, StartColor, EndColor, known ? Engine::Color{0, 0, 0, 0} : graphic.color};
}

Engine::Graphic* Gradient::FindGraphic() {
    if (Engine::Graphic* kept = graphic_.get())
        return kept;
    Engine::Graphic* found = GetComponent<Engine::Graphic>();
    graphic_ = found;
    return found;
}

void Gradient::Apply() {
    auto* graphic = FindGraphic();
    if (!graphic)
        return;
    appliedFrom_ = CurrentInputs(*graphic);
    // The element's quad as two triangles; only the shares of the corners matter, so the unit square
    // stands for any rectangle.
    std::vector<Vertex> quad{{{0, 0}, graphic->color}, {{0, 1}, graphic->color}, {{1, 1}, graphic->color},
                             {{1, 1}, graphic->color}, {{1, 0}, graphic->color}, {{0, 0}, graphic->color}};
    ModifyMesh(quad);
    applied_ = Engine::CornerColors{quad[0].color, quad[4].color, quad[1].color, quad[2].color};
    graphic->cornerColors = applied_;
}

void Gradient::OnEnable() {
    Apply();
}

void Gradient::Update() {
    // Compared bit for bit, so a change of sign of a zero counts as a change too.
    if (const auto* graphic = FindGraphic(); graphic && applied_ && graphic->cornerColors) {
        const Inputs now = CurrentInputs(*graphic);
        if (std::memcmp(&now, &appliedFrom_, sizeof now) == 0 &&
            std::memcmp(&*graphic->cornerColors, &*applied_, sizeof *applied_) == 0)
            return;
    }
    Apply();
}

void Gradient::OnDisable() {
    if (auto* graphic = FindGraphic())
        graphic->cornerColors.reset();
}

} // namespace Zelk
