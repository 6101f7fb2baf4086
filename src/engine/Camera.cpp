/*
 * Picks the main camera and converts between screen pixels and world units. Both conversions share
 * the scale from unitsPerPixel and turn about the camera's position in opposite directions, so
 * they undo each other while the screen has a height. Screen sizes are read from the world's input
 * on each call and nothing is cached.
 */
#include "engine/Camera.h"

#include "engine/World.h"

namespace Engine {

Camera* Camera::FindMain(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->enabled())
            continue;
        if (c->gameObject().tag == "MainCamera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Camera* Camera::main() {
    const World* world = World::CurrentOrNull();
    return world ? FindMain(*world) : nullptr;
}

int Camera::pixelWidth() const {
    return world().input().screenWidth();
}

int Camera::pixelHeight() const {
    return world().input().screenHeight();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// With orthographicSize 5 and a height of 1000 pixels, one pixel covers 10 / 1000 = 0.01 units. A
// height of zero gives 0, which WorldToScreenPoint tests before inverting.
float Camera::unitsPerPixel() const {
    const int h = pixelHeight();
    return h > 0 ? 2 * orthographicSize / static_cast<float>(h) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float k = unitsPerPixel();
    const Vector3 offset{(screen.x - pixelWidth() * 0.5f) * k, (screen.y - pixelHeight() * 0.5f) * k, 0};
    const Vector3 eye = transform().position();
    const Vector3 p = RotateZ(offset, transform().rotation()) + eye;
    return {p.x, p.y, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const Vector3 offset = RotateZ(world - eye, -transform().rotation());
    const float k = unitsPerPixel();
    const float perUnit = k > 0 ? 1 / k : 0;
    return {offset.x * perUnit + pixelWidth() * 0.5f, offset.y * perUnit + pixelHeight() * 0.5f,
            world.z - eye.z};
}

} // namespace Engine
