/*
 * Paints sprites from code: a SpriteArt names a shape, kPainters maps that name to a function, and
 * the function lays filled and soft shapes over one another on a Painter. Coordinates are world
 * units from the sprite's centre with y up, and sizes are fractions of the half size or of a
 * radius r, so a picture looks alike at any density. Later fills cover earlier ones, so the order
 * shadow, rim, body, gloss matters throughout. Paint may be asked for a band of rows, and a
 * picture's bands must agree, so a painter may depend only on its arguments. After a change to any
 * drawing here ArtPainter::kVersion must change too, or ArtCache goes on serving the old pictures.
 */
#include "platform/sdl/ArtPainter.h"

#include "platform/sdl/Painter.h"
#include "platform/sdl/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

namespace Zelk::Sdl {

using Engine::Color;
using Engine::Vector2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A small generator seeded by the sprite name: irregular shapes (pebbles, jam, cracks) look different per
// name and the same on every run.
class NameRandom {
public:
    // Each byte is mixed into the running state, so names that differ in one letter, such as two
    // sprites of a family, start from different states.
    explicit NameRandom(const std::string& name) {
        for (char c : name)
            state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
    }
    // Every draw moves the state on, so the order and number of draws are part of a picture: a
    // draw added early in a painter reshuffles everything after it.
    float Next() { // 0 … 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 24 bits are what a float holds exactly, so the result can be 0 but stays below
        // 1. PaintShard relies on that when it turns a draw into a count.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint64_t state_ = 1469598103934665603ULL;
};

// Angles run anticlockwise from the right: 0 is right, 90 is up. With radius 1 this gives a unit
// direction.
Vector2 Polar(float radius, float degrees) {
    return {radius * std::cos(degrees * Engine::Deg2Rad), radius * std::sin(degrees * Engine::Deg2Rad)};
}

Color Dark(Color c, float k = 0.5f) {
    // Shade takes one signed amount, negative for darker, so k is given as a positive number to
    // both helpers.
    return Painter::Shade(c, -k);
}
Color Light(Color c, float k = 0.4f) {
    return Painter::Shade(c, k);
}

// The chip tints are soft; pieces that must read at a glance get them with more colour, same hue.
Color Vivid(Color c, float k = 1.45f) {
    // Each channel is pushed away from the mean, then all are lifted by a tenth. A channel triple
    // of 0.8, 0.5, 0.5 has mean 0.6 and becomes about 0.98, 0.5, 0.5. A grey has nothing to push
    // and only gets lighter.
    const float mean = (c.r + c.g + c.b) / 3;
    constexpr float lift = 1.1f;
    return {Engine::Clamp01((mean + (c.r - mean) * k) * lift),
            Engine::Clamp01((mean + (c.g - mean) * k) * lift),
            Engine::Clamp01((mean + (c.b - mean) * k) * lift), c.a};
}

// The hue wheel, for the rainbow pieces.
Color Hue(float h) {
    // Only the fraction counts, so callers may pass negative angles or values past 1 and the wheel
    // closes without a seam.
    h = h - std::floor(h);
    // At h = 0 red is 1 and the others 0, at one third green is 1, at two thirds blue. The last
    // line maps 0 to 1 onto 0.2 to 0.9, which keeps the rainbow from turning harsh.
    const float r = Engine::Clamp01(std::abs(h * 6 - 3) - 1);
    const float g = Engine::Clamp01(2 - std::abs(h * 6 - 2));
    const float b = Engine::Clamp01(2 - std::abs(h * 6 - 4));
    return {0.2f + 0.7f * r, 0.2f + 0.7f * g, 0.2f + 0.7f * b, 1};
}

// The outline that tells a chip colour apart without its colour, sized to a radius r.
Shape Silhouette(const std::string& kind, float r) {
    // The factors differ because outlines of equal radius do not look equally large: a square of
    // half side r would dwarf a star of radius r.
    if (kind == "square")
        return Shape::Box({0, 0}, {r * 0.8f, r * 0.8f}, r * 0.22f);
    if (kind == "triangle")
        return Shape::Regular({0, -r * 0.16f}, r * 0.98f, 3).Grown(-r * 0.08f).Grown(r * 0.08f);
    if (kind == "diamond")
        return Shape::Polygon({{0, r}, {r * 0.82f, 0}, {0, -r}, {-r * 0.82f, 0}})
            .Grown(-r * 0.06f)
            .Grown(r * 0.06f);
    if (kind == "hexagon")
        return Shape::Regular({0, 0}, r * 0.96f, 6, 90).Grown(-r * 0.06f).Grown(r * 0.06f);
    if (kind == "star")
        return Shape::Star({0, r * 0.04f}, r * 1.02f, r * 0.5f, 5).Grown(-r * 0.05f).Grown(r * 0.05f);
    if (kind == "heart")
        return Shape::Heart({0, -r * 0.02f}, r * 0.98f);
    // A circle for the belly, reaching down to -0.92r, joined with a triangle whose tip stands at
    // r. The triangle's base lies inside the circle, so no notch shows.
    if (kind == "drop")
        return Shape::Circle({0, -r * 0.2f}, r * 0.72f) |
               Shape::Polygon({{0, r}, {r * 0.62f, -r * 0.05f}, {-r * 0.62f, -r * 0.05f}});
    // An unknown or empty kind ends here as a disc, so callers need no check of their own.
    return Shape::Circle({0, 0}, r * 0.9f);
}

// A shaded, outlined gem: drop shadow, dark rim, body lit from the upper left, a facet line and a gloss.
void Gem(Painter& p, const Shape& body, Color c, float r, bool shadow = true) {
    // Callers pass false when the gem sits on top of another piece or is a flying scrap, where a
    // shadow of its own would look wrong.
    if (shadow)
        p.Soft(body.Moved({r * 0.03f, -r * 0.09f}), {0, 0, 0, 0.35f}, r * 0.08f);
    // The rim is the body grown by 0.06r and filled first; the body then covers all but that edge.
    // The same trick outlines most pieces below.
    p.Fill(body.Grown(r * 0.06f), Dark(c, 0.6f));
    // The light's centre lies up and to the left, and the radius of 1.7r is long enough to carry
    // the shading to the far lower right.
    p.Fill(body, Painter::Radial({-r * 0.35f, r * 0.4f}, r * 1.7f, Light(c, 0.45f), Dark(c, 0.35f)));
    p.Fill(body.Grown(-r * 0.16f).Outline(r * 0.04f), Painter::WithAlpha(Light(c, 0.5f), 0.45f));
    const Shape gloss =
        Shape::Ellipse({0, 0}, {r * 0.34f, r * 0.17f}).Turned(25).Moved({-r * 0.26f, r * 0.4f});
    // Cutting the gloss to a slightly smaller body keeps the highlight off the dark rim, also for
    // narrow outlines such as a star.
    p.Soft(gloss & body.Grown(-r * 0.08f), {1, 1, 1, 0.6f}, r * 0.05f);
}

// A four-pointed star whose inner radius is 0.22 of the outer, so it thins to rays. The softness
// grows with the size, so small sparkles are not washed out.
void Sparkle(Painter& p, Vector2 at, float size, Color c = {1, 1, 1, 0.95f}) {
    p.Soft(Shape::Star(at, size, size * 0.22f, 4), c, size * 0.08f);
}

// Also serves the "silhouette" shape. The outline comes from the art, while r only scales it.
void PaintChip(Painter& p, const SpriteArt& art, float r) {
    Gem(p, Silhouette(art.silhouette, r), Vivid(art.color), r);
}

void PaintCell(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    // The margin is measured on the shorter side, so it is equally wide all round. Two
    // neighbouring cells leave twice this gap between their tiles.
    const float gap = std::min(h.x, h.y) * 0.05f;
    const Shape tile = Shape::Box({0, 0}, {h.x - gap, h.y - gap}, std::min(h.x, h.y) * 0.22f);
    p.Fill(tile, Painter::Linear({0, h.y}, {0, -h.y}, Light(art.color, 0.12f), Dark(art.color, 0.08f)));
    p.Fill(tile.Grown(-gap).Outline(gap * 0.8f), Painter::WithAlpha(Light(art.color, 0.35f), 0.35f));
}

void PaintWall(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float w = std::min(h.x, h.y);
    // For an upright wall the shorter half is h.x, so the corner radius of 0.8 equals the bar's
    // half width and the ends come out fully round.
    const Shape bar = Shape::Box({0, 0}, {h.x * 0.8f, h.y * 0.96f}, w * 0.8f);
    p.Soft(bar.Moved({w * 0.2f, -w * 0.3f}), {0, 0, 0, 0.3f}, w * 0.3f);
    // Shaded across the width from left to right, unlike the tiles, which are shaded from top to
    // bottom.
    p.Fill(bar, Painter::Linear({-h.x, 0}, {h.x, 0}, Light(art.color, 0.3f), Dark(art.color, 0.3f)));
}

void PaintStone(Painter& p, const SpriteArt& art, float r) {
    NameRandom rnd(art.name);
    std::vector<Vector2> outline;
    constexpr int kCorners = 11;
    // Eleven corners stand at even angles, about 33 degrees apart, and only their distance varies,
    // so the outline stays in order and cannot cross itself.
    for (int i = 0; i < kCorners; ++i)
        outline.push_back(Polar(r * rnd.Range(0.74f, 0.9f), 360.0f * static_cast<float>(i) / kCorners));
    // Shrinking by 0.1r and growing by 0.12r leaves the pebble 0.02r larger than its corners alone
    // would make it.
    const Shape pebble = Shape::Polygon(outline).Grown(-r * 0.1f).Grown(r * 0.12f);
    Gem(p, pebble, art.color, r);
    // The flecks stay within 0.55r of the centre, plus their own radius of at most 0.08r, so they
    // remain clear of the edge, whose corners are at least 0.74r out.
    for (int i = 0; i < 5; ++i) {
        const Vector2 at = Polar(r * rnd.Range(0.1f, 0.55f), rnd.Range(0, 360));
        p.Fill(Shape::Circle(at, r * rnd.Range(0.04f, 0.08f)),
               Painter::WithAlpha(Dark(art.color, 0.4f), 0.6f));
    }
}

void PaintSugar(Painter& p, const SpriteArt& art, float r) {
    // The outline is fixed here: sugar is a drop whatever silhouette the art carries.
    const Shape drop = Silhouette("drop", r * 0.95f);
    Gem(p, drop, art.color, r);
    Sparkle(p, {r * 0.22f, -r * 0.1f}, r * 0.22f);
}

void PaintBlock(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Shape box = Shape::Box({0, 0}, {h.x * 0.94f, h.y * 0.94f}, m * 0.14f);
    const Color c = art.color;
    p.Soft(box.Moved({m * 0.03f, -m * 0.06f}), {0, 0, 0, 0.3f}, m * 0.05f);
    p.Fill(box, Dark(c, 0.55f));
    const Shape face = box.Grown(-m * 0.06f);
    // Bricks in a running bond, each lit from the upper left.
    constexpr int kRows = 4;
    // The bricks fill 0.88 of the half size each way. Four rows share the height, and each brick
    // is as wide as half of that area.
    const float rowHeight = 2 * h.y * 0.88f / kRows;
    const float brickWidth = 2 * h.x * 0.88f / 2;
    const float gap = m * 0.035f;
    for (int row = 0; row < kRows; ++row) {
        const float y0 = -h.y * 0.88f + rowHeight * static_cast<float>(row);
        const float shift = row % 2 == 0 ? 0 : brickWidth / 2;
        // Starting one brick to the left lets shifted rows begin with a half brick: there i = -1
        // spans -1.32 to -0.44 of h.x and the face cuts it at the edge. In unshifted rows i = 0
        // and 1 fill the width, and the other two fall outside the face and vanish.
        for (int i = -1; i < 3; ++i) {
            const float x0 = -h.x * 0.88f + brickWidth * static_cast<float>(i) + shift;
            const Vector2 centre{x0 + brickWidth / 2, y0 + rowHeight / 2};
            const Shape brick =
                Shape::Box(centre, {brickWidth / 2 - gap, rowHeight / 2 - gap}, m * 0.04f) & face.Grown(-gap);
            // The remainder picks a tone of -0.06, 0 or 0.06. Adding 7 keeps the sum positive for
            // i = -1 in row 0, where a bare remainder would be negative.
            const float tone = 0.06f * static_cast<float>((row * 3 + i + 7) % 3) - 0.06f;
            const Color b = Painter::Shade(c, tone);
            p.Fill(brick, Painter::Linear(centre + Vector2{-brickWidth / 2, rowHeight / 2},
                                          centre + Vector2{brickWidth / 2, -rowHeight / 2}, Light(b, 0.25f),
                                          Dark(b, 0.12f)));
        }
    }
    // Three visible stages: a block of level 3 (or one without a level) is whole, each lost level adds
    // cracks, so the player sees how many hits are left.
    const int cracks = art.level <= 0 ? 0 : std::clamp(3 - art.level, 0, 2);
    // Seeded by a fixed word and not by the art's name, so blocks of the same level and size crack
    // alike whatever they are called, and the damage is easy to recognise.
    NameRandom rnd("crack");
    const Color crack = Dark(c, 0.85f);
    // Level 2 has one stage of cracks and gets 2 lines; level 1 has two stages and gets 5. Level 3
    // and above, or no level, gets none.
    const int lines = cracks == 0 ? 0 : cracks == 1 ? 2 : 5;
    for (int i = 0; i < lines; ++i) {
        std::vector<Vector2> path{{m * rnd.Range(-0.1f, 0.1f), m * rnd.Range(-0.1f, 0.1f)}};
        // The lines fan out evenly, 180 degrees apart for two and 72 for five, and a nudge of up
        // to 20 degrees either way keeps them from looking ruled.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(lines) + rnd.Range(-20, 20);
        for (int step = 1; step <= 4; ++step)
            path.push_back(path.back() + Polar(m * 0.22f, angle + rnd.Range(-35, 35)));
        // Four steps of 0.22m can reach nearly to the edge of the block, and the cut to the face
        // stops a crack before the rim.
        p.Fill(Shape::Path(path, m * (cracks == 1 ? 0.03f : 0.04f)) & face, crack);
    }
    // Painted over the bricks and cracks, as a darker patch at the top right; the box keeps it
    // within the rounded corner.
    if (cracks == 2) // a corner broken off
        p.Fill(Shape::Polygon({{h.x, h.y}, {h.x * 0.3f, h.y}, {h.x, h.y * 0.35f}}) & box, Dark(c, 0.65f));
}

void PaintShard(Painter& p, const SpriteArt& art, float r) {
    NameRandom rnd(art.name);
    std::vector<Vector2> outline;
    // A draw stays below 1, so doubling and truncating it gives 0 or 1, and a shard has four or
    // five corners.
    const int corners = 4 + static_cast<int>(rnd.Next() * 2);
    for (int i = 0; i < corners; ++i)
        outline.push_back(
            Polar(r * rnd.Range(0.5f, 0.95f), 360.0f * static_cast<float>(i) / static_cast<float>(corners)));
    // The corner distances vary widely, from 0.5r to 0.95r, which gives splinters and not pebbles.
    // No shadow is drawn under a flying piece.
    Gem(p, Shape::Polygon(outline), art.color, r, false);
}

void PaintTwig(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // The main stem bends at the point the side shoot starts from, so the two join without a gap,
    // and as one shape they share a single rim.
    const Shape twig =
        Shape::Path({{-m * 0.85f, -m * 0.3f}, {-m * 0.1f, m * 0.05f}, {m * 0.85f, m * 0.25f}}, m * 0.11f) |
        Shape::Capsule({-m * 0.1f, m * 0.05f}, {m * 0.25f, m * 0.6f}, m * 0.07f);
    p.Fill(twig.Grown(m * 0.04f), Dark(art.color, 0.5f));
    p.Fill(twig, Painter::Linear({0, m}, {0, -m}, Light(art.color, 0.25f), art.color));
}

void PaintMeadow(Painter& p, const SpriteArt& art) {
    // Sky, a low sun, two rows of hills and a scatter of flowers: quiet enough to play over.
    const Vector2 h = p.halfSize();
    const Color sky = art.color;
    const Color grass = art.accent.value_or(Color{0.45f, 0.7f, 0.35f, 1});
    // The sky reaches its palest at 0.2 of the half height below the middle, near where the hills
    // begin, so the paleness reads as haze on the horizon.
    p.Fill(Shape::Box({0, 0}, h), Painter::Linear({0, h.y}, {0, -h.y * 0.2f}, sky, Light(sky, 0.55f)));
    p.Soft(Shape::Circle({h.x * 0.45f, h.y * 0.45f}, h.y * 0.14f), {1, 0.97f, 0.85f, 0.9f}, h.y * 0.1f);
    NameRandom rnd(art.name);
    for (int i = 0; i < 3; ++i) {
        // Both coordinates are relative to the half size, but the puffs below are measured by the
        // height alone, so clouds stay round on a wide picture.
        const Vector2 at{h.x * rnd.Range(-0.9f, 0.6f), h.y * rnd.Range(0.45f, 0.8f)};
        Shape cloud;
        for (int k = 0; k < 4; ++k)
            cloud = cloud | Shape::Circle(at + Vector2{h.y * 0.09f * static_cast<float>(k),
                                                       h.y * 0.03f * static_cast<float>(k % 2)},
                                          h.y * 0.07f);
        // The four puffs overlap, being 0.09 apart with a radius of 0.07. Joined into one shape
        // they are painted once; painted singly, their overlaps would show as whiter patches.
        p.Soft(cloud, {1, 1, 1, 0.75f}, h.y * 0.02f);
    }
    // Mixing the grass almost halfway to a pale sky makes the back hills look far off.
    const Color far = Color::Lerp(grass, Light(sky, 0.3f), 0.45f);
    p.Fill(Shape::Ellipse({-h.x * 0.5f, -h.y * 0.55f}, {h.x * 0.9f, h.y * 0.55f}) |
               Shape::Ellipse({h.x * 0.6f, -h.y * 0.6f}, {h.x * 0.8f, h.y * 0.5f}),
           far);
    // The crest is at -0.35 of the half height, as the centre lies at -1.25 and the radius is 0.9.
    // It is painted after the far hills, whose lower parts it hides.
    const Shape front = Shape::Ellipse({h.x * 0.1f, -h.y * 1.25f}, {h.x * 1.6f, h.y * 0.9f});
    p.Fill(front, Painter::Linear({0, -h.y * 0.35f}, {0, -h.y}, Light(grass, 0.1f), Dark(grass, 0.2f)));
    for (int i = 0; i < 60; ++i) {
        const Vector2 at{h.x * rnd.Range(-1, 1), -h.y * rnd.Range(0.5f, 1.0f)};
        // A positive value means the spot lies outside the front hill. At the left edge the hill
        // only reaches about -0.6 of the half height, so a flower drawn at -0.5 there is dropped.
        if (front(at) > 0)
            continue;
        const Color petal = i % 3 == 0   ? Color{1, 1, 1, 0.9f}
                            : i % 3 == 1 ? Color{1, 0.85f, 0.3f, 0.9f}
                                         : Color{0.95f, 0.55f, 0.7f, 0.9f};
        p.Fill(Shape::Circle(at, h.y * rnd.Range(0.008f, 0.016f)), petal);
    }
}

// ---- the level map ----------------------------------------------------------------------------------

// One piece of the map: ground shading from top to bottom with soft patches and tufts, so a tall piece
// does not read as a flat colour. `level` picks the scenery: 1 meadow, 2 forest floor, 3 sandy shore.
void PaintMapLand(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const Color ground = art.color;
    const Color second = art.accent.value_or(Light(ground, 0.2f));
    p.Fill(Shape::Box({0, 0}, h),
           Painter::Linear({0, h.y}, {0, -h.y}, Light(ground, 0.12f), Dark(ground, 0.08f)));
    NameRandom rnd(art.name);
    const float m = std::min(h.x, h.y);
    for (int i = 0; i < 14; ++i) {
        // Patches may lie partly over the edge of the piece, where the picture simply cuts them
        // off.
        const Vector2 at{h.x * rnd.Range(-1, 1), h.y * rnd.Range(-1, 1)};
        const Vector2 radii{m * rnd.Range(0.15f, 0.35f), m * rnd.Range(0.08f, 0.2f)};
        p.Soft(Shape::Ellipse(at, radii), Painter::WithAlpha(second, 0.55f), m * 0.08f);
    }
    if (art.level == 3) { // the shore: water along one edge with a foam line
        // The polygon runs from the top right corner down a wavy line of eleven points and back
        // along the right edge. The wave swings between 0.43 and 0.67 of the half width, so the
        // water keeps to the right side.
        std::vector<Vector2> coast{{h.x, h.y}};
        for (int k = 0; k <= 10; ++k) {
            // k = 0 is the top edge and k = 10 the bottom one, so the coast runs the full height
            // and leaves no strip of land above or below.
            const float y = h.y - 2 * h.y * static_cast<float>(k) / 10;
            coast.push_back({h.x * (0.55f + 0.12f * std::sin(static_cast<float>(k) * 1.3f)), y});
        }
        coast.push_back({h.x, -h.y});
        const Shape sea = Shape::Polygon(coast);
        p.Fill(sea, Painter::Linear({h.x * 0.5f, 0}, {h.x, 0}, Color{0.45f, 0.78f, 0.9f, 1},
                                    Color{0.22f, 0.5f, 0.78f, 1}));
        p.Fill(sea.Outline(m * 0.03f), Color{1, 1, 1, 0.7f});
    }
    const Color tuft = art.level == 3 ? Dark(ground, 0.25f) : Dark(ground, 0.3f);
    for (int i = 0; i < 90; ++i) {
        const Vector2 at{h.x * rnd.Range(-0.98f, 0.98f), h.y * rnd.Range(-0.98f, 0.98f)};
        const float s = m * rnd.Range(0.02f, 0.04f);
        // A tuft is two short strokes from one root, leaning left and right. The second is a
        // little taller, so the pair does not look mirrored.
        p.Fill(Shape::Capsule(at, at + Vector2{-s * 0.5f, s * 1.6f}, s * 0.25f) |
                   Shape::Capsule(at, at + Vector2{s * 0.5f, s * 1.7f}, s * 0.25f),
               Painter::WithAlpha(tuft, 0.7f));
    }
    // The forest floor goes without flowers. They are the last to draw from the generator, so
    // leaving them out moves nothing else in the picture.
    if (art.level != 2)
        for (int i = 0; i < 40; ++i) {
            const Vector2 at{h.x * rnd.Range(-0.95f, 0.95f), h.y * rnd.Range(-0.95f, 0.95f)};
            const Color petal = i % 3 == 0   ? Color{1, 1, 1, 0.85f}
                                : i % 3 == 1 ? Color{1, 0.85f, 0.3f, 0.85f}
                                             : Color{0.95f, 0.55f, 0.7f, 0.85f};
            p.Fill(Shape::Circle(at, m * rnd.Range(0.012f, 0.022f)), petal);
        }
}

void PaintTree(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Color leaves = art.color;
    const Color wood = art.accent.value_or(Color{0.45f, 0.3f, 0.18f, 1});
    // Shadow, trunk, crown: the crown comes last and covers the trunk's upper end.
    p.Soft(Shape::Ellipse({0, -h.y * 0.82f}, {h.x * 0.55f, h.y * 0.1f}), {0, 0, 0, 0.3f}, m * 0.06f);
    p.Fill(Shape::Box({0, -h.y * 0.55f}, {m * 0.1f, h.y * 0.3f}, m * 0.04f), wood);
    Shape crown;
    NameRandom rnd(art.name);
    // Five discs are joined before painting, so the rim follows the outside of the whole crown and
    // no lines show between the discs.
    for (int i = 0; i < 5; ++i)
        crown = crown | Shape::Circle({h.x * rnd.Range(-0.4f, 0.4f), h.y * rnd.Range(0.0f, 0.45f)},
                                      m * rnd.Range(0.35f, 0.5f));
    p.Fill(crown.Grown(m * 0.04f), Dark(leaves, 0.45f));
    p.Fill(crown,
           Painter::Radial({-h.x * 0.3f, h.y * 0.5f}, m * 1.6f, Light(leaves, 0.3f), Dark(leaves, 0.2f)));
}

void PaintPond(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const Shape water = Shape::Ellipse({0, 0}, {h.x * 0.95f, h.y * 0.9f});
    // The bank is the water grown by a fixed margin and painted first, so an even strip of it
    // shows around the pond on every side.
    p.Fill(water.Grown(std::min(h.x, h.y) * 0.06f), Color{0.55f, 0.5f, 0.35f, 0.8f});
    p.Fill(water, Painter::Radial({-h.x * 0.3f, h.y * 0.3f}, h.x * 1.8f, Light(art.color, 0.35f),
                                  Dark(art.color, 0.2f)));
    p.Soft(Shape::Ellipse({-h.x * 0.3f, h.y * 0.35f}, {h.x * 0.3f, h.y * 0.12f}), {1, 1, 1, 0.45f},
           h.y * 0.06f);
}

// A round level badge with a small sign of the level's target (`level`: 1 score, 2 jelly, 3 blocks,
// 4 colours, 5 sugar drops, 6 jam); level 0 is the locked badge with a padlock.
void PaintLevelButton(Painter& p, const SpriteArt& art, float r) {
    const Color c = art.color;
    p.Soft(Shape::Circle({r * 0.04f, -r * 0.1f}, r * 0.92f), {0, 0, 0, 0.35f}, r * 0.1f);
    p.Fill(Shape::Circle({0, 0}, r * 0.95f), Dark(c, 0.55f));
    p.Fill(Shape::Circle({0, 0}, r * 0.86f),
           Painter::Radial({-r * 0.3f, r * 0.4f}, r * 1.8f, Light(c, 0.45f), Dark(c, 0.25f)));
    p.Fill(Shape::Circle({0, 0}, r * 0.7f).Outline(r * 0.04f), Painter::WithAlpha(Light(c, 0.6f), 0.5f));
    // The sign sits at the bottom of the badge, under the level number the button writes in the middle.
    const Vector2 at{0, -r * 0.62f};
    const float s = r * 0.2f;
    const Color mark{1, 1, 1, 0.9f};
    switch (art.level) {
    case 0: {
        // The box reaches up to the ring's centre and cuts away its lower half; the remaining arch
        // stands on the padlock's body.
        const Shape shackle = Shape::Circle(at + Vector2{0, s * 0.6f}, s * 0.7f).Outline(s * 0.22f) -
                              Shape::Box(at + Vector2{0, 0}, {s, s * 0.6f});
        p.Fill(shackle | Shape::Box(at, {s * 0.9f, s * 0.6f}, s * 0.15f), mark);
        break;
    }
    case 2:
        p.Fill(Shape::Box(at, {s, s * 0.7f}, s * 0.35f), Color{0.95f, 0.55f, 0.75f, 0.95f});
        break;
    case 3:
        p.Fill(Shape::Box(at, {s * 1.1f, s * 0.75f}, s * 0.1f), Color{0.75f, 0.75f, 0.8f, 1});
        p.Fill(Shape::Box(at, {s * 1.1f, s * 0.05f}), Color{0.45f, 0.45f, 0.5f, 1});
        break;
    // Three colours in three different outlines, so the sign can be read without telling the
    // colours apart.
    case 4:
        p.Fill(Shape::Circle(at + Vector2{-s * 0.8f, 0}, s * 0.45f), Color{0.85f, 0.3f, 0.3f, 1});
        p.Fill(Shape::Box(at, {s * 0.4f, s * 0.4f}, s * 0.1f), Color{0.3f, 0.75f, 0.35f, 1});
        p.Fill(Shape::Regular(at + Vector2{s * 0.85f, 0}, s * 0.5f, 4), Color{0.3f, 0.5f, 0.9f, 1});
        break;
    case 5:
        // The same make-up as the "drop" silhouette, a disc with a pointed cap, scaled to the
        // sign.
        p.Fill(Shape::Circle(at + Vector2{0, -s * 0.2f}, s * 0.6f) |
                   Shape::Polygon({at + Vector2{0, s * 0.9f}, at + Vector2{s * 0.52f, -s * 0.05f},
                                   at + Vector2{-s * 0.52f, -s * 0.05f}}),
               Color{1, 0.85f, 0.92f, 1});
        break;
    case 6:
        p.Fill(Shape::Ellipse(at, {s * 1.1f, s * 0.6f}) |
                   Shape::Circle(at + Vector2{s * 0.5f, s * 0.4f}, s * 0.35f),
               Color{0.6f, 0.15f, 0.35f, 1});
        break;
    // The score star of level 1 is drawn here, and so is any level without a sign of its own.
    default:
        p.Fill(Shape::Star(at, s, s * 0.45f, 5), Color{1, 0.85f, 0.3f, 1});
        break;
    }
    p.Soft(Shape::Ellipse({-r * 0.3f, r * 0.45f}, {r * 0.35f, r * 0.16f}).Turned(25), {1, 1, 1, 0.45f},
           r * 0.05f);
}

// Three stars in a gentle arc, the first `level` of them gold.
void PaintMapStars(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    // The outer stars stand 2.05s from the middle and reach s further, 3.05s in all. Dividing the
    // half width by 3.1 and taking 0.95 of it leaves room for their rims too.
    const float s = std::min(h.x / 3.1f, h.y) * 0.95f;
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{(static_cast<float>(i) - 1) * s * 2.05f, i == 1 ? s * 0.15f : -s * 0.1f};
        const Shape star = Shape::Star(at, s, s * 0.45f, 5).Grown(-s * 0.05f).Grown(s * 0.05f);
        // With level 2 the stars 0 and 1 are gold and star 2 is grey. A level of 0 or less earns
        // none, and 3 or more earns all.
        const bool earned = i < art.level;
        p.Fill(star.Grown(s * 0.1f), earned ? Dark(art.color, 0.5f) : Color{0.3f, 0.3f, 0.35f, 0.8f});
        p.Fill(star, earned ? Painter::Linear({0, at.y + s}, {0, at.y - s}, Light(art.color, 0.4f), art.color)
                            : Painter::Linear({0, at.y + s}, {0, at.y - s}, Color{0.7f, 0.7f, 0.75f, 0.9f},
                                              Color{0.5f, 0.5f, 0.55f, 0.9f}));
    }
}

void PaintBranch(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Color wood = art.color;
    const Color leaf = art.accent.value_or(Color{0.35f, 0.65f, 0.3f, 1});
    NameRandom rnd(art.name);
    for (int i = 0; i < 3; ++i) {
        // The twigs lie near 30, 90 and 150 degrees. Each runs on through to the opposite side, so
        // three of them fill the whole circle.
        const float angle = 30.0f + 60.0f * static_cast<float>(i) + rnd.Range(-10, 10);
        const Vector2 a = Polar(m * 0.92f, angle);
        // The middle point sits 0.15m off the line between the ends, which bends the twig and
        // keeps the three from crossing in a single point.
        const Vector2 mid = Polar(m * 0.15f, angle + 90);
        const Shape twig = Shape::Path({a, mid, -a}, m * 0.07f);
        p.Soft(twig.Moved({m * 0.03f, -m * 0.05f}), {0, 0, 0, 0.3f}, m * 0.04f);
        p.Fill(twig.Grown(m * 0.025f), Dark(wood, 0.5f));
        p.Fill(twig, Painter::Linear({0, m}, {0, -m}, Light(wood, 0.25f), wood));
    }
    for (int i = 0; i < 4; ++i) {
        // The leaves go on the four diagonals, one in each quarter, so chance only decides how far
        // out and how turned they are.
        const Vector2 at = Polar(m * rnd.Range(0.4f, 0.7f), 45.0f + 90.0f * static_cast<float>(i));
        const Shape l = Shape::Ellipse({0, 0}, {m * 0.16f, m * 0.08f}).Turned(rnd.Range(0, 180)).Moved(at);
        p.Fill(l.Grown(m * 0.02f), Dark(leaf, 0.5f));
        p.Fill(l, Light(leaf, 0.15f));
    }
}

// One blade of grass: a tapering band along a bend from `base` through `bend` to `tip`.
Shape Blade(Vector2 base, Vector2 bend, Vector2 tip, float width) {
    constexpr int kSteps = 10;
    std::vector<Vector2> left;
    std::vector<Vector2> right;
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const float v = 1 - u;
        // A quadratic curve that starts at base and ends at tip. It is pulled towards bend without
        // passing through it: halfway along it is a quarter base, half bend and a quarter tip.
        const Vector2 at = base * (v * v) + bend * (2 * u * v) + tip * (u * u);
        Vector2 along = (bend - base) * (2 * v) + (tip - bend) * (2 * u);
        // The lower limit prevents a division by zero where the curve stands still, as when base,
        // bend and tip coincide.
        const float length = std::max(std::sqrt(along.x * along.x + along.y * along.y), 1e-6f);
        along = along * (1 / length);
        const Vector2 across{-along.y, along.x};
        // Full width at the base, about 0.55 of it halfway up and nothing at the tip, where both
        // sides meet in a point.
        const float half = width * std::pow(v, 0.85f) * 0.5f;
        left.push_back(at + across * half);
        right.push_back(at - across * half);
    }
    // Up the left side and back down the right: appending the right side in reverse keeps the
    // outline from crossing itself. Eleven points a side make 22 corners.
    left.insert(left.end(), right.rbegin(), right.rend());
    return Shape::Polygon(std::move(left));
}

