#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/ContentProblems.h"
#include "engine/FieldReader.h"
#include "engine/Math.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;

struct PrefabComponent {
    const ComponentType* type = nullptr;
    nlohmann::json fields; // an object, or null when none are given
    std::string context;   // "data/prefabs/x.json: prefab X: child Body: component Y", for messages
};

// One object of a template with its authored values.
struct PrefabNode {
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    Vector3 position;
    Vector3 scale = Vector3::one();
    float rotation = 0; // degrees about the viewing axis
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
    std::string path; // from the template's root by names: empty for the root, "Body/Wing" below it
};

// An object template: data, never an object in a world. Instantiating builds a fresh tree each time.
class Prefab {
public:
    // Reads one template entry (name, tag, layer, active, position, scale, rotation, components,
    // children). Problems go to `problems`, each starting with `context` ("data/prefabs/x.json: prefab X");
    // null when the entry is not even an object with a name.
    static std::unique_ptr<Prefab> Parse(const nlohmann::json& entry, std::string file, std::string context,
                                         ContentProblems& problems);

    // Checks every field of every component against its type's reader, the content's names and the
    // template's own paths, on scratch components that never enter a world.
    void Check(const ContentNames& names, ContentProblems& problems) const;

    // Builds a fresh tree under `parent` (at the template's own local position, scale and rotation), sets
    // the authored fields, resolves references to the new tree's own objects, then wakes the components.
    GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
    // As Instantiate but leaves the components asleep, for loaders that wake several trees together
    // (World::AwakeSubtree).
    GameObject* Build(World& world, Transform* parent = nullptr) const;

    const std::string& name() const { return root_.name; }
    const std::string& file() const { return file_; }
    const std::string& context() const { return context_; }
    const PrefabNode& root() const { return root_; }

private:
    // Sets the fields of a freshly built tree: the first time by decoding them and recording what each
    // reader read, afterwards from those recordings.
    void ReadFields(const std::vector<FieldTarget>& tree, bool record) const;

    std::string file_;
    std::string context_;
    PrefabNode root_;
    std::size_t nodeCount_ = 0;
    std::size_t componentCount_ = 0;
    // One per component in tree order, written once by the first instance (any thread), read-only after.
    mutable std::once_flag recorded_;
    mutable std::vector<FieldRecording> recordings_;
};

// Instantiates in the current world.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

} // namespace Engine
