#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;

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
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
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

private:
    // Service<T> takes and gives up its class's `main` here, around Awake and OnDestroy.
    virtual void EnlistService() {}
    virtual void DelistService() {}

    friend class GameObject;
    friend class World;
    friend class detail::Task;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = true;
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

} // namespace Engine

// GameObject needs Component complete; the component templates are defined at its end.
#include "engine/GameObject.h"