void PaintBlade(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // The blade leans right on its way up and ends slightly left of the middle, so even a single
    // blade looks grown.
    const Shape blade =
        Blade({-m * 0.2f, -m * 0.85f}, {m * 0.25f, -m * 0.1f}, {-m * 0.05f, m * 0.9f}, m * 0.5f);
    p.Fill(blade.Grown(m * 0.05f), Dark(art.color, 0.55f));
    p.Fill(blade, Painter::Linear({0, -m}, {0, m}, Dark(art.color, 0.15f), Light(art.color, 0.35f)));
}

// A tuft of blades sprouting from a mound of earth: it must read as something alive that spreads, never
// as one more block, so it is open and uneven, with light tips and the cell showing between the blades.
void PaintWeed(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Color leaf = art.color;
    const Color soil = art.accent.value_or(Color{0.45f, 0.3f, 0.18f, 1});
    NameRandom rnd(art.name);

    const Shape mound = Shape::Ellipse({0, -m * 0.7f}, {m * 0.62f, m * 0.2f});
    // The mound's shadow comes first of all, while the mound itself is painted last, over the feet
    // of the blades.
    p.Soft(mound.Moved({m * 0.03f, -m * 0.06f}), {0, 0, 0, 0.3f}, m * 0.08f);

    // Back row first, darker, then the front row over it: depth without an outline around the whole tuft.
    constexpr int kBlades = 9;
    for (int row = 0; row < 2; ++row)
        for (int i = row; i < kBlades; i += 2) {
            // With nine blades the back row takes the even ones, t = -1, -0.5, 0, 0.5 and 1, and
            // the front row the four between, so the front blades stand in the gaps.
            const float t = static_cast<float>(i) / (kBlades - 1) * 2 - 1; // -1 … 1 across the tuft
            const Vector2 base{t * m * 0.38f + rnd.Range(-0.04f, 0.04f) * m, -m * 0.68f};
            // The factor with t squared makes the outermost blades a quarter shorter than the
            // middle one, which rounds the tuft's top. The front row is lower, so the back row
            // shows above it.
            const float height =
                m * (row == 0 ? 0.95f : 0.75f) * (1 - 0.25f * t * t) * rnd.Range(0.85f, 1.05f);
            // Apart from the jitter the lean is 0.4tm. The bend takes a fifth of it, 0.08tm, and
            // gives the same 0.08tm back, so it stands straight above the base: a blade first
            // rises upright and then falls outwards.
            const float lean = t * m * 0.4f + rnd.Range(-0.08f, 0.08f) * m;
            // The tallest case, t = 0 in the back row, ends at most at about 0.87m (-0.68 + 0.95 ×
            // 1.05 + 0.55), so tips stay inside the picture.
            const Vector2 tip{base.x + lean, base.y + height + m * 0.55f};
            // The blades bow outwards, away from the tuft's middle, the way grass falls open.
            const Vector2 bend{base.x + lean * 0.2f - t * m * 0.08f, base.y + (tip.y - base.y) * 0.55f};
            const Shape blade = Blade(base, bend, tip, m * rnd.Range(0.2f, 0.27f));
            const Color body = row == 0 ? Dark(leaf, 0.22f) : leaf;
            p.Fill(blade.Grown(m * 0.035f), Dark(leaf, 0.6f));
            p.Fill(blade, Painter::Linear({0, base.y}, {0, tip.y}, Dark(body, 0.2f), Light(body, 0.45f)));
        }

    // A fresh shoot curling out of the middle: the tuft is still growing.
    const Shape shoot =
        Shape::Path({{0, -m * 0.5f}, {m * 0.05f, m * 0.05f}, {m * 0.18f, m * 0.3f}}, m * 0.05f) |
        Shape::Circle({m * 0.2f, m * 0.33f}, m * 0.09f);
    // Painted after both rows, and lighter than the blades, so the shoot stands out in front of
    // them.
    p.Fill(shoot.Grown(m * 0.03f), Dark(leaf, 0.55f));
    p.Fill(shoot, Light(leaf, 0.5f));

    // Painted last to hide the flat feet of the blades, so that they seem to come out of the
    // earth.
    p.Fill(mound.Grown(m * 0.03f), Dark(soil, 0.5f));
    p.Fill(mound, Painter::Linear({0, -m * 0.5f}, {0, -m * 0.9f}, Light(soil, 0.2f), Dark(soil, 0.2f)));
}

