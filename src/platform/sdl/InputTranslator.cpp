/*
 * Turns SDL events into engine input events and pushes them to the InputState passed in. Each
 * frame starts with NextFrame, which delivers the mouse events held back earlier, and then
 * Translate takes the new ones. Mouse events go through Queue, which may hold them for a frame,
 * while touches and keys are pushed directly. SetWindow has to run before positions mean anything
 * and again when the window changes size, since the scales and the vertical flip come from it.
 */
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>

namespace Zelk::Sdl {

using Engine::InputEvent;
using Engine::KeyCode;

namespace {

// KeyCode::None marks a key the game does not use, and Translate drops it.
KeyCode KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    default:
        return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, here right is 1 and middle is 2. Other
// buttons give -1 and are ignored.
int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// Sizes of 0 or less fall back to 1, which avoids a division by zero. A window 540 wide with 1080
// drawable pixels gives a scale of 2.
void InputTranslator::SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    scaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth) : 1;
    scaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight) : 1;
}

// The flip happens after scaling, in drawable pixels: with a pixel height of 1920 and a scale of
// 2, y = 100 becomes 1920 - 200 = 1720.
Engine::Vector2 InputTranslator::ToScreen(float x, float y) const {
    return {x * scaleX_, static_cast<float>(pixelHeight_) - y * scaleY_};
}

// With fingers 0 and 1 down, lifting 0 frees that id, so the next finger gets 0 while the other
// keeps 1.
int InputTranslator::FingerId(std::int64_t sdlFinger) {
    if (const auto found = fingers_.find(sdlFinger); found != fingers_.end())
        return found->second;
    // The lowest id no finger on the screen has, as phones number their touches.
    auto taken = [this](int id) {
        for (const auto& [key, used] : fingers_)
            if (used == id)
                return true;
        return false;
    };
    int id = 0;
    while (taken(id))
        ++id;
    fingers_[sdlFinger] = id;
    return id;
}

// Runs before the new events so that held-back ones keep their place ahead of them. held_ is not
// reset, because a button can stay down over many frames.
void InputTranslator::NextFrame(Engine::InputState& input) {
    for (const InputEvent& e : deferred_)
        input.Push(e);
    deferred_.clear();
    deferring_ = false;
    dragged_ = false;
}

// Once a release is held back, later mouse events of the frame wait behind it; otherwise a new
// press could overtake the release.
void InputTranslator::Queue(const InputEvent& e, Engine::InputState& input) {
    if (deferring_)
        deferred_.push_back(e);
    else
        input.Push(e);
}

bool InputTranslator::Translate(const SDL_Event& e, Engine::InputState& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return false;
        const int button = ButtonOf(e.button.button);
        if (button < 0)
            return false;
        const Engine::Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Set before Queue so that this release is itself held back. Press, move and release in
        // one frame thus deliver the press and move now and the release at the next NextFrame.
        if (e.type == SDL_MOUSEBUTTONUP && dragged_)
            deferring_ = true;
        Queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button)
                                            : InputEvent::MouseUp(p, button),
              input);
        held_ = e.type == SDL_MOUSEBUTTONDOWN;
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        Queue(InputEvent::MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))),
              input);
        // A press from an earlier frame counts too, as held_ outlives the frame.
        dragged_ = dragged_ || held_;
        return true;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            return false;
        Queue(InputEvent::MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                                 : e.wheel.preciseY),
              input);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are shares of the window.
        const Engine::Vector2 p{e.tfinger.x * static_cast<float>(pixelWidth_),
                                (1 - e.tfinger.y) * static_cast<float>(pixelHeight_)};
        const int id = FingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            input.Push(InputEvent::TouchBegan(id, p));
        else if (e.type == SDL_FINGERMOTION)
            input.Push(InputEvent::TouchMoved(id, p));
        else {
            // The id is released only after the end event has been built with it.
            input.Push(InputEvent::TouchEnded(id, p));
            fingers_.erase(e.tfinger.fingerId);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a key held down gives a single KeyDown.
        if (e.key.repeat != 0)
            return false;
        const KeyCode key = KeyOf(e.key.keysym.sym);
        if (key == KeyCode::None)
            return false;
        const bool down = e.type == SDL_KEYDOWN;
        input.Push(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        // Escape is the phone's back key, which the game may ask for by either name.
        if (key == KeyCode::Escape)
            input.Push(down ? InputEvent::KeyDown(KeyCode::Back) : InputEvent::KeyUp(KeyCode::Back));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Zelk::Sdl
