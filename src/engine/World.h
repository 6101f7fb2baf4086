#pragma once

#include "engine/Application.h"
#include "engine/AudioLog.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/DebugPanel.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/SystemLanguage.h"
#include "engine/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

class AudioBackend;
class Content;

namespace detail {
// The components of one searched class, in creation order (see World::Members).
struct TypeIndex {
    bool (*matches)(const Component*) = nullptr;
    std::vector<Component*> members;
};
} // namespace detail

struct WorldOptions {
    std::uint64_t seed = 1;
    double fixedDeltaTime = 1.0 / 60.0; // the frame time of Step() without an argument
};

// One running game: the scene, the scheduler, time, random numbers, input and the services.
// A thread runs one live world at a time; class-wide game state is thread_local and reset per world.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world of this thread. Throws when there is none.
    static World& Current();
    static World* CurrentOrNull();

    // Called whenever a world is created or torn down on a thread, to reset class-wide state (service
    // pointers, cell tables). Register once at start-up, before any world exists.
    static void AddResetHook(std::function<void()> hook);

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Wakes every component of the subtree that was attached without waking (prefab loading).
    void AwakeSubtree(GameObject* root);

    void Destroy(Object* object);
    void Destroy(GameObject* object, float delay);

    // One frame: time advances; input is applied; pending Starts run; every enabled Update runs; due
    // routines resume; destroyed objects are freed.
    void Step(double dt);
    void Step() { Step(options_.fixedDeltaTime); }

    // The backend calls this when the system sends the application to the background or brings it back
    // (window minimised and restored, phone app switched away and back). Every live component on an
    // active object hears OnApplicationPause, in creation order; a call that changes nothing is ignored.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // A routine that belongs to the world rather than a component (tools and tests).
    RoutineHandle StartCoroutine(Routine routine) { return StartRoutine(nullptr, std::move(routine)); }
    void StopCoroutine(const RoutineHandle& handle);
    // Ends the UntilWoken wait of a started routine (see UntilWoken); nothing when it waits for anything
    // else.
    void WakeRoutine(const RoutineHandle& handle);

    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : Members<T>())
            if (includeInactive ? !c->IsDestroyed() : c->live_)
                out.push_back(ComponentAs<T>(c));
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : Members<T>())
            if (includeInactive ? !c->IsDestroyed() : c->live_)
                return ComponentAs<T>(c);
        return nullptr;
    }
    // Root objects (no parent) in creation order, destroyed ones skipped.
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;

    const WorldOptions& options() const { return options_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // The wall clock: a set moment advancing with unscaled time, until the game asks for the system's.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Pcg32& random() { return random_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    DebugPanel& debugPanel() { return debugPanel_; }
    // The device key-value store; a MemoryStore until the game hands the world its SqliteStore.
    KeyValueStore& store() { return *store_; }
    void SetStore(std::unique_ptr<KeyValueStore> store);
    // The language the device reports; English headless until the backend sets the user's own.
    SystemLanguage systemLanguage() const { return systemLanguage_; }
    void SetSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }
    // Random numbers for looks only (particles): a stream of its own, so art never shifts the game's draws.
    Pcg32& effectsRandom() { return effectsRandom_; }
    // Hands the pointer to the interface once per frame (see EventSystem).
    EventSystem& eventSystem() { return eventSystem_; }
    const EventSystem& eventSystem() const { return eventSystem_; }
    // Every sound played, and the device that plays them (not owned; null headless).
    AudioLog& audioLog() { return audioLog_; }
    AudioBackend* audioBackend() const { return audioBackend_; }
    void SetAudioBackend(AudioBackend* backend) { audioBackend_ = backend; }
    // The content objects (templates, clips, scenes) this world instantiates from, with the game's tables
    // (Content::Table): loaded once per process and shared by every world, so not owned. Null until the
    // game or a test sets it.
    const Content* content() const { return content_; }
    void SetContent(const Content* content) { content_ = content; }
    // Scene changes, carried out at the end of a frame.
    SceneManager& sceneManager() { return sceneManager_; }
    // The system's services: opening web addresses.
    AppServices& app() { return app_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t routineCount() const;
    // The objects whose routines are still scheduled although their component is destroyed or stopped
    // (one name per such routine). Always empty unless the scheduler has lost track of a routine.
    std::vector<std::string> StrayRoutineOwners() const;

private:
    // The components of one searched type, in creation order. The searches run every frame (the event
    // system looks for canvases and open lists), and a full board has thousands of components; so the first
    // search of a type collects its members, and new components join the lists they belong to.
    template <class T> const std::vector<Component*>& Members() const {
        const std::size_t slot = detail::TypeSlot<T>();
        if (slot < typeIndexes_.size() && typeIndexes_[slot])
            return typeIndexes_[slot]->members;
        return AddTypeIndex(slot, [](const Component* c) { return c->Is<T>(); }).members;
    }
    detail::TypeIndex& AddTypeIndex(std::size_t slot, bool (*matches)(const Component*)) const;

    friend class Component;
    friend class GameObject;
    friend class detail::Task;
    friend class RoutineHandle;
    friend class SceneManager;

    void RegisterComponent(Component* c);
    void AwakeComponent(Component* c);
    void QueueStart(Component* c);
    void MarkSubtree(GameObject* o);
    void MarkComponent(Component* c);

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopTask(detail::Task& t);
    void RunTask(detail::Task& t);
    void FinishTask(detail::Task& t);

    void TurnLayouts();
    // An updater left out as idle may run again (started, switched on, made live): the pass looks at it
    // again, unless it sleeps.
    void UpdateMayRun(Component& c) {
        if (c.updateIdle_) {
            c.updateIdle_ = false;
            if (!c.updateAsleep_)
                SetUpdateAwake(c, true);
        }
    }
    void SetUpdateAwake(Component& c, bool awake) {
        if (c.updateIndex_ < updaters_.size() && updaters_[c.updateIndex_] == &c) {
            const std::uint64_t bit = std::uint64_t{1} << (c.updateIndex_ % 64);
            std::uint64_t& word = awakeUpdaters_[c.updateIndex_ / 64];
            word = awake ? word | bit : word & ~bit;
        }
    }
    void SetTaskActive(detail::Task& t, bool active);
    void IndexTasks();

    void RunStarts();
    void RunUpdates();
    void ResumeRoutines();
    void RunDelayedDestroys();
    void FreeDestroyed();

    WorldOptions options_;
    TimeState time_;
    Clock clock_{time_};
    Pcg32 random_;
    InputState input_;
    // The screen's orientation the interface is laid out for (RectTransform landscape layouts).
    bool landscape_ = false;
    DebugPanel debugPanel_;
    std::unique_ptr<KeyValueStore> store_;
    const Content* content_ = nullptr;
    SceneManager sceneManager_{*this};
    Pcg32 effectsRandom_{options_.seed, 0x5eed0fe44ec75ULL};
    EventSystem eventSystem_;
    AudioLog audioLog_;
    AudioBackend* audioBackend_ = nullptr;
    AppServices app_;

    // By a component's own class; before objects_, so it outlives every component.
    std::unordered_map<const std::type_info*, detail::ComponentClass> classes_;
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<Component*> components_;               // creation order
    std::vector<Component*> updaters_;                 // creation order, those with an Update
    std::vector<std::uint64_t> awakeUpdaters_;         // a bit per updater: not asleep (SleepUpdate)
    std::vector<Component*> pendingStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    mutable std::vector<std::unique_ptr<detail::TypeIndex>> typeIndexes_; // by TypeSlot, see Members
    // Grows with every new type list, so a class learns the lists it belongs to again (RegisterComponent).
    mutable std::uint64_t typeIndexVersion_ = 0;
    bool anyDestroyed_ = false;

    std::vector<std::unique_ptr<detail::Task>> tasks_; // start order
    // A bit per task of tasks_: not parked (UntilWoken), so a frame's pass never looks at a parked one; and
    // those due in the current pass, which a routine woken ahead of the running one joins.
    std::vector<std::uint64_t> activeTasks_;
    std::vector<std::uint64_t> dueTasks_;
    bool inDuePass_ = false;
    std::size_t duePassAt_ = 0;
    std::size_t duePassEnd_ = 0;
    std::vector<detail::Task*> dueBuffer_;
    std::uint64_t nextTaskOrder_ = 0;
    bool taskEnded_ = false;
    bool tearingDown_ = false;
    bool applicationPaused_ = false;
    SystemLanguage systemLanguage_ = SystemLanguage::English;
};

} // namespace Engine
