#pragma once

#include "engine/Math.h"

#include <functional>
#include <vector>

namespace Zelk::Sdl {

// A 2D shape as a signed distance: negative inside, positive outside, in the units of the points (world
// units of a sprite, its centre at the origin, y up). Distances make anti-aliasing, outlines, soft
// shadows and rounding one line each. The bounds keep painting to the pixels the shape can touch.
class Shape {
public:
    using Distance = std::function<float(Engine::Vector2)>;

    Shape() = default;
    Shape(Distance distance, Engine::Vector2 min, Engine::Vector2 max)
        : distance_(std::move(distance)), min_(min), max_(max) {}

    float operator()(Engine::Vector2 p) const { return distance_ ? distance_(p) : 1e9f; }
    Engine::Vector2 min() const { return min_; }
    Engine::Vector2 max() const { return max_; }
    bool empty() const { return !distance_; }

    static Shape Circle(Engine::Vector2 centre, float radius);
    static Shape Ellipse(Engine::Vector2 centre, Engine::Vector2 radii);
    static Shape Box(Engine::Vector2 centre, Engine::Vector2 half, float cornerRadius = 0);
    // A closed polygon through the points, either winding.
    static Shape Polygon(std::vector<Engine::Vector2> points);
    // A regular polygon with a corner pointing along `angle` degrees (90 = up).
    static Shape Regular(Engine::Vector2 centre, float radius, int corners, float angle = 90);
    static Shape Star(Engine::Vector2 centre, float outer, float inner, int points, float angle = 90);
    static Shape Heart(Engine::Vector2 centre, float size);
    // A thick line with round ends.
    static Shape Capsule(Engine::Vector2 a, Engine::Vector2 b, float radius);
    // A connected chain of capsules.
    static Shape Path(const std::vector<Engine::Vector2>& points, float radius);

    // Rounded by `r` (grows the shape), or shrunk with a negative `r`.
    Shape Grown(float r) const;
    // A band of `width` along the edge.
    Shape Outline(float width) const;
    Shape Moved(Engine::Vector2 offset) const;
    Shape Scaled(float factor) const;
    // Turned about the origin, counter-clockwise.
    Shape Turned(float degrees) const;

    Shape operator|(const Shape& o) const; // union
    Shape operator&(const Shape& o) const; // intersection
    Shape operator-(const Shape& o) const; // this without o

private:
    Distance distance_;
    Engine::Vector2 min_;
    Engine::Vector2 max_;
};

} // namespace Zelk::Sdl
