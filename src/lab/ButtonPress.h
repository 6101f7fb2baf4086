#pragma once

#include "engine/Math.h"
#include "lab/Finger.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Zelk::Lab {

// The interface's buttons as a player finds them on the screen, and a fingertip's tap on one: tests and
// `zelk-lab run --press` press buttons the way a hand does, through touch input at the button's place.
class ButtonPress {
public:
    struct Target {
        std::string path;       // object names from the root: "UIAssistant/Canvas/YouWin/Next"
        Engine::Vector2 screen; // the button's centre in screen pixels
        bool onMap = false;     // a level button of the map, which hears the tap once the finger has left
    };

    // The buttons a tap could press now: active and interactable, and the topmost thing under their own
    // centre (a button under a pop-up's shade is not), in creation order; then the open level buttons of
    // the map that are on the screen with no interface over them ("Map/Meadow/Buttons/Slot2/Level2").
    static std::vector<Target> Pressable(const Engine::World& world);
    // The pressable button whose path ends with `name` ("Play", "LevelSelectedPopup/Play"). Nothing, with
    // `error` saying which buttons there are, when none or several match.
    static std::optional<Target> Find(const Engine::World& world, const std::string& name,
                                      std::string& error);
    static std::string PathOf(const Engine::GameObject& object);
    // When `name` is a level button of the map ("Level60", "Slot20/Level60") that no tap can reach now (its
    // piece of the map not made yet, off the screen or under a bar), the drag a finger makes to bring it
    // towards the middle of the screen: at most a third of the screen at a time, held still before it lifts
    // so the map does not fly on. Nothing when the map is not shown, the name is no level button, or the
    // button is already in reach.
    static Finger::Frames ScrollTowards(const Engine::World& world, const std::string& name);
    // A finger down on the point, lifted in the next frame.
    static Finger::Frames Tap(Engine::Vector2 screen);
    // The same on a target, with a frame more for the map, which takes a tap when no finger is left.
    static Finger::Frames Tap(const Target& target);
};

} // namespace Zelk::Lab
