#pragma once

#include "engine/ContentProblems.h"
#include "engine/Prefab.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ContentNames;

// The templates of a content folder by name. A file is a list of template entries; an entry with
// "variants": "colours" stands for six templates, one per chip colour, with "{colour}" (Red, Green, Blue,
// Yellow, Purple, Orange) and "{id}" (0 … 5) filled into every string, names included; a string that is
// exactly "{id}" becomes the number itself, so a whole-number field can take it.
class PrefabLibrary {
public:
    static constexpr const char* colourNames[6] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

    // Reads one file. Problems go to `problems`; the entries that could be read are kept, so one load
    // reports every broken entry.
    void Parse(std::string_view file, std::string_view text, ContentProblems& problems);
    // Checks the fields of every template once all files are read (names may refer across files).
    void Check(const ContentNames& names, ContentProblems& problems) const;

    // Null for an unknown name.
    const Prefab* Find(std::string_view name) const;
    // In the order read: file by file, entry by entry, variants in colour order.
    const std::vector<std::unique_ptr<Prefab>>& all() const { return prefabs_; }

private:
    void Add(std::unique_ptr<Prefab> prefab, ContentProblems& problems);

    std::vector<std::unique_ptr<Prefab>> prefabs_;
    std::map<std::string, const Prefab*, std::less<>> byName_;
};

} // namespace Engine
