#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Image;
}

namespace Zelk {

// The picture behind the board. It is stretched past two opposite edges of the screen, along the axis in
// which the picture is relatively wider, just far enough that it covers the screen at any aspect.
class FieldBackground : public Engine::Component {
public:
    // The picture of the current map location (set by the level map); empty keeps the authored one.
    static thread_local std::string background;
    // A little more than covering needs, canvas units, so no rounding shows an edge.
    static constexpr float kMargin = 8;

    Engine::Ref<Engine::Image> image;

    // Pixel width / height of the pictures shown here. Sprites carry no pixel size in the content, so the
    // template says it; every map location's picture is drawn at the same proportions.
    float aspect = 16.0f / 9.0f;

    void LoadBackground();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int resizeListener_ = 0;
};

} // namespace Zelk
