/*
 * Finds the canvas of a graphic by walking up from its own object; the outermost canvas wins, and
 * null means there is none.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace Engine {

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>())
            found = c;
    return found;
}

} // namespace Engine
