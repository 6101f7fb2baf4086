/*
 * Turns a JSON template into a tree of nodes and builds objects from it. Parse reads the structure
 * and resolves component types, but leaves each component's fields as JSON; Check and ReadFields
 * later hand those fields to the type's reader. Nodes are visited parent first, then children in
 * order, and the flat lists of targets and recordings are matched to nodes by that order alone.
 * Build creates the whole tree before it sets fields, and Instantiate wakes the components last.
 */
#include "engine/Prefab.h"

#include "engine/FieldReader.h"
#include "engine/LayerMask.h"
#include "engine/World.h"

#include <fmt/format.h>

namespace Engine {

using nlohmann::json;

namespace {

// `path` is the node's path from the root ("" for the root itself); messages name children by it.
bool ParseNode(const json& entry, const std::string& rootContext, const std::string& path, PrefabNode& node,
               ContentProblems& problems, std::size_t& count, std::size_t& componentCount) {
    const std::string context = path.empty() ? rootContext : fmt::format("{}: child {}", rootContext, path);
    if (!entry.is_object()) {
        problems.Add(fmt::format("{}: expected an object, got {}", context, DescribeJson(entry)));
        return false;
    }
    // Counted once the entry is known to be an object, which is also when it is sure to be kept,
    // so the total equals the number of nodes in the tree.
    ++count;
    FieldReader keys(&entry, context, &problems, nullptr, nullptr);
    if (!entry.contains("name"))
        problems.Add(fmt::format("{}: no \"name\"", context));
    keys.Read("name", node.name);
    if (node.name.find('/') != std::string::npos)
        keys.Problem("name", fmt::format("'{}' has a '/', which child paths use between names", node.name));
    node.path = path;
    keys.Read("tag", node.tag);
    if (const json* layer = keys.Take("layer")) {
        // By name ("UI", "Map") as cameras and point queries know them, or by number.
        if (layer->is_string()) {
            node.layer = LayerMask::NameToLayer(layer->get<std::string>());
            // A bad layer is reported and falls back to 0, so the rest of the node is still read
            // and its other mistakes show up in the same load.
            if (node.layer < 0) {
                keys.Problem("layer", fmt::format("unknown layer '{}'", layer->get<std::string>()));
                node.layer = 0;
            }
        } else if (std::string why = JsonTo(*layer, node.layer);
                   !why.empty() || node.layer < 0 || node.layer > 31) {
            // An empty `why` means the number decoded but lies out of range, as 32 does; otherwise
            // the decoder's own message is passed on.
            keys.Problem("layer", why.empty() ? "a layer is 0 … 31" : why);
            node.layer = 0;
        }
    }
    keys.Read("active", node.active);
    keys.Read("position", node.position);
    keys.Read("rotation", node.rotation);
    if (const json* scale = keys.Take("scale")) {
        // Decoded into a local, so a failed read leaves the node's scale at its default of one.
        Vector3 s;
        if (std::string why = JsonTo(*scale, s); !why.empty()) {
            keys.Problem("scale", why);
        } else {
            // A flat [x, y] scale leaves depth alone rather than flattening it to nothing.
            if (scale->size() == 2)
                s.z = 1;
            node.scale = s;
        }
    }

    if (const json* components = keys.Take("components")) {
        if (!components->is_array()) {
            keys.Problem("components", "expected a list, got " + DescribeJson(*components));
        } else {
            for (std::size_t i = 0; i < components->size(); ++i) {
                const json& c = (*components)[i];
                const std::string where = fmt::format("{}: components[{}]", context, i);
                if (!c.is_object()) {
                    problems.Add(fmt::format("{}: expected {{\"type\": ..., \"fields\": {{...}}}}, got {}",
                                             where, DescribeJson(c)));
                    continue;
                }
                PrefabComponent component;
                std::string typeName;
                FieldReader ck(&c, where, &problems, nullptr, nullptr);
                if (!c.contains("type"))
                    problems.Add(fmt::format("{}: no \"type\"", where));
                ck.Read("type", typeName);
                if (const json* fields = ck.Take("fields")) {
                    if (!fields->is_object())
                        ck.Problem("fields", "expected an object, got " + DescribeJson(*fields));
                    else
                        component.fields = *fields;
                }
                ck.Finish();
                // There is nothing to look up without a type name; an absent key has been reported
                // above.
                if (typeName.empty())
                    continue;
                // Resolved here once, so building an instance follows a pointer instead of
                // searching by name.
                component.type = ComponentRegistry::Instance().Find(typeName);
                if (!component.type) {
                    problems.Add(fmt::format("{}: unknown component type '{}'", where, typeName));
                    continue;
                }
                component.context = fmt::format("{}: component {}", context, typeName);
                node.components.push_back(std::move(component));
                // Raised together with the push above, because Build sizes recordings_ by this
                // total and ReadFields indexes it without a bounds check. Skipped components must
                // not count.
                ++componentCount;
            }
        }
    }

    if (const json* children = keys.Take("children")) {
        if (!children->is_array()) {
            keys.Problem("children", "expected a list, got " + DescribeJson(*children));
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                const json& c = (*children)[i];
                // A child without a usable name goes by its index, so messages can still point at
                // it: the second child of "Body" becomes "Body/#1", while one named "Wing" becomes
                // "Body/Wing".
                const std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                                  ? c["name"].get<std::string>()
                                                  : fmt::format("#{}", i);
                const std::string childPath = path.empty() ? childName : path + "/" + childName;
                PrefabNode child;
                // A child that is no object is reported and left out, and its siblings are still
                // read.
                if (ParseNode(c, rootContext, childPath, child, problems, count, componentCount))
                    node.children.push_back(std::move(child));
            }
        }
    }
    keys.Finish();
    return true;
}

// Visits a node before its children, in authored order. BuildNode must append its targets in the
// same order, since Check and ReadFields pair the two by a running index.
template <class F> void ForEachNode(const PrefabNode& node, F&& f) {
    f(node);
    for (const PrefabNode& child : node.children)
        ForEachNode(child, f);
}

// Creates the object for one node, then its components, then its children, and appends one target
// per node to `tree`. No authored component fields are set here; ReadFields does that once the
// tree is complete.
GameObject* BuildNode(World& world, const PrefabNode& node, Transform* parent,
                      std::vector<FieldTarget>& tree) {
    GameObject* o = world.CreateObject(node.name, parent);
    o->tag = node.tag;
    o->layer = node.layer;
    Transform& t = o->transform();
    t.localPosition = node.position;
    t.localScale = node.scale;
    t.localRotation = node.rotation;
    // Before any component exists, so nothing wakes or is told.
    if (!node.active)
        o->SetActive(false);
    FieldTarget target{node.path, o, {}};
    target.components.reserve(node.components.size());
    // Attached in authored order, so target.components[i] belongs to node.components[i], as
    // ReadFields assumes.
    for (const PrefabComponent& pc : node.components)
        target.components.emplace_back(pc.type,
                                       o->AttachComponent(pc.type->create(), pc.type->wantsUpdate, false));
    // Must come before the recursion into the children, or the list would no longer run parent
    // first.
    tree.push_back(std::move(target));
    for (const PrefabNode& child : node.children)
        BuildNode(world, child, &t, tree);
    return o;
}

} // namespace

