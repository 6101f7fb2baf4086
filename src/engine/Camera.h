#pragma once

#include "engine/Component.h"
#include "engine/LayerMask.h"
#include "engine/Math.h"

namespace Engine {

// An orthographic view onto the world plane. It looks down the viewing axis from its transform's position
// (and turns with its rotation); the visible height is 2 × orthographicSize world units and the width
// follows the screen's aspect. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    float orthographicSize = 5; // half the visible height, world units
    Color backgroundColor{0, 0, 0, 1};
    // Cameras draw in depth order (lower first); an object is drawn by the first camera that sees its layer.
    float depth = 0;
    int cullingMask = LayerMask::kEverything;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static Camera* FindMain(const World& world);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World units per screen pixel at the current screen size.
    float unitsPerPixel() const;

    // screen.z is the distance in front of the camera; the result's z is the camera's z plus it.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The result's z is the point's distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    bool Sees(int objectLayer) const { return LayerMask::Contains(cullingMask, objectLayer); }
};

} // namespace Engine
