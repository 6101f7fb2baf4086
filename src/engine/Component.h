#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;
class World;

namespace detail {
// A small number per searched class, handed out on its first search: where its answers sit in a
// ComponentClass.
std::size_t NextTypeSlot();
template <class T> std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
}

struct TypeIndex;

// What a world knows of one class of component: which searched classes it is (a component is a T when a
// dynamic_cast to T succeeds), learnt on the first search for T, and the world's type lists it belongs to.
// So a search by class costs a look-up instead of a cast for every component after the first of its class.
struct ComponentClass {
    std::vector<std::int8_t> is;     // by TypeSlot: 0 not asked yet, 1 yes, -1 no
    std::vector<TypeIndex*> indexes; // see World::Members
    std::uint64_t indexesVersion = ~std::uint64_t{0};

    bool Learn(std::size_t slot, bool answer) {
        if (slot >= is.size())
            is.resize(slot + 1, 0);
        is[slot] = answer ? 1 : -1;
        return answer;
    }
};
} // namespace detail

// A piece of behaviour attached to a scene object. The hooks map the rules' "when created", "when switched
// on", "when first started", "every frame", "when switched off" and "when removed".
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    // `enabled` switches Update (and OnEnable/OnDisable) only; routines go on regardless.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabled_ && live_; }

    // A component whose Update has nothing to do until something it reads changes may sleep: the world
    // then skips it in the frame loop until WakeUpdate(). Woken during the frame's Update pass, it updates
    // in that same pass if its turn (creation order) is still to come, else from the next frame on; so a
    // sleeper that is woken by every change it reads acts in exactly the frames it would have acted awake.
    void SleepUpdate();
    void WakeUpdate() {
        if (updateAsleep_)
            WakeAsleepUpdate();
    }
    bool updateAsleep() const { return updateAsleep_; }

    template <class T> T* GetComponent() const;
    // Whether this component is a T (or derives from one): dynamic_cast<T*>(this) != nullptr.
    template <class T> bool Is() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine's first step at once; the routine then belongs to this component and ends when the
    // component is stopped (its object deactivated or destroyed). Refused (an ended handle) while stopped.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // An animation clip on this object reached one of its events: every component of the object is asked,
    // and one that knows `function` acts on it and answers true (see Animation).
    virtual bool OnAnimationEvent(const std::string& function, const std::string& parameter) {
        (void)function;
        (void)parameter;
        return false;
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The system sent the application to the background (true) or brought it back (false); see
    // World::SetApplicationPaused.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Destroy has just marked this component (or its object): from now on every Ref to it reads null,
    // although OnDisable and OnDestroy come only at the end of the frame. For telling sleepers that read
    // it through a Ref; it must neither create nor destroy anything.
    virtual void OnMarkedDestroyed() {}

private:
    // Service<T> takes and gives up its class's `main` here, around Awake and OnDestroy.
    virtual void EnlistService() {}
    virtual void DelistService() {}

    friend class GameObject;
    friend class World;
    friend class detail::Task;

    void WakeAsleepUpdate();

    GameObject* owner_ = nullptr;
    detail::ComponentClass* class_ = nullptr; // set when it joins its world
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = true;
    bool updateAsleep_ = false;
    // Found not started, switched off or stopped by the frame's pass, which then leaves it out until one
    // of those changes (World::UpdateMayRun).
    bool updateIdle_ = false;
    std::size_t updateIndex_ = 0; // where it stands in the world's list of updaters
    // Kept by the world beside the states they mirror, so the frame loop reads the component alone:
    // live_ is !IsDestroyed() && gameObject().activeInHierarchy().
    bool live_ = false;
    std::vector<detail::Task*> routines_;
};

namespace detail {
// Asked from a class derived from T, where T's protected members may be named: so a component keeps its
// Update protected like every other hook, and the world still learns whether it has one of its own.
template <class T> struct UpdateProbe : T {
    static constexpr bool value = !std::is_same_v<decltype(&UpdateProbe::Update), void (Component::*)()>;
};
} // namespace detail

// Whether T (or a base between it and Component) overrides Update: only those are called every frame.
template <class T> inline constexpr bool HasOwnUpdate = detail::UpdateProbe<T>::value;

template <class T> bool Component::Is() const {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;
    } else if constexpr (std::is_polymorphic_v<T>) {
        // A component class, or an interface some components implement beside Component: either way the
        // cast's answer depends on the component's class alone.
        if (class_) {
            const std::size_t slot = detail::TypeSlot<T>();
            if (slot < class_->is.size() && class_->is[slot] != 0)
                return class_->is[slot] > 0;
            return class_->Learn(slot, dynamic_cast<const T*>(this) != nullptr);
        }
    }
    return dynamic_cast<const T*>(this) != nullptr;
}

// The component as a T, which Is<T>() said it is.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

} // namespace Engine

// GameObject needs Component complete; the component templates are defined at its end.
#include "engine/GameObject.h"
