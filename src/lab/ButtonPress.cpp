/*
 * Finds what a tap could press in the present frame and builds the touch events that press it, one
 * entry per frame. Pressable measures the controls and gives each a path and a screen point; Find
 * picks one of them by the end of its path, and ScrollTowards uses the same list to see whether a
 * map button still needs a drag. Nothing here steps the world or pushes input. The caller plays
 * the returned frames in order and then asks again, because a point holds only for the layout it
 * was measured in.
 */
#include "lab/ButtonPress.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Dropdown.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "progression/LevelButton.h"
#include "progression/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Zelk::Lab {

std::string ButtonPress::PathOf(const Engine::GameObject& object) {
    std::string path = object.name;
    // Each parent goes in front of what is there: Next under YouWin under Canvas becomes
    // "Canvas/YouWin/Next". Siblings with the same name share a path.
    for (const Engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

std::vector<ButtonPress::Target> ButtonPress::Pressable(const Engine::World& world) {
    std::vector<Target> out;
    // What a finger at the control's centre would press: the nearest control at or above the topmost
    // graphic there.
    const auto reachable = [&world](const Engine::Selectable& control, Engine::Vector2 at) {
        const Engine::Graphic* top = Engine::EventSystem::RaycastAt(world, at);
        const Engine::Selectable* pressed = nullptr;
        // The climb stops at the first Selectable, so a label drawn on a button counts as that
        // button, and a control nested in another takes the press from the outer one. With no
        // graphic at the point, pressed stays null and matches no control.
        for (const Engine::Transform* t = top ? &top->transform() : nullptr; t && !pressed; t = t->parent())
            pressed = t->gameObject().GetComponent<Engine::Selectable>();
        return pressed == &control;
    };
    // A finger goes for the middle of what it sees, wherever the element's pivot is (the pause button's is
    // a corner).
    const auto centre = [](const Engine::RectTransform& rect) {
        const std::array<Engine::Vector2, 4> c = rect.GetScreenCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre: (100, 40) and (300, 100) give
        // (200, 70).
        return (c[0] + c[2]) * 0.5f;
    };
    for (Engine::Button* button : world.FindObjectsOfType<Engine::Button>()) {
        const auto* rect = button->GetComponent<Engine::RectTransform>();
        if (button->IsInteractable() && rect && reachable(*button, centre(*rect)))
            out.push_back({PathOf(button->gameObject()), centre(*rect)});
    }
    // A drop-down opens with a tap; while it is open each of its rows is pressed as its path and option.
    for (Engine::Dropdown* menu : world.FindObjectsOfType<Engine::Dropdown>()) {
        const auto* rect = menu->GetComponent<Engine::RectTransform>();
        if (!menu->IsInteractable() || !rect)
            continue;
        const std::string path = PathOf(menu->gameObject());
        // An open menu is listed by its rows alone, not by its own path: option "English" of
        // "Settings/Language" becomes "Settings/Language/English".
        if (menu->isExpanded()) {
            for (int row = 0; row < static_cast<int>(menu->options.size()); ++row) {
                const std::array<Engine::Vector2, 4> c = menu->RowScreenCorners(row);
                out.push_back(
                    {path + "/" + menu->options[static_cast<std::size_t>(row)], (c[0] + c[2]) * 0.5f});
            }
        } else if (reachable(*menu, centre(*rect))) {
            out.push_back({path, centre(*rect)});
        }
    }
    const LevelMap* map = LevelMap::main;
    const Engine::Camera* camera = map && map->isActiveAndEnabled() ? map->mapCamera.get() : nullptr;
    if (!camera)
        return out;
    const Engine::InputState& in = world.input();
    for (LevelButton* button : world.FindObjectsOfType<LevelButton>()) {
        if (button->IsLocked())
            continue;
        const Engine::Vector3 p = camera->WorldToScreenPoint(button->transform().position());
        const Engine::Vector2 at{p.x, p.y};
        // Unlike the controls above, a level button needs the raycast to find nothing, since an
        // interface graphic there would take the touch. The screen's range is half-open: at a
        // width of 1080, x = 1079 is in and x = 1080 is out.
        if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(in.screenWidth()) ||
            at.y >= static_cast<float>(in.screenHeight()) || Engine::EventSystem::RaycastAt(world, at))
            continue;
        out.push_back({PathOf(button->gameObject()), at, true});
    }
    return out;
}

std::optional<ButtonPress::Target> ButtonPress::Find(const Engine::World& world, const std::string& name,
                                                     std::string& error) {
    const std::vector<Target> buttons = Pressable(world);
    std::vector<const Target*> matches;
    // The slash makes the match begin at a whole object name: "Play" finds "Popup/Play" but not
    // "Popup/AutoPlay".
    for (const Target& t : buttons)
        if (t.path == name || t.path.ends_with("/" + name))
            matches.push_back(&t);
    // A single match returns before error is written, so the caller's string keeps what it held.
    if (matches.size() == 1)
        return *matches.front();
    std::vector<std::string> paths;
    for (const Target& t : buttons)
        paths.push_back(t.path);
    error = fmt::format("{} button matches '{}'; the buttons a tap can press now: {}",
                        matches.empty() ? "no" : "more than one", name,
                        paths.empty() ? "none" : fmt::format("{}", fmt::join(paths, ", ")));
    return std::nullopt;
}

namespace {

// The level a map button's name asks for ("Level60", ".../Slot20/Level60"), or 0.
int LevelOfName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    // "Level" is five characters, which leaves one to four digits: "Level60" gives 60, while
    // "Level" and "Level12345" give 0. The cap also keeps the sum below at 9999 or less.
    if (!last.starts_with("Level") || last.size() == 5 || last.size() > 9)
        return 0;
    int level = 0;
    for (std::size_t i = 5; i < last.size(); ++i) {
        if (last[i] < '0' || last[i] > '9')
            return 0;
        level = level * 10 + (last[i] - '0');
    }
    return level;
}

} // namespace

