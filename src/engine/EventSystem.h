#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace Engine {

class Dropdown;
class GameObject;
class Graphic;
class Selectable;
class World;

// Hands the pointer to the interface once per frame. The world owns one (World::eventSystem()) and runs it
// after the frame's input is applied and pending Starts have run, before any Update, so every Update of
// the frame sees the same answer to IsPointerOverGameObject and clicks have already been delivered.
//
// The pointer is the first touch while a finger is down, otherwise the mouse (primary button). A press
// goes to the topmost raycast-target graphic under the pointer, in draw order across all canvases, and from
// there to the nearest Selectable at or above it; a graphic that belongs to no control still takes the
// press, so nothing behind it is pressed. A release over the same control clicks it.
class EventSystem {
public:
    // The current world's event system.
    static EventSystem* current();
    // True when the pointer is over an active raycast-target interface graphic this frame.
    static bool IsPointerOverGameObject();

    bool pointerOverGameObject() const;
    // The graphic under the pointer this frame, or null.
    Graphic* hovered() const;
    Vector2 pointerPosition() const { return pointer_; }
    // The topmost raycast-target graphic at a screen point, now.
    static Graphic* RaycastAt(const World& world, Vector2 screen);

    // Once per frame, from World::Step.
    void Process(World& world);

private:
    static Selectable* SelectableOf(Graphic* graphic);
    // Finds what lies under the pointer, once per frame: at the start of a frame with a press or a release,
    // else at the frame's first question.
    void Look() const;

    const World* world_ = nullptr;
    mutable bool looked_ = false;
    mutable Ref<Graphic> hovered_;
    Ref<Selectable> pressed_;
    Ref<Dropdown> rowDropdown_; // the open list a press began on, and its row
    int pressedRow_ = -1;
    Vector2 pointer_;
    mutable bool over_ = false;
};

} // namespace Engine
