/*
 * Builds 2D shapes as functions from a point to a signed distance, each paired with a bounding
 * box. Regular, star and heart outlines are first turned into corners and handed to Polygon. The
 * modifiers and set operators wrap copies of existing distance functions in a new one, so a result
 * stays valid after its operands are gone. The cost falls on the query: asking a combined shape
 * for one point runs down its whole chain of functions.
 */
#include "platform/sdl/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zelk::Sdl {

using Engine::Vector2;

namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

Vector2 Min(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Vector2 Max(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Projects p onto the line and clamps the position to 0 … 1, so points past an end measure to that
// end. From (0,0) to (10,0), p = (13,4) gives h = 1.3, clamped to 1, and a distance of 5. When a
// equals b, len is 0 and the guard avoids the division, leaving the distance to a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float len = Dot(ba, ba);
    const float h = len > 0 ? Engine::Clamp01(Dot(pa, ba) / len) : 0;
    return (pa - ba * h).magnitude();
}

Vector2 Rotate(Vector2 p, float degrees) {
    const float c = std::cos(degrees * Engine::Deg2Rad);
    const float s = std::sin(degrees * Engine::Deg2Rad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

} // namespace

Shape Shape::Circle(Vector2 c, float r) {
    return {[c, r](Vector2 p) { return (p - c).magnitude() - r; }, c - Vector2{r, r}, c + Vector2{r, r}};
}

Shape Shape::Ellipse(Vector2 c, Vector2 radii) {
    // Scaling a circle's distance by the smaller radius is exact on the axes and close enough between
    // them for edges one pixel wide.
    const float k = std::min(radii.x, radii.y);
    return {[c, radii, k](Vector2 p) {
                // Dividing by the radii maps the ellipse onto the unit circle, so the zero line
                // falls on its edge. Both radii must be above zero.
                const Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
                return (q.magnitude() - 1) * k;
            },
            c - radii, c + radii};
}

Shape Shape::Box(Vector2 c, Vector2 half, float r) {
    // A radius larger than a half side would turn the straight edges inside out, so it is capped:
    // half (10,4) with r = 6 uses 4.
    r = std::min({r, half.x, half.y});
    return {[c, half, r](Vector2 p) {
                // Symmetry folds p into one quadrant, and q is measured from the centre of the
                // corner's arc. With half (10,4) and r = 1, p = (12,7) past the centre gives q =
                // (3,4), so the distance is 5 - 1 = 4.
                const Vector2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
                const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                // Only one term counts at a time: the length outside the inner box, or the
                // negative depth within it.
                return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            c - half, c + half};
}

Shape Shape::Polygon(std::vector<Vector2> v) {
    // The bounds are taken before v is moved into the function below.
    Vector2 lo = v.empty() ? Vector2{} : v[0];
    Vector2 hi = lo;
    for (Vector2 p : v) {
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    return {[v = std::move(v)](Vector2 p) {
                // Fewer than three points enclose nothing, so the answer is far outside. This also
                // keeps v.size() - 1 from wrapping round on an empty list.
                if (v.size() < 3)
                    return 1e9f;
                float d = 1e9f;
                bool inside = false;
                for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    d = std::min(d, SegmentDistance(p, v[j], v[i]));
                    const Vector2 a = v[i];
                    const Vector2 b = v[j];
                    // Even-odd test: each edge crossed by a ray towards +x flips the side.
                    // Comparing with > on both ends counts a corner level with p once, and skips
                    // horizontal edges, whose b.y - a.y would be a zero divisor.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            lo, hi};
}

Shape Shape::Regular(Vector2 c, float r, int corners, float angle) {
    std::vector<Vector2> v;
    for (int i = 0; i < corners; ++i)
        v.push_back(c + Rotate({r, 0}, angle + 360.0f * static_cast<float>(i) / static_cast<float>(corners)));
    return Polygon(std::move(v));
}

Shape Shape::Star(Vector2 c, float outer, float inner, int points, float angle) {
    std::vector<Vector2> v;
    // Outer and inner corners alternate at half steps: five points give ten corners, 36 degrees
    // apart.
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + Rotate({r, 0}, angle + 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    }
    return Polygon(std::move(v));
}

Shape Shape::Heart(Vector2 c, float size) {
    // The classic parametric heart, sampled finely: at sprite sizes a polygon of 96 corners is smooth.
    std::vector<Vector2> v;
    constexpr int kSteps = 96;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve's lower tip is at y = -17 (t = pi), raised here to -14.5 before scaling. Its x
        // reaches 16, so the half width is 16/17 of size.
        v.push_back(c + Vector2{x, y + 2.5f} * (size / 17.0f));
    }
    return Polygon(std::move(v));
}

Shape Shape::Capsule(Vector2 a, Vector2 b, float r) {
    return {[a, b, r](Vector2 p) { return SegmentDistance(p, a, b) - r; }, Min(a, b) - Vector2{r, r},
            Max(a, b) + Vector2{r, r}};
}

Shape Shape::Path(const std::vector<Vector2>& points, float r) {
    if (points.size() < 2)
        return points.empty() ? Shape{} : Circle(points[0], r);
    Vector2 lo = points[0];
    Vector2 hi = points[0];
    for (Vector2 p : points) {
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    return {[points, r](Vector2 p) {
                float d = 1e9f;
                for (std::size_t i = 1; i < points.size(); ++i)
                    d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
                return d - r;
            },
            lo - Vector2{r, r}, hi + Vector2{r, r}};
}

Shape Shape::Grown(float r) const {
    const Distance d = distance_;
    // Shrinking keeps the old bounds, which still contain the smaller shape.
    const float m = std::max(r, 0.0f);
    return {[d, r](Vector2 p) { return d(p) - r; }, min_ - Vector2{m, m}, max_ + Vector2{m, m}};
}

Shape Shape::Outline(float width) const {
    const Distance d = distance_;
    // Half of the band lies on either side of the edge, so the bounds grow by only that half.
    const float h = width / 2;
    return {[d, h](Vector2 p) { return std::abs(d(p)) - h; }, min_ - Vector2{h, h}, max_ + Vector2{h, h}};
}

Shape Shape::Moved(Vector2 o) const {
    const Distance d = distance_;
    // The point moves the opposite way, back into the original shape's space.
    return {[d, o](Vector2 p) { return d(p - o); }, min_ + o, max_ + o};
}

Shape Shape::Scaled(float k) const {
    const Distance d = distance_;
    // Dividing the point alone would leave distances in the old units, hence the factor on the
    // result. For a unit circle and k = 2, p = (6,0) reads 2 at (3,0) and returns 4. The factor
    // must be above zero.
    return {[d, k](Vector2 p) { return d(p / k) * k; }, min_ * k, max_ * k};
}

Shape Shape::Turned(float degrees) const {
    const Distance d = distance_;
    // The turned bounds: the box around the four turned corners.
    Vector2 lo{1e9f, 1e9f};
    Vector2 hi{-1e9f, -1e9f};
    for (Vector2 corner : {min_, max_, Vector2{min_.x, max_.y}, Vector2{max_.x, min_.y}}) {
        const Vector2 q = Rotate(corner, degrees);
        lo = Min(lo, q);
        hi = Max(hi, q);
    }
    return {[d, degrees](Vector2 p) { return d(Rotate(p, -degrees)); }, lo, hi};
}

Shape Shape::operator|(const Shape& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const Distance a = distance_;
    const Distance b = o.distance_;
    return {[a, b](Vector2 p) { return std::min(a(p), b(p)); }, Min(min_, o.min_), Max(max_, o.max_)};
}

Shape Shape::operator&(const Shape& o) const {
    if (empty() || o.empty())
        return {};
    const Distance a = distance_;
    const Distance b = o.distance_;
    // The larger distance is negative only where both are. Shapes that lie apart can give a min
    // above the max.
    return {[a, b](Vector2 p) { return std::max(a(p), b(p)); }, Max(min_, o.min_), Min(max_, o.max_)};
}

Shape Shape::operator-(const Shape& o) const {
    if (empty() || o.empty())
        return *this;
    const Distance a = distance_;
    const Distance b = o.distance_;
    // Negating b swaps its inside and outside. Cutting away adds no area, so this shape's bounds
    // still hold.
    return {[a, b](Vector2 p) { return std::max(a(p), -b(p)); }, min_, max_};
}

} // namespace Zelk::Sdl
