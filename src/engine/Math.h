/*
 * Small value types for positions and colours, with the arithmetic, interpolation and rotation
 * that go with them, plus fmt formatters for printing vectors. Operators return new values, and
 * the compound forms are built on them, so each formula stands in one place. Vector equality
 * allows a small distance, while colour equality is exact. The interpolation functions do not
 * clamp `t`; callers who need the ends kept can pass it through Clamp01.
 */
#pragma once

#include <cmath>
#include <fmt/format.h>

namespace Engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Positions closer than this (squared) count as the same place.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // A `t` outside 0 … 1 runs past the ends: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion: a Vector2 can be passed where a Vector3 is
    // wanted and gets z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }

    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        const float m = magnitude();
        // Vectors too short to have a reliable direction give zero instead of a division by almost
        // nothing. (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
        return m > 1e-5f ? *this / m : Vector3{};
    }
    // The limit is squared, so it means a distance of 1e-5. Such equality is not transitive: a may
    // equal b and b equal c while a and c differ.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves from `from` towards `to` by at most `maxStep`, never overshooting.
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        const Vector3 d = to - from;
        const float m = d.magnitude();
        // Returning `to` itself makes arrival exact, without rounding left over. The test for 0
        // prevents a division by zero when `maxStep` is negative. From 0 to 10 on x, a step of 3
        // gives 3 and a step of 12 gives 10.
        if (m <= maxStep || m == 0)
            return to;
        return from + d / m * maxStep;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

// Opaque white by default. The arithmetic includes alpha and does not clamp, because Lerp needs
// differences that may be negative.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

constexpr float Deg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float Rad2Deg = 180.0f / 3.14159265358979323846f;

// Turns a point about the viewing axis by `degrees`, counter-clockwise.
inline Vector3 RotateZ(Vector3 p, float degrees) {
    // Unrotated points come back exactly as they were, and skip the sine and cosine.
    if (degrees == 0)
        return p;
    const float c = std::cos(degrees * Deg2Rad);
    const float s = std::sin(degrees * Deg2Rad);
    // (1, 0) turned by 90 degrees lands on (0, 1), up to rounding; z is the axis and stays.
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

template <class T> constexpr T Clamp(T v, T lo, T hi) {
    // Needs only operator< of T, and expects lo <= hi. A NaN fails both comparisons and is
    // returned unchanged.
    return v < lo ? lo : (hi < v ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace Engine

// The float formatter is inherited for its parse(); the output below has two decimals whatever the
// format spec says.
template <> struct fmt::formatter<Engine::Vector2> : fmt::formatter<float> {
    auto format(Engine::Vector2 v, format_context& ctx) const {
        return fmt::format_to(ctx.out(), "({:.2f}, {:.2f})", v.x, v.y);
    }
};
template <> struct fmt::formatter<Engine::Vector3> : fmt::formatter<float> {
    auto format(Engine::Vector3 v, format_context& ctx) const {
        return fmt::format_to(ctx.out(), "({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
    }
};
