#pragma once

#include "engine/CornerColors.h"
#include "engine/Math.h"
#include "engine/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Component;
class World;

// What one camera shows, enough for a backend to map world points to pixels.
struct CameraView {
    Vector3 position;
    float rotation = 0; // degrees
    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 1};
    int screenWidth = 1080;
    int screenHeight = 1920;

    float pixelsPerUnit() const { return screenHeight / (2 * orthographicSize); }
    Vector2 WorldToScreen(Vector3 world) const;
};

// One thing to draw. World items (sprites, lines, particles, graphics outside a canvas) carry the world
// transform and the camera that shows them; interface items carry their quad on the screen.
struct DrawItem {
    enum class Kind { Sprite, Line, Particles, Image, Text };

    Kind kind = Kind::Sprite;
    bool screenSpace = false;          // an interface item on a canvas
    const Component* source = nullptr; // valid until the world's next Step

    // The sort key: layer place, order in layer, creation, place within a canvas.
    int layer = 0;
    int order = 0;
    std::uint64_t sequence = 0;
    std::uint32_t subSequence = 0;

    // World items.
    int camera = -1; // index into DrawList::cameras
    Vector3 position;
    float rotation = 0; // degrees
    Vector3 scale = Vector3::one();

    // Sprites, images and texts.
    std::string sprite;
    Color color = Color::white();
    std::optional<CornerColors> cornerColors;
    bool flipX = false;
    bool flipY = false;

    // Lines: world points.
    std::vector<Vector3> points;
    Color endColor = Color::white();
    float startWidth = 0;
    float endWidth = 0;

    // Particles: world positions, with size, rotation and colour each.
    struct ParticleItem {
        Vector3 position;
        float size;
        float rotation;
        Color color;
    };
    std::vector<ParticleItem> particles;

    // Images and texts. On a canvas: the corners on the screen in pixels (lower left, upper left, upper
    // right, lower right) and their bounding rectangle; outside a canvas: the rectangle in the object's
    // space in world units, around its position.
    std::array<Vector2, 4> quad{};
    Vector2 rectMin;
    Vector2 rectMax;
    int imageType = 0; // Image::Type
    int fillMethod = 0;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    std::string text;
    std::string font;
    float fontSize = 0; // pixels on a canvas, world units outside
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float outline = 0; // the border round each letter, as a share of the font size
    Color outlineColor{0, 0, 0, 1};
};

// The frame's pictures in drawing order: sorting layer (the fixed order of SortingLayer), then order in the
// layer, then creation (a canvas counts as created when its Canvas was, and draws its elements in
// hierarchy order). Inactive objects, disabled renderers and world items that no camera sees are left out.
// Build it after World::Step; a backend walks `items` and needs nothing else.
class DrawList {
public:
    std::vector<CameraView> cameras; // enabled cameras in depth order; clear with the first one's background
    std::vector<DrawItem> items;
    int screenWidth = 1080;
    int screenHeight = 1920;

    static DrawList Build(const World& world);
    // Rebuilds in place, keeping the storage for the next frame.
    void Rebuild(const World& world);
};

} // namespace Engine
