#pragma once

#include "engine/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class World;

// Changes the scene of one world. A change is queued and happens at the end of the frame, once the
// frame's work is done: every root object that was not marked to survive is destroyed (and its OnDestroy
// runs), then the new scene's objects are created in the scene file's order and woken in that order.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // The scene of that name in the world's content. An unknown name changes nothing (a debug message);
    // the last request of a frame wins.
    void LoadScene(std::string name);
    // Keeps the object's root, and all below it, through scene changes.
    void DontDestroyOnLoad(GameObject* object);

    // The scene loaded last; empty before the first.
    const std::string& activeScene() const { return active_; }
    bool loadPending() const { return pending_.has_value(); }

private:
    friend class World;
    // World::Step calls this last in a frame.
    void RunPendingLoad();
    bool Survives(const GameObject& root) const;

    World& world_;
    std::optional<std::string> pending_;
    std::string active_;
    std::vector<Ref<GameObject>> survivors_;
};

// The same on the current world.
void LoadScene(std::string name);
void DontDestroyOnLoad(GameObject* object);

} // namespace Engine