void PaintJelly(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // A level of 0 or less counts as one layer, and anything above 2 looks like 2.
    const int layers = std::max(art.level, 1);
    const Shape slab = Shape::Box({0, 0}, {h.x * 0.92f, h.y * 0.92f}, m * 0.25f);
    // Jelly lies over a cell and must let it show; two layers are denser, and the inner outline
    // below sets them apart from one by form as well.
    const float alpha = layers >= 2 ? 0.72f : 0.45f;
    p.Fill(slab, Painter::Linear({0, h.y}, {0, -h.y}, Painter::WithAlpha(Light(art.color, 0.3f), alpha),
                                 Painter::WithAlpha(art.color, alpha)));
    p.Fill(slab.Outline(m * 0.06f), Painter::WithAlpha(Dark(art.color, 0.3f), 0.8f));
    if (layers >= 2)
        p.Fill(slab.Grown(-m * 0.16f).Outline(m * 0.05f), Painter::WithAlpha(Dark(art.color, 0.25f), 0.75f));
    const Shape gloss = Shape::Box({-h.x * 0.35f, h.y * 0.6f}, {h.x * 0.35f, h.y * 0.08f}, m * 0.08f);
    p.Soft(gloss, {1, 1, 1, 0.5f}, m * 0.05f);
}

