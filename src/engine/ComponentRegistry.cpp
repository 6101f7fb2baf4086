/*
 * Keeps the registered component classes in one list behind a mutex and finds them by name, by
 * class or from a live component. Insert refuses a repeated name or class, so at most one entry
 * can match a search. The pointers returned outlive the lock because entries are only ever
 * appended to the deque, which does not move them.
 */
#include "engine/ComponentRegistry.h"

#include <fmt/format.h>

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Insert(ComponentType type) {
    std::lock_guard lock(mutex_);
    for (const ComponentType& t : types_) {
        if (t.name == type.name)
            throw std::logic_error(fmt::format("component type '{}' is registered twice", type.name));
        if (t.type == type.type)
            throw std::logic_error(
                fmt::format("one class is registered as both '{}' and '{}'", t.name, type.name));
    }
    types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const ComponentType& t : types_)
        if (t.name == name)
            return &t;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    std::lock_guard lock(mutex_);
    for (const ComponentType& t : types_)
        if (t.type == type)
            return &t;
    return nullptr;
}

// The match is on the exact class, so an unregistered subclass of a registered class gives null.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    std::lock_guard lock(mutex_);
    for (const ComponentType& t : types_)
        if (t.Is(component))
            return &t;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const ComponentType& t : types_)
        names.push_back(t.name);
    return names;
}

} // namespace Engine
