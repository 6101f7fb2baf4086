#pragma once

#include "engine/Math.h"

#include <array>
#include <deque>
#include <vector>

namespace Engine {

enum class KeyCode { None, Escape, Back, F1, F11, Space, Return, Backspace, Left, Right, Up, Down };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels, origin at the bottom left
    Vector2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One thing that happened at the device. Backends and tests queue them; World::Step applies them.
// Positions are screen pixels with the origin at the bottom left and y upwards.
struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        KeyDown,
        KeyUp,
        Resize
    };
    Type type = Type::MouseMove;
    Vector2 position;
    int button = 0;
    float wheel = 0;
    int fingerId = 0;
    KeyCode key = KeyCode::None;
    int width = 0;
    int height = 0;

    static InputEvent MouseDown(Vector2 p, int button = 0) { return {Type::MouseDown, p, button}; }
    static InputEvent MouseUp(Vector2 p, int button = 0) { return {Type::MouseUp, p, button}; }
    static InputEvent MouseMove(Vector2 p) { return {Type::MouseMove, p}; }
    static InputEvent MouseWheel(float delta) { return {Type::MouseWheel, {}, 0, delta}; }
    static InputEvent TouchBegan(int finger, Vector2 p) { return {Type::TouchBegan, p, 0, 0, finger}; }
    static InputEvent TouchMoved(int finger, Vector2 p) { return {Type::TouchMoved, p, 0, 0, finger}; }
    static InputEvent TouchEnded(int finger, Vector2 p) { return {Type::TouchEnded, p, 0, 0, finger}; }
    static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, {}, 0, 0, 0, k}; }
    static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, {}, 0, 0, 0, k}; }
    static InputEvent Resize(int w, int h) { return {Type::Resize, {}, 0, 0, 0, KeyCode::None, w, h}; }
};

// The input of one world: a queue filled from outside, applied and latched once per frame.
class InputState {
public:
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Down) + 1;

    void Push(const InputEvent& e) { queue_.push_back(e); }
    bool HasQueued() const { return !queue_.empty(); }
    // Applies the queued events for a new frame. A press and a release within one frame are both seen;
    // a finger that changes phase twice keeps the rest of its events for the next frame.
    void Apply();

    bool GetMouseButtonDown(int b) const { return Valid(b) && down_[b]; }
    bool GetMouseButton(int b) const { return Valid(b) && held_[b]; }
    bool GetMouseButtonUp(int b) const { return Valid(b) && up_[b]; }
    Vector2 mousePosition() const { return mouse_; }
    float mouseScrollDelta() const { return wheel_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    bool GetKeyDown(KeyCode k) const { return keyDown_[Index(k)]; }
    bool GetKey(KeyCode k) const { return keyHeld_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return keyUp_[Index(k)]; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // True during the frame in which the screen size changed.
    bool screenResized() const { return resized_; }

private:
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    Touch* FindTouch(int finger);

    std::deque<InputEvent> queue_;
    std::array<bool, kButtons> down_{}, held_{}, up_{};
    std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyUp_{};
    Vector2 mouse_;
    float wheel_ = 0;
    std::vector<Touch> touches_;
    int width_ = 1080;
    int height_ = 1920;
    bool resized_ = false;
};

// The current world's input, read as the rules read it.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

class Screen {
public:
    static int width();
    static int height();
};

} // namespace Engine