void PaintJam(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    NameRandom rnd(art.name);
    // The rounded box forms the body, and the eight discs around it, one every 45 degrees, make
    // the uneven edge.
    Shape blob = Shape::Box({0, 0}, {h.x * 0.7f, h.y * 0.7f}, m * 0.3f);
    for (int i = 0; i < 8; ++i)
        blob = blob | Shape::Circle(Polar(m * rnd.Range(0.55f, 0.7f), 45.0f * static_cast<float>(i)),
                                    m * rnd.Range(0.18f, 0.28f));
    // The jam is see-through, so the box and discs must be joined before this one fill; separate
    // fills would show darker where they overlap.
    p.Fill(blob, Painter::WithAlpha(art.color, 0.62f));
    p.Fill(blob.Grown(-m * 0.08f).Outline(m * 0.04f), Painter::WithAlpha(Light(art.color, 0.3f), 0.5f));
    p.Soft(Shape::Circle({-m * 0.3f, m * 0.35f}, m * 0.1f), {1, 1, 1, 0.45f}, m * 0.05f);
}

void PaintGenerator(Painter& p, const SpriteArt& art) {
    // A spout over the cell: chevrons pointing down from the top edge, where new chips come in.
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    for (int i = 0; i < 2; ++i) {
        // The first chevron is at 0.82 of the half height and the second at 0.62. The lower one is
        // also fainter, which gives a sense of movement.
        const float y = h.y * (0.82f - 0.2f * static_cast<float>(i));
        const Shape chevron = Shape::Path({{-m * 0.28f, y}, {0, y - m * 0.16f}, {m * 0.28f, y}}, m * 0.045f);
        p.Fill(chevron.Grown(m * 0.02f), Painter::WithAlpha(Dark(art.color, 0.5f), 0.6f));
        p.Fill(chevron, Painter::WithAlpha(art.color, 0.9f - 0.25f * static_cast<float>(i)));
    }
}

