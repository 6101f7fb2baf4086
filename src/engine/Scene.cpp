/*
 * Builds a scene's object list from JSON text and can later check its inline objects against known
 * names. Parse gives null when the text yields no JSON or its top level is not a list; a bad entry
 * is reported and skipped, so the rest still load. Each stored entry has either a pointer to a
 * library prefab or an inline object the scene owns.
 */
#include "engine/Scene.h"

#include "engine/JsonValues.h"
#include "engine/PrefabLibrary.h"

#include <fmt/format.h>

namespace Engine {

using nlohmann::json;

std::unique_ptr<Scene> Scene::Parse(std::string name, std::string file, std::string_view text,
                                    const PrefabLibrary& prefabs, ContentProblems& problems) {
    const std::optional<json> parsed = ParseContentJson(file, text, problems);
    if (!parsed)
        return nullptr;
    if (!parsed->is_array()) {
        problems.Add(fmt::format("{}: expected a list of objects, got {}", file, DescribeJson(*parsed)));
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    // The file name is moved away here, so later messages read it from the scene.
    scene->file_ = std::move(file);
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const json& entry = (*parsed)[i];
        if (entry.is_string()) {
            const std::string& prefabName = entry.get_ref<const std::string&>();
            if (const Prefab* prefab = prefabs.Find(prefabName))
                scene->objects_.push_back({prefab, nullptr});
            else
                problems.Add(fmt::format("{}: object #{}: unknown prefab '{}'", scene->file_, i, prefabName));
            continue;
        }
        if (!entry.is_object()) {
            problems.Add(fmt::format("{}: object #{}: expected a prefab name or an object, got {}",
                                     scene->file_, i, DescribeJson(entry)));
            continue;
        }
        // The contains test comes first because indexing a const JSON object with a missing key is
        // undefined.
        const bool named = entry.contains("name") && entry["name"].is_string();
        const std::string context = fmt::format("{}: object #{}{}", scene->file_, i,
                                                named ? " " + entry["name"].get<std::string>() : "");
        // An object that ends up without a name is left out.
        if (auto object = Prefab::Parse(entry, scene->file_, context, problems);
            object && !object->name().empty())
            scene->objects_.push_back({nullptr, std::move(object)});
    }
    return scene;
}

void Scene::Check(const ContentNames& names, ContentProblems& problems) const {
    for (const Entry& e : objects_)
        if (e.inlineObject)
            e.inlineObject->Check(names, problems);
}

} // namespace Engine
