#include "lab/ButtonPress.h"

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

#include <fmt/format.h>

namespace Zelk::Lab {

std::string ButtonPress::PathOf(const Engine::GameObject& object) {
    std::string path = object.name;
    for (const Engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

std::vector<ButtonPress::Target> ButtonPress::Pressable(const Engine::World& world) {
    std::vector<Target> out;
    for (Engine::Button* button : world.FindObjectsOfType<Engine::Button>()) {
        if (!button->IsInteractable())
            continue;
        const auto* rect = button->GetComponent<Engine::RectTransform>();
        if (!rect)
            continue;
        const Engine::Vector2 at = rect->ScreenPosition();
        // What a finger there would press: the nearest button at or above the topmost graphic.
        const Engine::Graphic* top = Engine::EventSystem::RaycastAt(world, at);
        const Engine::Button* pressed = nullptr;
        for (const Engine::Transform* t = top ? &top->transform() : nullptr; t && !pressed; t = t->parent())
            pressed = t->gameObject().GetComponent<Engine::Button>();
        if (pressed == button)
            out.push_back({PathOf(button->gameObject()), at});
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
    error = fmt::format("{} button matches '{}'; the buttons a tap can press now: {}",
                        matches.empty() ? "no" : "more than one", name,
                        paths.empty() ? "none" : fmt::format("{}", fmt::join(paths, ", ")));
    return std::nullopt;
}

Finger::Frames ButtonPress::Tap(Engine::Vector2 screen) {
    using Engine::InputEvent;
    return {{InputEvent::TouchBegan(0, screen)}, {InputEvent::TouchEnded(0, screen)}};
}

} // namespace Zelk::Lab
