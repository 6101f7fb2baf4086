/*
 * Turns template names into objects for the running game. The first instance to wake fills a
 * name-to-template map, and the `GetItem` overloads build on one another to copy a template, place
 * the copy and turn it. `Rest` and `Reuse` form a second path that parks used objects by name and
 * hands them out again. Both paths depend on that map, so lookups find nothing until Awake has
 * run.
 */
#include "board/ContentAssistant.h"

#include "engine/Content.h"
#include "engine/World.h"

#include <filesystem>
#include <spdlog/spdlog.h>

namespace Zelk {

void ContentAssistant::Awake() {
    // The first catalogue of a world is its `main`; a later one only gets its stack.
    if (main == this) {
        content.clear();
        const Engine::Content* library = world().content();
        // An authored list, even of one entry, turns this fallback off; the two are not merged.
        if (cItems.empty() && library)
            for (const auto& prefab : library->prefabs().all())
                cItems.push_back({prefab->name(), std::filesystem::path(prefab->file()).stem().string()});
        for (const CItem& entry : cItems) {
            const Engine::Prefab* prefab = library ? library->FindPrefab(entry.item) : nullptr;
            if (!prefab) {
                spdlog::debug("ContentAssistant: no template '{}'", entry.item);
                continue;
            }
            if (!content.emplace(entry.item, prefab).second)
                spdlog::debug("ContentAssistant: '{}' is listed twice; the first entry counts", entry.item);
        }
    }
    stack = world().CreateObject("Stack", &transform());
}

Engine::GameObject* ContentAssistant::GetItem(std::string_view key) {
    const auto it = content.find(key);
    if (it == content.end()) {
        spdlog::debug("ContentAssistant: no item '{}'", key);
        return nullptr;
    }
    return it->second->Instantiate(world());
}

Engine::GameObject* ContentAssistant::GetItem(std::string_view key, Engine::Vector3 position) {
    Engine::GameObject* o = GetItem(key);
    if (o)
        o->transform().SetPosition(position);
    return o;
}

Engine::GameObject* ContentAssistant::GetItem(std::string_view key, Engine::Vector3 position,
                                              float rotation) {
    Engine::GameObject* o = GetItem(key, position);
    if (o)
        o->transform().SetRotation(rotation);
    return o;
}

void ContentAssistant::Rest(std::string_view key, Engine::GameObject& object) {
    Engine::GameObject* shelf = stack.get();
    // Refusing unknown keys here is what lets `Reuse` use its own catalogue lookup unchecked, so
    // `content` must keep a name while objects rest under it.
    if (!shelf || !content.contains(key)) {
        Engine::Destroy(&object);
        return;
    }
    object.SetActive(false);
    object.transform().SetParent(&shelf->transform(), false);
    auto it = resting_.find(key);
    if (it == resting_.end())
        it = resting_.emplace(std::string(key), std::vector<Engine::Ref<Engine::GameObject>>{}).first;
    it->second.emplace_back(&object);
}

Engine::GameObject* ContentAssistant::Reuse(std::string_view key) {
    const auto it = resting_.find(key);
    if (it == resting_.end())
        return nullptr;
    const Engine::PrefabNode& root = content.find(key)->second->root();
    std::vector<Engine::Ref<Engine::GameObject>>& shelf = it->second;
    // A resting object may have been destroyed meanwhile; its empty reference is dropped and the
    // search goes on. A shelf of A, B and a dead entry gives B and keeps A.
    while (!shelf.empty()) {
        Engine::GameObject* o = shelf.back().get();
        shelf.pop_back();
        if (!o)
            continue;
        Engine::Transform& t = o->transform();
        t.SetParent(nullptr, false);
        t.localPosition = root.position;
        t.localScale = root.scale;
        t.localRotation = root.rotation;
        // Activation comes after the transform is restored, so nothing that runs on it sees the
        // old pose.
        o->SetActive(root.active);
        return o;
    }
    return nullptr;
}

} // namespace Zelk
