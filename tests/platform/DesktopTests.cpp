// The desktop game's plumbing: SDL's events into the engine's input queue, and where the player's store
// lives.
#include "engine/Input.h"
#include "platform/sdl/DesktopGame.h"
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Zelk::Sdl;
using Engine::KeyCode;
using Engine::TouchPhase;

namespace {

// Coordinates are window points from the top left, as SDL reports them. A `which` of 0 stands for
// a real mouse; SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse, a finger's position is a share of the window, from 0 to 1.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A `repeat` other than 0 marks a press the system sends while the key is held down.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Sets an environment variable for one test and puts it back afterwards.
class Env {
public:
    // Keeps the pointer to the name, which must outlive the object, but copies the old value,
    // since setenv may overwrite what getenv returned. A null value removes the variable.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset is removed again, not left as an empty string, which is a
    // different state.
    ~Env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(DesktopInput, PointerEventsArriveInDrawablePixelsFromTheBottomLeft) {
    InputTranslator t;
    t.SetWindow(540, 960, 1080, 1920); // a screen of double density
    Engine::InputState input;
    EXPECT_TRUE(t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), input));
    EXPECT_FALSE(t.Translate(Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID), input))
        << "mouse events made up from touches are dropped";
    input.Apply();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0)) << "the made-up release did not arrive";
    // The point (10, 20) doubles to (20, 40), and counted from the bottom 40 becomes 1880.
    EXPECT_EQ(input.mousePosition(), Engine::Vector2(20, 1920 - 40));

    t.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), input);
    t.Translate(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.9f), input);
    input.Apply();
    ASSERT_EQ(input.touchCount(), 2);
    // SDL's ids 77 and 99 become 0 and 1, the small numbers the engine counts fingers by.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // Half of 1080 is 540; a quarter down from the top of 1920 is 1440 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, Engine::Vector2(540, 1440));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    t.Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), input);
    // The first call takes in the lifted finger, the second passes the frame in which it ended, so
    // its id is free before the next finger lands.
    input.Apply();
    input.Apply();
    t.Translate(Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f), input);
    input.Apply();
    ASSERT_EQ(input.touchCount(), 2);
    // Touches stand in order of arrival, not of id: finger 99 still comes first.
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

TEST(DesktopInput, AReleaseThatEndsADragInTheSameFrameComesOneFrameLater) {
    InputTranslator t;
    t.SetWindow(100, 100, 100, 100);
    Engine::InputState input;
    // Called at the start of each frame, before its events; this is where a held-back release is
    // handed on.
    t.NextFrame(input);
    t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 50), input);
    input.Apply();
    t.NextFrame(input);
    // Motion has its own part of SDL's event union, so the button helper above cannot build it.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 60;
    move.motion.y = 50;
    t.Translate(move, input);
    t.Translate(Mouse(SDL_MOUSEBUTTONUP, 60, 50), input);
    input.Apply();
    EXPECT_TRUE(input.GetMouseButton(0)) << "the frame sees the button held at the end of the drag";
    EXPECT_EQ(input.mousePosition(), Engine::Vector2(60, 50));
    // No new event comes in this frame; the release seen below is the one kept from the frame
    // before.
    t.NextFrame(input);
    input.Apply();
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // A click without a drag is seen at once, press and release in one frame.
    t.NextFrame(input);
    t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20), input);
    t.Translate(Mouse(SDL_MOUSEBUTTONUP, 20, 20), input);
    input.Apply();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(DesktopInput, EscapeIsTheBackKeyAndRepeatsAreDropped) {
    InputTranslator t;
    Engine::InputState input;
    t.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    input.Apply();
    // One press sets two codes, and the release below has to clear both.
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Back));
    EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), input));
    EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, SDLK_q), input)) << "keys the game has no name for";
    t.Translate(Key(SDL_KEYUP, SDLK_ESCAPE), input);
    input.Apply();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Back));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
}

TEST(DesktopStore, ThePlayersStoreFollowsTheXdgDataDirectory) {
    {
        // The inner block ends this setting before the next one begins.
        const Env xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        EXPECT_EQ(DesktopGame::DefaultStorePath(), std::filesystem::path("/tmp/xdg-data/zelk/store.db"));
    }
    // Declared outside the loop, so the home folder stays fixed while the other variable changes.
    const Env home("HOME", "/home/player");
    // An empty or relative value counts as not set, as the XDG rules ask, and the path falls back
    // to the home folder.
    for (const char* ignored : {"", "relative/dir"}) {
        const Env xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DesktopGame::DefaultStorePath(),
                  std::filesystem::path("/home/player/.local/share/zelk/store.db"))
            << "XDG_DATA_HOME='" << ignored << "' is not a place";
    }
}