// A portal lying along a cell's edge, drawn for chips falling down through it: level 1 the mouth a chip
// leaves by (a dark hollow with the chevron pointing into it), level 2 the one it comes out of (a bright
// glow with the chevron leaving it). The board turns both to the cell's gravity.
void PaintPortal(Painter& p, const SpriteArt& art, bool entrance) {
    const Vector2 h = p.halfSize();
    const Vector2 mouth{h.x * 0.86f, h.y * 0.36f};
    // The mouth sits low for the entrance and high for the exit, leaving the other half of the
    // cell to the chevron, which points down in both cases.
    const Vector2 centre{0, entrance ? -h.y * 0.3f : h.y * 0.3f};
    const Shape rim = Shape::Ellipse(centre, mouth);
    p.Soft(Shape::Ellipse(centre, mouth * 1.05f), Painter::WithAlpha(art.color, 0.45f), h.y * 0.2f);
    p.Fill(rim, entrance ? Dark(art.color, 0.75f) : Light(art.color, 0.55f));
    // The inner fill goes further the way the rim began, darker for the hollow and lighter for the
    // glow, which gives the mouth its depth.
    p.Fill(rim.Grown(-h.y * 0.08f), entrance ? Painter::WithAlpha(Dark(art.color, 0.9f), 0.95f)
                                             : Painter::WithAlpha(Light(art.color, 0.8f), 0.95f));
    p.Fill(rim.Outline(h.y * 0.1f), Painter::Linear({0, h.y}, {0, -h.y}, Light(art.color, 0.4f), art.color));
    // At 0.55 the chevron is above the entrance, heading in; at -0.62 it is below the exit,
    // heading away.
    const float y = entrance ? h.y * 0.55f : -h.y * 0.62f;
    const float w = h.y * 0.34f;
    const Shape chevron =
        Shape::Path({{-w * 1.3f, y + w * 0.5f}, {0, y - w * 0.5f}, {w * 1.3f, y + w * 0.5f}}, h.y * 0.09f);
    p.Fill(chevron.Grown(h.y * 0.05f), Painter::WithAlpha(Dark(art.color, 0.6f), 0.8f));
    p.Fill(chevron, Light(art.color, 0.5f));
}

void PaintTeleport(Painter& p, const SpriteArt& art) {
    // Any other level is drawn as a plain round ring with a swirl, belonging to neither end.
    if (art.level == 1 || art.level == 2) {
        PaintPortal(p, art, art.level == 1);
        return;
    }
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Shape ring = Shape::Ellipse({0, 0}, {m * 0.8f, m * 0.8f}).Outline(m * 0.12f);
    p.Soft(Shape::Circle({0, 0}, m * 0.75f), Painter::WithAlpha(art.color, 0.25f), m * 0.15f);
    p.Fill(ring.Grown(m * 0.02f), Dark(art.color, 0.4f));
    p.Fill(ring, Painter::Linear({0, m}, {0, -m}, Light(art.color, 0.4f), art.color));
    // Three curved arms, a third of a turn apart; each sweeps 110 degrees as it goes outwards,
    // which makes the swirl.
    for (int i = 0; i < 3; ++i) {
        const float a = 120.0f * static_cast<float>(i);
        p.Fill(Shape::Path({Polar(m * 0.15f, a), Polar(m * 0.4f, a + 50), Polar(m * 0.55f, a + 110)},
                           m * 0.035f),
               Painter::WithAlpha(Light(art.color, 0.3f), 0.8f));
    }
}

void PaintArrow(Painter& p, const SpriteArt& art) {
    // Points down, the way sugar drops leave the board; the board turns it to the cell's gravity.
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Shape head =
        Shape::Polygon({{-m * 0.36f, -h.y * 0.45f}, {m * 0.36f, -h.y * 0.45f}, {0, -h.y * 0.92f}})
            .Grown(-m * 0.03f)
            .Grown(m * 0.03f);
    // The shaft ends at -0.5 of the half height and the head begins at -0.45, so they overlap and
    // join without a seam.
    const Shape shaft = Shape::Box({0, -h.y * 0.3f}, {m * 0.1f, h.y * 0.2f}, m * 0.05f);
    const Shape arrow = head | shaft;
    p.Soft(arrow.Moved({0, -m * 0.04f}), {0, 0, 0, 0.3f}, m * 0.05f);
    p.Fill(arrow.Grown(m * 0.04f), Dark(art.color, 0.55f));
    p.Fill(arrow, Painter::Linear({0, 0}, {0, -h.y}, Light(art.color, 0.3f), art.color));
}

void PaintBomb(Painter& p, const SpriteArt& art, float r) {
    Gem(p, Silhouette(art.silhouette, r), Vivid(art.color), r);
    const Color black{0.12f, 0.12f, 0.15f, 1};
    const Shape ball = Shape::Circle({0, -r * 0.06f}, r * 0.4f);
    // The fuse is painted before the ball, which then covers its lower end.
    p.Fill(Shape::Capsule({r * 0.14f, r * 0.26f}, {r * 0.32f, r * 0.46f}, r * 0.06f), {0.8f, 0.7f, 0.5f, 1});
    // The smaller r shrinks the rim and gloss along with the ball. It casts no shadow, as it lies
    // on the chip.
    Gem(p, ball, black, r * 0.45f, false);
    Sparkle(p, {r * 0.38f, r * 0.52f}, r * 0.22f, {1, 0.9f, 0.4f, 1});
}

void PaintCrossBomb(Painter& p, const SpriteArt& art, float r) {
    Gem(p, Silhouette(art.silhouette, r), Vivid(art.color), r);
    const Color white{1, 1, 1, 0.95f};
    const Shape plus = Shape::Capsule({-r * 0.5f, 0}, {r * 0.5f, 0}, r * 0.09f) |
                       Shape::Capsule({0, -r * 0.5f}, {0, r * 0.5f}, r * 0.09f);
    // This rim separates the white plus from pale chips, on which it would otherwise be lost.
    p.Fill(plus.Grown(r * 0.04f), Dark(art.color, 0.6f));
    p.Fill(plus, white);
}

void PaintArm(Painter& p, const SpriteArt& art) {
    // One arm of a cross bomb, pointing right from the bomb's centre; the bomb turns a copy to each side.
    const Vector2 h = p.halfSize();
    const float t = h.y * 0.45f;
    // The arm starts a quarter of the way out, so the middle stays free for the bomb it turns
    // around.
    const Shape shaft = Shape::Capsule({h.x * 0.25f, 0}, {h.x * 0.62f, 0}, t * 0.45f);
    const Shape head = Shape::Polygon({{h.x * 0.55f, t * 1.6f}, {h.x * 0.98f, 0}, {h.x * 0.55f, -t * 1.6f}});
    const Shape arm = shaft | head;
    p.Fill(arm.Grown(t * 0.3f), Dark(art.color, 0.6f));
    p.Fill(arm, Painter::Linear({0, t}, {0, -t}, Light(art.color, 0.5f), art.color));
}

// Even sprinkles lie on the outer ring, odd ones at 0.72 of it and 15 degrees further on. With 12
// of them the first three are at 0, 45 and 60 degrees, and each of the six hues comes up twice.
void Sprinkles(Painter& p, float r, float radius, int count) {
    for (int i = 0; i < count; ++i) {
        const float a =
            360.0f * static_cast<float>(i) / static_cast<float>(count) + 15.0f * static_cast<float>(i % 2);
        const Vector2 at = Polar(radius * (i % 2 == 0 ? 1.0f : 0.72f), a);
        // Turned by twice its angle, each sprinkle lies differently from the next instead of
        // pointing at the centre like a spoke.
        const Shape s = Shape::Capsule({-r * 0.05f, 0}, {r * 0.05f, 0}, r * 0.035f).Turned(a * 2).Moved(at);
        p.Fill(s, Hue(static_cast<float>(i % 6) / 6.0f));
    }
}

void PaintColorBomb(Painter& p, const SpriteArt& art, float r) {
    const Color shell = art.accent.value_or(Color{0.25f, 0.17f, 0.14f, 1});
    Gem(p, Shape::Circle({0, 0}, r * 0.9f), shell, r);
    Sprinkles(p, r, r * 0.66f, 12);
    // The small gem marks a bomb that carries a colour; without a colour name the middle stays
    // empty.
    if (!art.colourName.empty())
        Gem(p, Silhouette(art.silhouette, r * 0.36f), Vivid(art.color), r * 0.36f, false);
}

void PaintUltraColorBomb(Painter& p, float r) {
    const Shape ball = Shape::Circle({0, 0}, r * 0.9f);
    p.Soft(ball.Moved({r * 0.03f, -r * 0.09f}), {0, 0, 0, 0.35f}, r * 0.08f);
    p.Fill(ball.Grown(r * 0.06f), {0.15f, 0.12f, 0.2f, 1});
    p.Fill(ball, [r](Vector2 q) {
        // The angle becomes a fraction of a turn from -0.5 to 0.5. The two ends meet at the left,
        // where Hue wraps them onto the same colour.
        const float angle = std::atan2(q.y, q.x) / (2 * kPi);
        const float shade = 1 - 0.35f * Engine::Clamp01(q.magnitude() / r);
        // Adding the distance moves the hue by a quarter of the wheel on the way out to r, which
        // twists the sectors into a spiral.
        const Color c = Hue(angle + q.magnitude() / r * 0.25f);
        return Color{c.r * shade, c.g * shade, c.b * shade, 1};
    });
    Sparkle(p, {0, 0}, r * 0.5f);
    p.Soft(Shape::Ellipse({-r * 0.3f, r * 0.42f}, {r * 0.3f, r * 0.14f}).Turned(0), {1, 1, 1, 0.5f},
           r * 0.05f);
}

