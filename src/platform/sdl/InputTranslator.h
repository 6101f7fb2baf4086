#pragma once

#include "engine/Input.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace Zelk::Sdl {

// SDL's events as the engine's input queue wants them: positions in drawable pixels with the origin at
// the bottom left, fingers as small ids, the window size as the screen size. Mouse events that SDL makes
// up from touches are dropped (the touches themselves come through).
class InputTranslator {
public:
    // The window's size in its own coordinates and in drawable pixels (they differ on high-density
    // screens).
    void SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Queues what the event means for the game; true when it meant anything.
    bool Translate(const SDL_Event& event, Engine::InputState& input);
    // Call before the events of each frame. A mouse button released in the same frame as the pointer
    // dragged it somewhere is let go one frame later, so the game sees the button held where the drag
    // ended: a quick flick would otherwise end before any frame saw how far it went.
    void NextFrame(Engine::InputState& input);

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Window coordinates to the engine's screen pixels.
    Engine::Vector2 ToScreen(float x, float y) const;
    // Window coordinates to drawable pixels, origin still at the top left.
    Engine::Vector2 ToPixels(float x, float y) const { return {x * scaleX_, y * scaleY_}; }

private:
    int FingerId(std::int64_t sdlFinger);
    void Queue(const Engine::InputEvent& e, Engine::InputState& input);

    float scaleX_ = 1;
    float scaleY_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    std::map<std::int64_t, int> fingers_;
    bool held_ = false;    // a mouse button is down
    bool dragged_ = false; // the pointer moved with a button down in this frame
    bool deferring_ = false;
    std::vector<Engine::InputEvent> deferred_;
};

} // namespace Zelk::Sdl