std::unique_ptr<Prefab> Prefab::Parse(const json& entry, std::string file, std::string context,
                                      ContentProblems& problems) {
    auto prefab = std::make_unique<Prefab>();
    prefab->file_ = std::move(file);
    prefab->context_ = std::move(context);
    // Null just when the entry itself is no object. Other mistakes go to `problems` and the
    // template is still returned, even with an empty name, which PrefabLibrary::Add then drops.
    if (!ParseNode(entry, prefab->context_, {}, prefab->root_, problems, prefab->nodeCount_,
                   prefab->componentCount_))
        return nullptr;
    return prefab;
}

// Works in two passes: the first creates a scratch component for each authored one and lists the
// targets, the second runs the readers. A field may refer to a node further down, so the list has
// to be complete before any reader runs.
void Prefab::Check(const ContentNames& names, ContentProblems& problems) const {
    // Scratch components stand in for the tree, so references can be checked against real classes.
    std::vector<std::unique_ptr<Component>> scratch;
    std::vector<FieldTarget> tree;
    tree.reserve(nodeCount_);
    ForEachNode(root_, [&](const PrefabNode& node) {
        FieldTarget target{node.path, nullptr, {}};
        for (const PrefabComponent& pc : node.components) {
            // The list of targets keeps raw pointers. They stay valid as `scratch` grows, because
            // that moves the owning pointers and not the components, and `scratch` outlives both
            // passes.
            scratch.push_back(pc.type->create());
            target.components.emplace_back(pc.type, scratch.back().get());
        }
        tree.push_back(std::move(target));
    });
    std::size_t at = 0;
    ForEachNode(root_, [&](const PrefabNode& node) {
        const FieldTarget& target = tree[at++];
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            const PrefabComponent& pc = node.components[i];
            FieldReader fields(pc.fields.is_null() ? nullptr : &pc.fields, pc.context, &problems, &names,
                               &tree);
            if (pc.type->read)
                pc.type->read(*target.components[i].second, fields);
            fields.Finish();
        }
    });
}

// Gives the root of a tree whose fields are set but whose components have not been woken; the
// caller has to see to that, as Instantiate does.
GameObject* Prefab::Build(World& world, Transform* parent) const {
    std::vector<FieldTarget> tree;
    tree.reserve(nodeCount_);
    GameObject* root = BuildNode(world, root_, parent, tree);
    // Fields once the whole tree stands, so a reference finds this instance's child, never the template's.
    bool recorded = false;
    // One thread decodes and records while others arriving meanwhile wait here, so they replay
    // complete recordings. If decoding throws, the flag stays unset and the next call tries again.
    std::call_once(recorded_, [&] {
        recordings_.resize(componentCount_);
        ReadFields(tree, true);
        recorded = true;
    });
    // The recording pass has already set this tree's fields, so just the calls that did not record
    // need a replay.
    if (!recorded)
        ReadFields(tree, false);
    return root;
}

// `tree` must come from BuildNode on this same template. With `record` set it writes to
// recordings_, which is allowed only inside the call_once in Build; a replay may start only after
// that has finished.
void Prefab::ReadFields(const std::vector<FieldTarget>& tree, bool record) const {
    std::size_t at = 0;
    std::size_t component = 0;
    ForEachNode(root_, [&](const PrefabNode& node) {
        const FieldTarget& target = tree[at++];
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            const PrefabComponent& pc = node.components[i];
            // The index advances even for a type without a reader, which keeps each later
            // component on its own slot.
            FieldRecording& recording = recordings_[component++];
            if (!pc.type->read)
                continue;
            FieldReader fields(pc.fields.is_null() ? nullptr : &pc.fields, pc.context, nullptr, nullptr,
                               &tree);
            if (record)
                fields.Record(recording);
            else
                fields.Replay(recording);
            pc.type->read(*target.components[i].second, fields);
        }
    });
}

GameObject* Prefab::Instantiate(World& world, Transform* parent) const {
    GameObject* root = Build(world, parent);
    world.AwakeSubtree(root);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab.Instantiate(World::Current(), parent);
}

} // namespace Engine