void PaintRainbowHeart(Painter& p, const SpriteArt& art, float r) {
    const Shape heart = Shape::Heart({0, 0}, r * 0.95f);
    p.Soft(heart.Moved({r * 0.03f, -r * 0.09f}), {0, 0, 0, 0.35f}, r * 0.08f);
    p.Fill(heart.Grown(r * 0.06f), {0.35f, 0.1f, 0.25f, 1});
    p.Fill(heart, [r](Vector2 q) {
        // The hue runs from 0.85, a magenta, at the bottom to about 0.01, a red, at the top. It
        // stops short of a full turn, so the two ends differ.
        const Color c = Hue(0.85f - (q.y / r + 1) * 0.42f);
        return Color::Lerp(c, Color::white(), 0.15f);
    });
    p.Soft(Shape::Ellipse({0, 0}, {r * 0.22f, r * 0.12f}).Turned(30).Moved({-r * 0.38f, r * 0.4f}),
           {1, 1, 1, 0.6f}, r * 0.05f);
    if (!art.colourName.empty())
        Gem(p, Silhouette(art.silhouette, r * 0.3f), Vivid(art.color), r * 0.3f, false);
}

void PaintLadybird(Painter& p, const SpriteArt& art, float r, bool wingOnly) {
    const Color black{0.1f, 0.1f, 0.12f, 1};
    const Color shell = Vivid(art.color);
    // A wing is the shell alone: legs, head and eyes are left out, while the body, seam and spots
    // below serve both shapes and so match exactly.
    if (!wingOnly) {
        for (int side = -1; side <= 1; side += 2)
            for (int leg = 0; leg < 3; ++leg) {
                const float y = r * (0.25f - 0.3f * static_cast<float>(leg));
                // The legs start from the middle line and are painted before the shell, which
                // hides their inner ends.
                p.Fill(
                    Shape::Capsule({0, y}, {static_cast<float>(side) * r * 0.88f, y - r * 0.1f}, r * 0.035f),
                    black);
            }
        const Shape head = Shape::Circle({0, r * 0.55f}, r * 0.3f);
        p.Fill(head.Grown(r * 0.03f), black);
        for (int side = -1; side <= 1; side += 2)
            p.Fill(Shape::Circle({static_cast<float>(side) * r * 0.13f, r * 0.66f}, r * 0.06f), {1, 1, 1, 1});
    }
    const Shape body = Shape::Ellipse({0, -r * 0.08f}, {r * 0.7f, r * 0.76f});
    Gem(p, body, shell, r);
    p.Fill(Shape::Capsule({0, r * 0.62f}, {0, -r * 0.82f}, r * 0.035f) & body, black);
    // The spots take the colour's silhouette, so a ladybird of each colour is told apart by shape too.
    const std::vector<Vector2> spots{{-r * 0.33f, r * 0.22f},  {r * 0.33f, r * 0.22f},
                                     {-r * 0.38f, -r * 0.28f}, {r * 0.38f, -r * 0.28f},
                                     {-r * 0.14f, -r * 0.58f}, {r * 0.14f, -r * 0.58f}};
    // The cut to the body keeps a spot from sticking out over the shell's edge.
    for (Vector2 at : spots)
        p.Fill(Silhouette(art.silhouette, r * 0.13f).Moved(at) & body, black);
}

void PaintBubble(Painter& p, const SpriteArt& art, float r) {
    const Shape bubble = Shape::Circle({0, 0}, r * 0.9f);
    // Nearly clear in the middle and denser towards the edge, so what is inside the bubble can
    // still be seen.
    p.Fill(bubble, Painter::Radial({0, 0}, r * 0.9f, Painter::WithAlpha(art.color, 0.08f),
                                   Painter::WithAlpha(art.color, 0.4f)));
    p.Fill(bubble.Outline(r * 0.05f), Painter::WithAlpha(art.color, 0.7f));
    p.Soft(Shape::Ellipse({-r * 0.3f, r * 0.4f}, {r * 0.25f, r * 0.12f}).Turned(30), {1, 1, 1, 0.7f},
           r * 0.05f);
}

void PaintLightning(Painter& p, const SpriteArt& art) {
    // The texture along a line strip: a bright core with a glow across its width.
    const Vector2 h = p.halfSize();
    p.Fill(Shape::Box({0, 0}, h), [h, c = art.color](Vector2 q) {
        // Only the distance from the middle line counts, so the picture is the same all along its
        // length and can be stretched along the strip without showing it.
        const float v = std::abs(q.y) / h.y;
        // The core is fully white up to v = 0.15 and gone at 0.25; at 0.2 it is half mixed with
        // the glow.
        const float core = Engine::Clamp01((0.25f - v) / 0.1f);
        const float glow = (1 - v) * (1 - v);
        return Color::Lerp(Color{c.r, c.g, c.b, glow * 0.8f}, Color{1, 1, 1, 1}, core);
    });
}

void PaintDot(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    p.Fill(Shape::Circle({0, 0}, m), [m, c = art.color](Vector2 q) {
        const float t = Engine::Clamp01(q.magnitude() / m);
        // Squaring the fade makes it fall quickly, to a quarter at half the radius, and reach zero
        // at the edge, so no outline of the disc shows.
        return Color{c.r, c.g, c.b, c.a * (1 - t) * (1 - t)};
    });
}

void PaintPanel(Painter& p, const SpriteArt& art, bool button) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // The rounding follows the border where the art has one, since that is the part a sliced image
    // keeps unstretched. Without a border it depends on the shorter side.
    const float corner = art.border > 0 ? art.border * 0.8f : m * 0.35f;
    const Shape box = Shape::Box({0, 0}, {h.x * 0.97f, h.y * 0.95f}, corner);
    const Color top = art.color;
    const Color bottom = art.accent.value_or(Dark(art.color, 0.25f));
    if (button) {
        p.Fill(box, Dark(bottom, 0.35f));
        // The face is raised by 0.06m and its half height cut by the same amount, so its top edge
        // stays level with the box while a lip of 0.12m shows below, like the side of a raised
        // key.
        const Shape face = Shape::Box({0, m * 0.06f}, {h.x * 0.97f, h.y * 0.95f - m * 0.06f}, corner);
        p.Fill(face, Painter::Linear({0, h.y}, {0, -h.y}, Light(top, 0.2f), bottom));
        p.Soft(Shape::Box({0, h.y * 0.45f}, {h.x * 0.8f, h.y * 0.18f}, corner * 0.5f), {1, 1, 1, 0.25f},
               m * 0.05f);
    } else {
        p.Fill(box, Painter::Linear({0, h.y}, {0, -h.y}, top, bottom));
        // The inset line takes the place of the button's lip and gloss, so a panel does not look
        // as if it could be pressed.
        p.Fill(box.Grown(-m * 0.04f).Outline(m * 0.04f), Painter::WithAlpha(Light(top, 0.4f), 0.6f));
    }
}

void PaintCoin(Painter& p, const SpriteArt& art, float r) {
    Gem(p, Shape::Circle({0, 0}, r * 0.88f), art.color, r);
    p.Fill(Shape::Circle({0, 0}, r * 0.6f).Outline(r * 0.06f), Dark(art.color, 0.35f));
    // A seed in the middle.
    const Shape seed = Shape::Ellipse({0, 0}, {r * 0.2f, r * 0.32f}).Turned(-25);
    p.Fill(seed, Dark(art.color, 0.45f));
}

// The spin wheel: eight sectors in two alternating colours, each centred on one of the eight directions
// the wheel page puts its icons on (the first straight up), inside a darker rim with a pin at each seam.
void PaintWheel(Painter& p, const SpriteArt& art, float r) {
    const Color a = art.color;
    const Color b = art.accent.value_or(Light(art.color, 0.45f));
    const Shape face = Shape::Circle({0, 0}, r * 0.9f);
    p.Fill(face, [a, b](Vector2 q) {
        // Subtracting 90 counts from straight up, 22.5 centres the first sector there, and 720
        // keeps the sum positive, since truncation would go the wrong way below zero. Straight up
        // gives 742.5, and divided by 45 that is sector 16, even, so colour a.
        const float degrees = std::atan2(q.y, q.x) * 180 / kPi - 90 + 22.5f + 720;
        return static_cast<int>(degrees / 45) % 2 == 0 ? a : b;
    });
    p.Fill(face.Outline(r * 0.07f), Dark(a, 0.35f));
    for (int i = 0; i < 8; ++i) {
        // The first seam is half a sector past straight up, at 112.5 degrees, and the others
        // follow every 45, matching the borders between the two colours above.
        const float angle = (90 + 22.5f + 45.0f * static_cast<float>(i)) * kPi / 180;
        p.Fill(Shape::Circle({std::cos(angle) * r * 0.9f, std::sin(angle) * r * 0.9f}, r * 0.035f),
               Light(a, 0.6f));
    }
}

void PaintCross(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // Both strokes form one shape before filling; otherwise the rim of the second would cut across
    // the first.
    const Shape x = Shape::Capsule({-m * 0.6f, -m * 0.6f}, {m * 0.6f, m * 0.6f}, m * 0.14f) |
                    Shape::Capsule({-m * 0.6f, m * 0.6f}, {m * 0.6f, -m * 0.6f}, m * 0.14f);
    p.Fill(x.Grown(m * 0.06f), Dark(art.color, 0.6f));
    p.Fill(x, art.color);
}

// The booster pictures: a skin-toned pointing finger, a wooden spoon, an open hand, a salt shaker and a
// padlock. Each has a dark rim so it reads over any chip.
void Rimmed(Painter& p, const Shape& s, Color c, float m) {
    p.Soft(s.Moved({m * 0.03f, -m * 0.06f}), {0, 0, 0, 0.3f}, m * 0.06f);
    p.Fill(s.Grown(m * 0.05f), Dark(c, 0.55f));
    p.Fill(s, c);
}

