/*
 * Keeps an object's effective active state in step with its own switch and its parent's state.
 * SetActive changes the switch, OnHierarchyActiveChanged works out the effective state, and
 * PropagateActive carries a real change to the components and then down the child tree.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool wantsUpdate,
                                       bool awakeNow) {
    Component* c = component.get();
    // Owner and flags are filled in before the world registers or awakens the component.
    c->owner_ = this;
    c->wantsUpdate_ = wantsUpdate;
    c->live_ = !c->IsDestroyed() && activeInHierarchy_;
    components_.push_back(std::move(component));
    world_.RegisterComponent(c);
    if (awakeNow)
        world_.AwakeComponent(c);
    return c;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_)
        return;
    const bool was = activeInHierarchy_;
    activeSelf_ = value;
    OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Switching on a child of an inactive parent gives false before and after, so no component
    // hears of it.
    if (now != wasActive)
        PropagateActive(now);
}

void GameObject::PropagateActive(bool active) {
    activeInHierarchy_ = active;
    // A separate first pass, so sibling live_ flags are already updated when the callbacks below
    // run.
    for (const auto& owned : components_) {
        owned->live_ = active && !owned->IsDestroyed();
        if (owned->live_)
            world_.UpdateMayRun(*owned);
    }
    for (const auto& owned : components_) {
        Component* c = owned.get();
        if (c->IsDestroyed() || !c->awoken_)
            continue;
        if (active) {
            if (c->enabled_)
                c->OnEnable();
            world_.QueueStart(c);
        } else {
            if (c->enabled_)
                c->OnDisable();
            // A component on an inactive object is stopped: its routines end.
            c->StopAllCoroutines();
        }
    }
    for (Transform* child : transform_.children()) {
        GameObject& o = child->gameObject();
        // A child switched off itself stays inactive either way, so its whole subtree is skipped.
        if (o.activeSelf_ && o.activeInHierarchy_ != active)
            o.PropagateActive(active);
    }
}

} // namespace Engine
