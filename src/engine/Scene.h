#pragma once

#include "engine/ContentProblems.h"
#include "engine/Prefab.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ContentNames;
class PrefabLibrary;

// A scene file (data/scenes/<name>.json): the root objects of a scene in the order they are created, which
// is also their update order. Each entry is the name of a template or an object written inline the way a
// template entry is.
class Scene {
public:
    struct Entry {
        const Prefab* prefab = nullptr;       // a template of the library, or
        std::unique_ptr<Prefab> inlineObject; // an object of this scene's own
        const Prefab& object() const { return prefab ? *prefab : *inlineObject; }
    };

    // Problems go to `problems`; null when the file is not a list at all.
    static std::unique_ptr<Scene> Parse(std::string name, std::string file, std::string_view text,
                                        const PrefabLibrary& prefabs, ContentProblems& problems);
    // Checks the fields of the inline objects (templates are checked by their library).
    void Check(const ContentNames& names, ContentProblems& problems) const;

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<Entry>& objects() const { return objects_; }

private:
    std::string name_;
    std::string file_;
    std::vector<Entry> objects_;
};

} // namespace Engine
