#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Service.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// One entry of the catalogue: a template by name and a free category text the game does not read.
struct CItem {
    std::string item;
    std::string category;
};

// The catalogue every object the game creates while it runs comes from: a fresh copy of a template by name.
// Unknown names give nothing, quietly; callers rely on the names they use being in the catalogue.
class ContentAssistant : public Engine::Service<ContentAssistant, Engine::ServiceClaim::First> {
public:
    // The authored entries. Left empty, the catalogue takes every template of the world's content, each
    // with its file's name ("chips") as category.
    std::vector<CItem> cItems;
    // Name → template, filled from cItems by the first catalogue created.
    std::map<std::string, const Engine::Prefab*, std::less<>> content;
    Engine::Ref<Engine::GameObject> stack;

    void Awake() override;

    // A new object from the template `key`, at the template's own position and orientation; null for an
    // unknown key. Every call makes an object nobody else uses.
    Engine::GameObject* GetItem(std::string_view key);
    // The same, then placed at the world `position`.
    Engine::GameObject* GetItem(std::string_view key, Engine::Vector3 position);
    // The same, then turned to the world `rotation` (degrees about the viewing axis).
    Engine::GameObject* GetItem(std::string_view key, Engine::Vector3 position, float rotation);

    // Objects kept for reuse, by template name: `Rest` parks one, inactive, under `stack` (so the board's
    // removal leaves it be); `Reuse` takes the one parked last out again, active, at the root, with its
    // own transform as the template has it, or gives null when none rests. The caller resets whatever
    // else the object changed in its last use, so that it behaves as a new one.
    void Rest(std::string_view key, Engine::GameObject& object);
    Engine::GameObject* Reuse(std::string_view key);

    // The new object's component of kind T (null when the key is unknown or it has no T).
    template <class T> T* GetItem(std::string_view key) {
        Engine::GameObject* o = GetItem(key);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T> T* GetItem(std::string_view key, Engine::Vector3 position) {
        Engine::GameObject* o = GetItem(key, position);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>, std::less<>> resting_;
};

} // namespace Zelk
