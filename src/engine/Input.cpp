/*
 * Turns queued device events into the input state that one frame sees, and gives static access to
 * the current world's state. Apply first clears what lasts a single frame, then takes events from
 * the queue in order until it is empty or a finger would need a second phase. Held buttons and
 * keys, the pointer position and the screen size carry over between frames. The static Input and
 * Screen functions just forward to World::Current(), so they need a current world.
 */
#include "engine/Input.h"

#include "engine/World.h"

#include <algorithm>

namespace Engine {

// The pointer is into touches_, so it must not be kept across an insertion or removal there.
Touch* InputState::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger)
            return &t;
    return nullptr;
}

void InputState::Apply() {
    down_.fill(false);
    up_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    wheel_ = 0;
    resized_ = false;
    // An ended touch stays readable for the whole frame in which it ended and is dropped here, at
    // the start of the next one.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // A finger with no event this frame keeps these values: Stationary, with no movement.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    std::vector<int> changedFingers;
    while (!queue_.empty()) {
        const InputEvent e = queue_.front();
        const bool touch = e.type == InputEvent::Type::TouchBegan || e.type == InputEvent::Type::TouchMoved ||
                           e.type == InputEvent::Type::TouchEnded;
        if (touch) {
            // A finger shows one phase per frame: Began, Moved or Ended. Two moves merge into one.
            const bool seen =
                std::find(changedFingers.begin(), changedFingers.end(), e.fingerId) != changedFingers.end();
            Touch* t = FindTouch(e.fingerId);
            const bool mergeMove =
                seen && t && t->phase == TouchPhase::Moved && e.type == InputEvent::Type::TouchMoved;
            // Stops the whole frame's input, not just this finger's: later mouse and key events
            // wait too, which keeps the queue's order. Began, Moved and Ended queued together for
            // one finger therefore show up over three frames.
            if (seen && !mergeMove)
                break;
            if (!seen)
                changedFingers.push_back(e.fingerId);
        }
        // Popped only after the check above, so a postponed event is still at the front for the
        // next Apply.
        queue_.pop_front();
        switch (e.type) {
        case InputEvent::Type::MouseDown:
            // An unknown button is ignored, but the pointer still moves to the event's position.
            if (Valid(e.button)) {
                down_[e.button] = true;
                held_[e.button] = true;
            }
            mouse_ = e.position;
            break;
        case InputEvent::Type::MouseUp:
            if (Valid(e.button)) {
                // down_ is left alone, so a press and release in one frame give down and up both
                // true and held false.
                up_[e.button] = true;
                held_[e.button] = false;
            }
            mouse_ = e.position;
            break;
        case InputEvent::Type::MouseMove:
            mouse_ = e.position;
            break;
        case InputEvent::Type::MouseWheel:
            // Several wheel events in one frame add up.
            wheel_ += e.wheel;
            break;
        case InputEvent::Type::TouchBegan:
            // A finger that is already known restarts in place, so an id never appears twice in
            // the list.
            if (Touch* t = FindTouch(e.fingerId)) {
                t->phase = TouchPhase::Began;
                t->position = e.position;
            } else {
                touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            }
            break;
        case InputEvent::Type::TouchMoved:
            if (Touch* t = FindTouch(e.fingerId)) {
                // Measured from the last position, so merged moves add up: from x 10 to 14 and
                // then 20 gives 4 + 6 = 10. A move for an unknown finger is dropped.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began)
                    t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::TouchEnded:
            if (Touch* t = FindTouch(e.fingerId)) {
                // The distance between the last move and the release still counts in the final
                // delta.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            }
            break;
        case InputEvent::Type::KeyDown:
            keyDown_[Index(e.key)] = true;
            keyHeld_[Index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            keyUp_[Index(e.key)] = true;
            keyHeld_[Index(e.key)] = false;
            break;
        case InputEvent::Type::Resize:
            // Sizes that are not positive are ignored, so the last usable width and height stay in
            // force.
            if (e.width > 0 && e.height > 0) {
                width_ = e.width;
                height_ = e.height;
                resized_ = true;
            }
            break;
        }
    }
}

bool Input::GetMouseButtonDown(int b) {
    return World::Current().input().GetMouseButtonDown(b);
}
bool Input::GetMouseButton(int b) {
    return World::Current().input().GetMouseButton(b);
}
bool Input::GetMouseButtonUp(int b) {
    return World::Current().input().GetMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    return World::Current().input().mousePosition();
}
float Input::mouseScrollDelta() {
    return World::Current().input().mouseScrollDelta();
}
int Input::touchCount() {
    return World::Current().input().touchCount();
}
// Returns a copy, which stays unchanged when the next Apply edits the list. An index outside 0 to
// touchCount() - 1 throws, because the lookup uses at().
Touch Input::GetTouch(int i) {
    return World::Current().input().GetTouch(i);
}
bool Input::GetKeyDown(KeyCode k) {
    return World::Current().input().GetKeyDown(k);
}
bool Input::GetKey(KeyCode k) {
    return World::Current().input().GetKey(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return World::Current().input().GetKeyUp(k);
}
int Screen::width() {
    return World::Current().input().screenWidth();
}
int Screen::height() {
    return World::Current().input().screenHeight();
}

} // namespace Engine
