/*
 * Finds the controls a tap would reach on the current screen and builds the touch events for
 * pressing one. Pressable gathers them in three passes, plain buttons, drop-downs and then the
 * map's level buttons; Find picks one of these by path, and Tap turns it into one event list per
 * frame. A target holds the screen point measured during the search, so it should be used before
 * the interface or the map camera moves.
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

#include <fmt/format.h>

namespace Zelk::Lab {

std::string ButtonPress::PathOf(const Engine::GameObject& object) {
    std::string path = object.name;
    // Climbs to the root, putting each parent's name in front. Names need not be unique, so
    // siblings with equal names get equal paths.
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
        // The topmost graphic is often a label or icon inside the control, so the walk goes up to
        // the first object with a Selectable. A control nested in another therefore wins over the
        // outer one, and a point with no graphic presses nothing.
        for (const Engine::Transform* t = top ? &top->transform() : nullptr; t && !pressed; t = t->parent())
            pressed = t->gameObject().GetComponent<Engine::Selectable>();
        return pressed == &control;
    };
    for (Engine::Button* button : world.FindObjectsOfType<Engine::Button>()) {
        const auto* rect = button->GetComponent<Engine::RectTransform>();
        if (button->IsInteractable() && rect && reachable(*button, rect->ScreenPosition()))
            out.push_back({PathOf(button->gameObject()), rect->ScreenPosition()});
    }
    // A drop-down opens with a tap; while it is open each of its rows is pressed as its path and option.
    for (Engine::Dropdown* menu : world.FindObjectsOfType<Engine::Dropdown>()) {
        const auto* rect = menu->GetComponent<Engine::RectTransform>();
        if (!menu->IsInteractable() || !rect)
            continue;
        const std::string path = PathOf(menu->gameObject());
        // An open menu offers its rows and not itself, and the rows skip the reachability test; a
        // closed one offers only its head, if that is reachable.
        if (menu->isExpanded()) {
            for (int row = 0; row < static_cast<int>(menu->options.size()); ++row) {
                // The midpoint of two opposite corners is the row's centre: (10, 20) and (110, 60)
                // give (60, 40).
                const std::array<Engine::Vector2, 4> c = menu->RowScreenCorners(row);
                out.push_back(
                    {path + "/" + menu->options[static_cast<std::size_t>(row)], (c[0] + c[2]) * 0.5f});
            }
        } else if (reachable(*menu, rect->ScreenPosition())) {
            out.push_back({path, rect->ScreenPosition()});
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
        // The far edges are exclusive: on a screen 800 pixels wide, x = 799 is on it and x = 800
        // is not. Unlike the buttons above, a level button needs no graphic at its point, and one
        // found there means interface covers it.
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
    for (const Target& t : buttons)
        if (t.path == name || t.path.ends_with("/" + name))
            matches.push_back(&t);
    if (matches.size() == 1)
        return *matches.front();
    std::vector<std::string> paths;
    for (const Target& t : buttons)
        paths.push_back(t.path);
    // Written only on failure; a successful search leaves the caller's `error` as it was.
    error = fmt::format("{} button matches '{}'; the buttons a tap can press now: {}",
                        matches.empty() ? "no" : "more than one", name,
                        paths.empty() ? "none" : fmt::format("{}", fmt::join(paths, ", ")));
    return std::nullopt;
}

Finger::Frames ButtonPress::Tap(const Target& target) {
    Finger::Frames frames = Tap(target.screen);
    if (target.onMap)
        frames.push_back({});
    return frames;
}

Finger::Frames ButtonPress::Tap(Engine::Vector2 screen) {
    using Engine::InputEvent;
    return {{InputEvent::TouchBegan(0, screen)}, {InputEvent::TouchEnded(0, screen)}};
}

} // namespace Zelk::Lab
