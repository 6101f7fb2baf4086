#pragma once

#include "engine/Component.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine {

class FieldReader;

// One component class as content names it: how to make one and how to read its authored fields.
struct ComponentType {
    std::string name;
    std::type_index type;
    bool wantsUpdate = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, FieldReader&)> read; // empty for classes without authored fields

    // Exactly this class (not a subclass registered under another name).
    bool Is(const Component& c) const { return std::type_index(typeid(c)) == type; }
};

// Every component class that content may name, by name. Filled once at start by the registration
// function of each source folder (Engine::RegisterEngineComponents and the game's own), never by static
// self-registration: a static library would drop the registrars nobody references. Read by every world
// and every loader afterwards.
//
//     registry.Add<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, FieldReader& f) {
//         f.ReadSprite("sprite", c.sprite);
//         f.Read("color", c.color);
//     });
//
// A reader only assigns fields, and reads every field it knows each time it runs: the loader runs it once
// on a scratch instance to check a template, which is also how unknown field names are found.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T, class Reader> void Add(std::string name, Reader reader) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_invocable_v<Reader&, T&, FieldReader&>,
                      "a field reader takes (T& component, FieldReader& fields)");
        Insert(Make<T>(std::move(name),
                       [reader](Component& c, FieldReader& f) mutable { reader(static_cast<T&>(c), f); }));
    }
    // A class without authored fields.
    template <class T> void Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        Insert(Make<T>(std::move(name), {}));
    }

    // Null when no class has that name.
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered type of a live component, or null.
    const ComponentType* TypeOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    template <class T>
    static ComponentType Make(std::string name, std::function<void(Component&, FieldReader&)> read) {
        // The same test as GameObject::AddComponent, so a loaded component updates exactly as an added one.
        return ComponentType{std::move(name), std::type_index(typeid(T)), HasOwnUpdate<T>,
                             [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                             std::move(read)};
    }
    void Insert(ComponentType type);

    mutable std::mutex mutex_;
    std::deque<ComponentType> types_; // a deque keeps the entries where they are, so pointers stay valid
};

} // namespace Engine