void PaintFinger(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // The fist at the bottom right, the index finger pointing up and left to the tip at the centre.
    const Shape fist = Shape::Box({m * 0.35f, -m * 0.45f}, {m * 0.38f, m * 0.3f}, m * 0.2f);
    const Shape index = Shape::Capsule({m * 0.2f, -m * 0.2f}, {-m * 0.45f, m * 0.55f}, m * 0.15f);
    const Shape thumb = Shape::Capsule({m * 0.05f, -m * 0.55f}, {-m * 0.25f, -m * 0.35f}, m * 0.12f);
    // Joining fist, finger and thumb gives them one common rim; the nail and the crease of the
    // curled fingers are then drawn on top.
    Rimmed(p, fist | index | thumb, art.color, m);
    p.Fill(Shape::Ellipse({-m * 0.4f, m * 0.48f}, {m * 0.08f, m * 0.1f}).Turned(40), Light(art.color, 0.5f));
    p.Fill(Shape::Capsule({m * 0.1f, -m * 0.4f}, {m * 0.6f, -m * 0.4f}, m * 0.02f), Dark(art.color, 0.3f));
    Sparkle(p, {-m * 0.62f, m * 0.72f}, m * 0.22f);
}

void PaintSpoon(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Shape bowl = Shape::Ellipse({-m * 0.32f, m * 0.32f}, {m * 0.3f, m * 0.42f}).Turned(-45);
    // The handle begins inside the bowl, so there is no gap where they meet, and the hollow filled
    // below hides its end.
    const Shape handle = Shape::Capsule({-m * 0.2f, m * 0.2f}, {m * 0.72f, -m * 0.72f}, m * 0.09f);
    Rimmed(p, bowl | handle, art.color, m);
    p.Fill(bowl.Grown(-m * 0.09f), Dark(art.color, 0.2f));
    p.Fill(Shape::Ellipse({-m * 0.4f, m * 0.42f}, {m * 0.07f, m * 0.14f}).Turned(-45),
           Light(art.color, 0.5f));
}

void PaintHand(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // An open palm, fingers up, the way the board turns it towards the swap.
    Shape hand = Shape::Box({0, -m * 0.3f}, {m * 0.36f, m * 0.34f}, m * 0.2f);
    // The fingers' positions and heights in units of m, from left to right; the two tables belong
    // together entry by entry.
    const float xs[4] = {-0.27f, -0.09f, 0.09f, 0.27f};
    const float tops[4] = {0.48f, 0.62f, 0.6f, 0.44f};
    for (int i = 0; i < 4; ++i)
        hand = hand | Shape::Capsule({m * xs[i], -m * 0.1f}, {m * xs[i], m * tops[i]}, m * 0.085f);
    // The thumb starts inside the palm and points up and to the left, which makes this one
    // particular hand and not a symmetrical glove.
    hand = hand | Shape::Capsule({-m * 0.3f, -m * 0.4f}, {-m * 0.62f, -m * 0.05f}, m * 0.1f);
    Rimmed(p, hand, art.color, m);
    p.Fill(Shape::Ellipse({m * 0.05f, -m * 0.35f}, {m * 0.18f, m * 0.14f}), Light(art.color, 0.25f));
}

void PaintShaker(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Color lid = art.accent.value_or(Color{0.75f, 0.75f, 0.8f, 1});
    const Shape body = Shape::Box({0, -m * 0.2f}, {m * 0.38f, m * 0.5f}, m * 0.18f);
    const Shape cap = Shape::Box({0, m * 0.42f}, {m * 0.3f, m * 0.18f}, m * 0.14f);
    Rimmed(p, body, art.color, m);
    // The cap goes on after the body and overlaps its top by 0.06m (0.3 against 0.24), so its rim
    // draws the line between them.
    Rimmed(p, cap, lid, m);
    for (const float x : {-0.14f, 0.0f, 0.14f})
        p.Fill(Shape::Circle({m * x, m * 0.46f}, m * 0.04f), Dark(lid, 0.6f));
    p.Fill(Shape::Capsule({-m * 0.22f, -m * 0.5f}, {-m * 0.22f, m * 0.1f}, m * 0.05f),
           Light(art.color, 0.5f));
    // Motion marks either side: it is being shaken.
    for (const float s : {-1.0f, 1.0f}) {
        p.Fill(Shape::Capsule({s * m * 0.58f, m * 0.1f}, {s * m * 0.7f, m * 0.3f}, m * 0.035f),
               Dark(art.color, 0.4f));
        p.Fill(Shape::Capsule({s * m * 0.58f, -m * 0.2f}, {s * m * 0.72f, -m * 0.1f}, m * 0.035f),
               Dark(art.color, 0.4f));
    }
}

void PaintPadlock(Painter& p, const SpriteArt& art) {
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    // The box takes away everything below 0.2m, which leaves the upper arch of the ring.
    const Shape shackle = Shape::Circle({0, m * 0.18f}, m * 0.34f).Outline(m * 0.11f) -
                          Shape::Box({0, -m * 0.2f}, {m * 0.6f, m * 0.4f});
    Rimmed(p, shackle, Light(art.color, 0.3f), m);
    const Shape body = Shape::Box({0, -m * 0.32f}, {m * 0.5f, m * 0.4f}, m * 0.12f);
    Rimmed(p, body, art.color, m);
    // A keyhole made of a disc and a short slot below it.
    p.Fill(Shape::Circle({0, -m * 0.25f}, m * 0.09f) |
               Shape::Capsule({0, -m * 0.3f}, {0, -m * 0.5f}, m * 0.05f),
           Dark(art.color, 0.65f));
}

// Five more moves: a green badge with a white arrow curving round forward (clockwise) and a plus inside.
void PaintExtraMoves(Painter& p, const SpriteArt& art, float r) {
    Gem(p, Shape::Circle({0, 0}, r * 0.9f), art.color, r);
    const float ring = r * 0.5f;
    const float width = r * 0.14f;
    // The ring with a gap at the top; the arrow's head stands at the gap's left end, pointing into it.
    const Shape gap = Shape::Polygon({{0, 0}, Polar(r * 2, 60), Polar(r * 2, 90), Polar(r * 2, 120)});
    const Vector2 end = Polar(ring, 120);
    const Vector2 out = Polar(1, 120);  // away from the centre at the head
    // Turning the outward direction a quarter clockwise swaps its parts and flips one sign: at 120
    // degrees (-0.5, 0.87) becomes (0.87, 0.5), up and to the right, into the gap.
    const Vector2 ahead{out.y, -out.x}; // clockwise along the ring
    // The head begins slightly behind the ring's end, so the two overlap and no hairline shows
    // between them.
    const Vector2 base = end - ahead * (width * 0.3f);
    const Shape head = Shape::Polygon({base + out * (width * 1.6f), end + ahead * (width * 2.3f),
                                       base - out * (width * 1.6f)})
                           .Grown(-r * 0.01f)
                           .Grown(r * 0.01f);
    const Shape arrow = (Shape::Circle({0, 0}, ring).Outline(width) - gap) | head;
    const float arm = r * 0.2f;
    const float bar = r * 0.06f;
    const Shape plus =
        Shape::Box({0, 0}, {arm, bar}, bar * 0.5f) | Shape::Box({0, 0}, {bar, arm}, bar * 0.5f);
    const Color shadow{0, 0, 0, 0.3f};
    // One shadow for arrow and plus together, painted before either rim, so it falls on the badge
    // and never on the other sign.
    p.Soft((arrow | plus).Moved({r * 0.02f, -r * 0.05f}), shadow, r * 0.04f);
    p.Fill(arrow.Grown(r * 0.025f), Dark(art.color, 0.55f));
    p.Fill(plus.Grown(r * 0.025f), Dark(art.color, 0.55f));
    p.Fill(arrow | plus, {1, 1, 1, 1});
}

// Fifteen more seconds: a stopwatch with its crown and side button, a face with ticks, and the quarter
// from twelve to three lit, the hand on three.
void PaintStopwatch(Painter& p, const SpriteArt& art, float r) {
    const Color metal = Dark(art.color, 0.35f);
    // The case sits a little low to make room for the crown, whose top reaches 0.93r (-0.08 + 0.78
    // + 0.16 + 0.07).
    const Vector2 centre{0, -r * 0.08f};
    const float body = r * 0.78f;
    // Stem, crown and side button are painted before the case, so it covers their inner ends.
    Rimmed(p, Shape::Capsule({0, centre.y + body}, {0, centre.y + body + r * 0.1f}, r * 0.07f), metal, r);
    Rimmed(p, Shape::Box({0, centre.y + body + r * 0.16f}, {r * 0.16f, r * 0.07f}, r * 0.04f), metal, r);
    Rimmed(p, Shape::Capsule(centre + Polar(body * 0.96f, 45), centre + Polar(body * 1.12f, 45), r * 0.06f),
           metal, r);
    Gem(p, Shape::Circle(centre, body), art.color, r);
    const float radius = r * 0.6f;
    const Shape face = Shape::Circle(centre, radius);
    p.Fill(face, Painter::Linear({0, centre.y + radius}, {0, centre.y - radius}, {1, 1, 1, 1},
                                 {0.9f, 0.93f, 0.98f, 1}));
    // A square from the centre up and to the right, cut to the face, leaves exactly the quarter
    // from twelve to three. Its side of twice the radius makes sure the round edge does the
    // cutting.
    const Shape quarter =
        Shape::Polygon({centre, centre + Vector2{0, radius * 2}, centre + Vector2{radius * 2, radius * 2},
                        centre + Vector2{radius * 2, 0}}) &
        face.Grown(-r * 0.05f);
    p.Fill(quarter, Painter::WithAlpha(Light(art.color, 0.2f), 0.55f));
    const Color ink = Dark(art.color, 0.7f);
    for (int i = 0; i < 12; ++i) {
        // Counted clockwise from the top: i = 0 is twelve at 90 degrees, and i = 3 is three at 0.
        // Every third tick is longer and thicker.
        const float angle = 90.0f - 30.0f * static_cast<float>(i);
        const float inner = i % 3 == 0 ? 0.76f : 0.84f;
        p.Fill(Shape::Capsule(centre + Polar(radius * inner, angle), centre + Polar(radius * 0.92f, angle),
                              r * (i % 3 == 0 ? 0.035f : 0.022f)),
               ink);
    }
    p.Fill(Shape::Capsule(centre, centre + Vector2{radius * 0.62f, 0}, r * 0.045f), ink);
    p.Fill(Shape::Capsule(centre, centre + Vector2{0, radius * 0.7f}, r * 0.03f), ink);
    // The hub comes last and covers the place where both hands begin.
    p.Fill(Shape::Circle(centre, r * 0.07f), ink);
}

