#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Service.h"

namespace Engine {
class RectTransform;
}

namespace Zelk {

// The rectangle of the in-level interface that the board has to fit into. The camera reads the shared
// values, all in canvas units, so the layout may change without the camera knowing how.
class FieldArea : public Engine::Service<FieldArea> {
public:
    // The rectangle's offset from its anchor (the canvas centre), its size and its parent's size.
    static thread_local Engine::Vector2 position;
    static thread_local Engine::Vector2 size;
    static thread_local Engine::Vector2 screen_size;

    Engine::Ref<Engine::RectTransform> rect;

    // `main`, or the first field area present in the scene when none is registered.
    static FieldArea* Find();

    void UpdateParameters();

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
