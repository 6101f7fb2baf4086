#pragma once

#include "engine/GameObject.h"

namespace Zelk {

// What the display masks show or hide: the direct children of their object, which stays on itself so it
// keeps hearing when to decide again.
inline void SetChildrenActive(const Engine::GameObject& object, bool visible) {
    for (Engine::Transform* child : object.transform().children())
        child->gameObject().SetActive(visible);
}

} // namespace Zelk