// An empty result means either that no drag is needed or that none would help; the caller tells
// the two apart with Find.
Finger::Frames ButtonPress::ScrollTowards(const Engine::World& world, const std::string& name) {
    const int level = LevelOfName(name);
    const LevelMap* map = LevelMap::main;
    const Engine::Camera* camera = map && map->isActiveAndEnabled() ? map->mapCamera.get() : nullptr;
    if (level <= 0 || !camera)
        return {};
    for (const Target& t : Pressable(world))
        if (t.onMap && (t.path == name || t.path.ends_with("/" + name)))
            return {};
    const Engine::InputState& in = world.input();
    const float height = static_cast<float>(in.screenHeight());
    const float middle = height / 2;
    // Where the button stands now, or which way its piece lies from the buttons there are.
    float up = 0; // screen pixels the button lies above the middle of the screen
    // 0 means no button seen yet. Finding the level itself sets both ends to it, which the test
    // after the loop relies on.
    int lowest = 0, highest = 0;
    for (const LevelButton* button : world.FindObjectsOfType<LevelButton>()) {
        if (button->level == level) {
            // No drag opens a locked level.
            if (button->IsLocked())
                return {};
            up = camera->WorldToScreenPoint(button->transform().position()).y - middle;
            lowest = highest = level;
            break;
        }
        lowest = lowest == 0 ? button->level : std::min(lowest, button->level);
        highest = std::max(highest, button->level);
    }
    if (highest == 0)
        return {};
    // The button does not exist yet, so only a direction is known. With buttons 20 to 40 present,
    // level 60 counts as a full screen above and level 5 as one below; the clamp then shortens
    // either.
    if (lowest != level || highest != level)
        up = level > highest ? height : -height;
    // On a screen 1920 high, a button 900 above the middle gets a step of 640, and one 200 above
    // gets 200.
    const float step = std::clamp(up, -height / 3, height / 3);
    if (std::abs(step) < 1)
        return {};
    // Down the screen to see what lies above, up for what lies below, from a point of the map in the middle.
    using Engine::InputEvent;
    // Starting half a step off the middle centres the stroke: a step of 640 at height 1920 runs
    // from y = 1280 down to 640.
    const Engine::Vector2 from{static_cast<float>(in.screenWidth()) / 2, middle + step / 2};
    Finger::Frames frames{{InputEvent::TouchBegan(0, from)}};
    constexpr int kMoves = 8;
    Engine::Vector2 at = from;
    for (int i = 1; i <= kMoves; ++i) {
        // Each point is worked out from the start, not from the point before, so rounding does not
        // add up and the eighth move ends a full step away.
        at = from - Engine::Vector2{0, step * static_cast<float>(i) / kMoves};
        frames.push_back({InputEvent::TouchMoved(0, at)});
    }
    frames.push_back({InputEvent::TouchMoved(0, at)});
    frames.push_back({InputEvent::TouchMoved(0, at)});
    frames.push_back({InputEvent::TouchEnded(0, at)});
    // The empty entry is still a frame: the world steps once with the finger gone before the
    // caller looks for the button again.
    frames.push_back({});
    return frames;
}

Finger::Frames ButtonPress::Tap(const Target& target) {
    Finger::Frames frames = Tap(target.screen);
    if (target.onMap)
        frames.push_back({});
    return frames;
}

Finger::Frames ButtonPress::Tap(Engine::Vector2 screen) {
    using Engine::InputEvent;
    // Down and up are separate entries, so one step passes with the finger on the screen.
    return {{InputEvent::TouchBegan(0, screen)}, {InputEvent::TouchEnded(0, screen)}};
}

} // namespace Zelk::Lab
