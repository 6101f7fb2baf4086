/*
 * Queues a scene change by name and carries it out in one pass. LoadScene only fills pending_;
 * RunPendingLoad takes the name, destroys the roots not listed in survivors_, then builds and
 * wakes the new scene's objects. DontDestroyOnLoad feeds survivors_ with root objects only,
 * because the load tests only roots.
 */
#include "engine/SceneManager.h"

#include "engine/Content.h"
#include "engine/World.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Engine {

void SceneManager::LoadScene(std::string name) {
    pending_ = std::move(name);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    Transform* root = &object->transform();
    while (root->parent())
        root = root->parent();
    GameObject* top = &root->gameObject();
    if (!Survives(*top))
        survivors_.emplace_back(top);
}

bool SceneManager::Survives(const GameObject& root) const {
    return std::any_of(survivors_.begin(), survivors_.end(),
                       [&](const Ref<GameObject>& r) { return r == &root; });
}

void SceneManager::RunPendingLoad() {
    if (!pending_)
        return;
    // The request is taken and cleared before any OnDestroy or Awake below runs, so a LoadScene
    // called from one of them stays queued for the next run.
    const std::string name = std::move(*pending_);
    pending_.reset();
    const Content* content = world_.content();
    const Scene* scene = content ? content->FindScene(name) : nullptr;
    if (!scene) {
        spdlog::debug("LoadScene: no scene '{}'", name);
        return;
    }
    std::erase_if(survivors_, [](const Ref<GameObject>& r) { return !r; });
    for (GameObject* root : world_.RootObjects())
        if (!Survives(*root))
            world_.Destroy(root);
    // The old scene is gone, OnDestroy and all, before the new one wakes: its services register afresh.
    world_.FreeDestroyed();

    active_ = name;
    // All roots are built before the first is woken here, so an Awake can already find objects
    // listed after its own.
    std::vector<GameObject*> created;
    created.reserve(scene->objects().size());
    for (const Scene::Entry& entry : scene->objects())
        created.push_back(entry.object().Build(world_));
    // An earlier root's Awake may have destroyed a later one, which must then not be woken.
    for (GameObject* root : created)
        if (!root->IsDestroyed())
            world_.AwakeSubtree(root);
}

void LoadScene(std::string name) {
    World::Current().sceneManager().LoadScene(std::move(name));
}

void DontDestroyOnLoad(GameObject* object) {
    World::Current().sceneManager().DontDestroyOnLoad(object);
}

} // namespace Engine
