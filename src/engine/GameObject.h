/*
 * Defines the scene node that owns its components and answers searches for them by type, on itself
 * or through its subtree. Components enter through AttachComponent, which AddComponent wraps for
 * the usual case of waking at once. The searches walk the component list and the transform's
 * children, passing over destroyed components and, unless asked otherwise, inactive objects. The
 * active state they test is cached on each object and refreshed when a flag or a parent changes.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class World;

// A node of the scene: a name, tag and layer, an active flag, a transform and its components.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag;
    int layer = 0;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Adds a component; it wakes (Awake, then OnEnable when active) before this returns.
    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        // T is default-constructed before AttachComponent sets its owner, so a component's
        // constructor cannot reach its object or world; such work belongs in Awake.
        return static_cast<T*>(AttachComponent(std::make_unique<T>(), HasOwnUpdate<T>, true));
    }
    // For loaders that set authored fields before the component wakes (see World::AwakeSubtree).
    Component* AttachComponent(std::unique_ptr<Component> component, bool wantsUpdate, bool awakeNow);

    template <class T> T* GetComponent() const {
        // The first match in attach order wins. Destroyed components can still be in the list, so
        // they are skipped here.
        for (const auto& c : components_)
            if (!c->IsDestroyed() && c->Is<T>())
                return ComponentAs<T>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // This object first, then its descendants depth-first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // Returning here prunes the whole subtree, so nothing below a destroyed object is
        // searched, even with includeInactive.
        if (IsDestroyed() || (!includeInactive && !activeInHierarchy_))
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (const Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class World;

    template <class T> void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->IsDestroyed() && c->Is<T>())
                out.push_back(ComponentAs<T>(c.get()));
    }
    // The recursion appends to one shared vector, parents before children, instead of building and
    // joining a list per object.
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (IsDestroyed() || (!includeInactive && !activeInHierarchy_))
            return;
        AppendComponents(out);
        for (const Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    // Called after anything that may change activeInHierarchy (SetActive, re-parenting).
    void OnHierarchyActiveChanged(bool wasActive);
    // Expects an actual change: it stores the state and runs the callbacks without comparing
    // against the old value.
    void PropagateActive(bool active);

    World& world_;
    Transform transform_;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's own activeInHierarchy_; true at first, as for
    // an object without a parent.
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// These Component members are defined here because they need the complete GameObject type. They
// dereference owner_, so the component must be attached first.
inline Transform& Component::transform() const {
    return owner_->transform();
}
inline World& Component::world() const {
    return owner_->world();
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

} // namespace Engine