void PaintFallback(Painter& p) {
    // Loud on purpose: a name no rule knows shows up on screen at once.
    const Vector2 h = p.halfSize();
    const float m = std::min(h.x, h.y);
    const Shape box = Shape::Box({0, 0}, {h.x * 0.96f, h.y * 0.96f}, m * 0.06f);
    p.Fill(box, {1, 0, 1, 1});
    p.Fill(box.Grown(-m * 0.04f).Outline(m * 0.06f), {0.45f, 0, 0.45f, 1});
}

// Every shape an art rule may name, with what paints it; check lists the shapes in this order.
using PaintShape = void (*)(Painter& p, const SpriteArt& art, float r);
// The function is a plain pointer, so an entry's lambda cannot capture anything; the short lambdas
// only drop or fix arguments for painters with another signature.
struct ShapePainter {
    std::string_view shape;
    PaintShape paint;
};
// The names must be unique, as FindPainter stops at the first match. A new shape needs only an
// entry here to be known to HasShape and ShapeList as well.
constexpr ShapePainter kPainters[] = {
    {"cell", [](Painter& p, const SpriteArt& a, float) { PaintCell(p, a); }},
    {"wall", [](Painter& p, const SpriteArt& a, float) { PaintWall(p, a); }},
    {"chip", PaintChip},
    {"stone", PaintStone},
    {"sugar", PaintSugar},
    {"block", [](Painter& p, const SpriteArt& a, float) { PaintBlock(p, a); }},
    {"branch", [](Painter& p, const SpriteArt& a, float) { PaintBranch(p, a); }},
    {"weed", [](Painter& p, const SpriteArt& a, float) { PaintWeed(p, a); }},
    {"jelly", [](Painter& p, const SpriteArt& a, float) { PaintJelly(p, a); }},
    {"jam", [](Painter& p, const SpriteArt& a, float) { PaintJam(p, a); }},
    {"generator", [](Painter& p, const SpriteArt& a, float) { PaintGenerator(p, a); }},
    {"teleport", [](Painter& p, const SpriteArt& a, float) { PaintTeleport(p, a); }},
    {"arrow", [](Painter& p, const SpriteArt& a, float) { PaintArrow(p, a); }},
    {"bomb", PaintBomb},
    {"crossbomb", PaintCrossBomb},
    {"arm", [](Painter& p, const SpriteArt& a, float) { PaintArm(p, a); }},
    {"colorbomb", PaintColorBomb},
    {"rainbowheart", PaintRainbowHeart},
    {"ultracolorbomb", [](Painter& p, const SpriteArt&, float r) { PaintUltraColorBomb(p, r); }},
    {"ladybird", [](Painter& p, const SpriteArt& a, float r) { PaintLadybird(p, a, r, false); }},
    {"wing", [](Painter& p, const SpriteArt& a, float r) { PaintLadybird(p, a, r, true); }},
    {"bubble", PaintBubble},
    {"lightning", [](Painter& p, const SpriteArt& a, float) { PaintLightning(p, a); }},
    {"dot", [](Painter& p, const SpriteArt& a, float) { PaintDot(p, a); }},
    {"spark",
     [](Painter& p, const SpriteArt& a, float r) {
         // Uses the colour's own alpha, where Sparkle's default would be nearly opaque white.
         Sparkle(p, {0, 0}, r, a.color);
     }},
    {"ring",
     [](Painter& p, const SpriteArt& a, float r) {
         p.Fill(Shape::Circle({0, 0}, r * 0.9f).Outline(r * 0.1f), a.color);
     }},
    {"wheel", PaintWheel},
    {"panel", [](Painter& p, const SpriteArt& a, float) { PaintPanel(p, a, false); }},
    {"button", [](Painter& p, const SpriteArt& a, float) { PaintPanel(p, a, true); }},
    {"gradient",
     [](Painter& p, const SpriteArt& a, float) {
         const Vector2 h = p.halfSize();
         // Without an accent the fill runs to a darker tone of the same colour. It covers the
         // picture to its edges, with no rim or margin.
         p.Fill(Shape::Box({0, 0}, h),
                Painter::Linear({0, h.y}, {0, -h.y}, a.color, a.accent.value_or(Dark(a.color, 0.4f))));
     }},
    {"heart",
     [](Painter& p, const SpriteArt& a, float r) {
         Gem(p, Shape::Heart({0, 0}, r * 0.95f), a.color, r);
     }},
    {"coin", PaintCoin},
    {"silhouette", PaintChip},
    {"cross", [](Painter& p, const SpriteArt& a, float) { PaintCross(p, a); }},
    {"shard", PaintShard},
    {"twig", [](Painter& p, const SpriteArt& a, float) { PaintTwig(p, a); }},
    {"meadow", [](Painter& p, const SpriteArt& a, float) { PaintMeadow(p, a); }},
    {"fallback", [](Painter& p, const SpriteArt&, float) { PaintFallback(p); }},
    {"blade", [](Painter& p, const SpriteArt& a, float) { PaintBlade(p, a); }},
    {"star", [](Painter& p, const SpriteArt& a,
                float r) { Gem(p, Silhouette("star", r), a.color, r, a.color.a > 0.99f); }},
    // the level map
    {"mapland", [](Painter& p, const SpriteArt& a, float) { PaintMapLand(p, a); }},
    {"tree", [](Painter& p, const SpriteArt& a, float) { PaintTree(p, a); }},
    {"pond", [](Painter& p, const SpriteArt& a, float) { PaintPond(p, a); }},
    {"levelbutton", PaintLevelButton},
    {"mapstars", [](Painter& p, const SpriteArt& a, float) { PaintMapStars(p, a); }},
    // boosters
    {"finger", [](Painter& p, const SpriteArt& a, float) { PaintFinger(p, a); }},
    {"spoon", [](Painter& p, const SpriteArt& a, float) { PaintSpoon(p, a); }},
    {"hand", [](Painter& p, const SpriteArt& a, float) { PaintHand(p, a); }},
    {"shaker", [](Painter& p, const SpriteArt& a, float) { PaintShaker(p, a); }},
    {"padlock", [](Painter& p, const SpriteArt& a, float) { PaintPadlock(p, a); }},
    {"extramoves", PaintExtraMoves},
    {"stopwatch", PaintStopwatch},
};

// The result points into the constant table, so it stays valid; null means no painter has that
// name.
const ShapePainter* FindPainter(std::string_view shape) {
    for (const ShapePainter& painter : kPainters)
        if (painter.shape == shape)
            return &painter;
    return nullptr;
}

} // namespace

bool ArtPainter::HasShape(std::string_view shape) {
    return FindPainter(shape) != nullptr;
}

std::string ArtPainter::ShapeList() {
    std::string out;
    // The separator goes before every name but the first, so the list neither starts nor ends with
    // a comma.
    for (const ShapePainter& painter : kPainters)
        out += (out.empty() ? "" : ", ") + std::string(painter.shape);
    return out;
}

float ArtPainter::DensityFor(Vector2 size) const {
    const float largest = std::max(size.x, size.y) * ppu_;
    // The density drops just enough for the longer side to fit: a sprite that would need twice
    // kMaxSide pixels is painted at half density. Both sides shrink alike, so its proportions
    // hold.
    return largest > kMaxSide ? ppu_ * static_cast<float>(kMaxSide) / largest : ppu_;
}

std::pair<int, int> ArtPainter::PixelSize(const SpriteArt& art) const {
    const float ppu = DensityFor(art.size);
    // At 160 pixels per unit a side of 0.6 units gives 96 pixels. The lower limit of 1 keeps a
    // very thin sprite from ending up with no pixels at all.
    return {std::max(1, static_cast<int>(std::lround(art.size.x * ppu))),
            std::max(1, static_cast<int>(std::lround(art.size.y * ppu)))};
}

Pixmap ArtPainter::Paint(const SpriteArt& art) const {
    // Passes the full height, so the call below never takes the branch for labelled bands. That
    // branch calls back here, and any other row count would make the two call each other without
    // end.
    return Paint(art, 0, PixelSize(art).second);
}

bool ArtPainter::Labelled(const SpriteArt& art) const {
    // Without a labeller nothing counts as labelled, so such art may be painted in bands like the
    // rest.
    return (art.fallback || art.shape == "fallback" || !art.label.empty()) && labeller_;
}

Pixmap ArtPainter::Paint(const SpriteArt& art, int top, int rows) const {
    const float ppu = DensityFor(art.size);
    const auto [width, height] = PixelSize(art);
    if (Labelled(art) && (top > 0 || rows < height)) {
        // A label is laid out over the whole picture: paint it all, keep the rows.
        const Pixmap whole = Paint(art);
        Pixmap band = Pixmap::Band(width, height, top, rows);
        // The second condition stops at the picture's last row when the band asked for runs past
        // it.
        for (int y = 0; y < band.height() && top + y < height; ++y)
            for (int x = 0; x < width; ++x)
                band.At(x, y) = whole.At(x, top + y);
        return band;
    }
    Pixmap pixmap = Pixmap::Band(width, height, top, rows);
    // The painter gets the density actually used for this size and not ppu_, or shapes on a
    // reduced picture would be drawn too large for it.
    Painter p(pixmap, ppu);
    // A tenth of the half size stays free for rims and shadows: a sprite 0.6 units square has r =
    // 0.27, and a disc of 0.9r with its rim ends at 0.96r, about 0.26 of the 0.3 available.
    const float r = std::min(art.size.x, art.size.y) / 2 * 0.9f;
    // Looked up again for each band, and each painter starts its NameRandom afresh, which is what
    // makes the bands of one picture fit together.
    const ShapePainter* painter = FindPainter(art.shape);
    if (painter)
        painter->paint(p, art, r);
    else
        PaintFallback(p);
    // The label goes on after the painting so nothing covers it, and falls back to the sprite's
    // name when the art has no text.
    if (Labelled(art))
        labeller_(pixmap, art.label.empty() ? art.name : art.label);
    return pixmap;
}

} // namespace Zelk::Sdl
