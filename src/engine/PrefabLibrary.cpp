/*
 * Turns the text of content files into a library of templates that is looked up by name. Parse
 * walks the entries of one file, expands a colour entry into six filled copies through
 * FillVariant, and passes each result to Add. Add takes ownership in prefabs_ and indexes the same
 * object in byName_, so the two members must change together. Problems are collected and the walk
 * goes on, so one bad entry does not hide the next.
 */
#include "engine/PrefabLibrary.h"

#include "engine/JsonValues.h"
#include "engine/TextFill.h"

#include <fmt/format.h>

namespace Engine {

using nlohmann::json;

namespace {

// Works in place and recursively on values; object keys stay as written. With id 2, "Chip{id}"
// becomes the string "Chip2", while "{id}" alone becomes the number 2.
void FillVariant(json& value, std::string_view colour, int id) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (s == "{id}") {
            value = id;
            return;
        }
        value = FillPlaceholders(s, {{"{colour}", std::string(colour)}, {"{id}", std::to_string(id)}});
    } else if (value.is_array() || value.is_object()) {
        for (json& item : value)
            FillVariant(item, colour, id);
    }
}

} // namespace

void PrefabLibrary::Parse(std::string_view file, std::string_view text, ContentProblems& problems) {
    const std::optional<json> parsed = ParseContentJson(file, text, problems);
    if (!parsed)
        return;
    if (!parsed->is_array()) {
        problems.Add(fmt::format("{}: expected a list of prefabs, got {}", file, DescribeJson(*parsed)));
        return;
    }
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const json& entry = (*parsed)[i];
        // The order of the tests matters: a const json must not be indexed by a key it lacks.
        // Unnamed entries are reported by zero-based position, so the fourth is "#3".
        const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
        const std::string context = fmt::format(
            "{}: prefab {}", file, named ? entry["name"].get<std::string>() : fmt::format("#{}", i));
        if (!entry.is_object() || !entry.contains("variants")) {
            Add(Prefab::Parse(entry, std::string(file), context, problems), problems);
            continue;
        }
        if (entry["variants"] != "colours") {
            problems.Add(fmt::format("{}: field variants: expected \"colours\", got {}", context,
                                     DescribeJson(entry["variants"])));
            continue;
        }
        // Messages keep the authored name ("SimpleChip{colour}"), and a mistake shared by all six is one
        // line.
        json base = entry;
        // The marker concerns only this expansion, so the template reader never sees it.
        base.erase("variants");
        for (int id = 0; id < 6; ++id) {
            json variant = base;
            FillVariant(variant, colourNames[id], id);
            Add(Prefab::Parse(variant, std::string(file), context, problems), problems);
        }
    }
}

void PrefabLibrary::Add(std::unique_ptr<Prefab> prefab, ContentProblems& problems) {
    if (!prefab || prefab->name().empty())
        return;
    // The first template to take a name keeps it; a later one is reported and freed on return.
    if (const Prefab* other = Find(prefab->name())) {
        problems.Add(fmt::format("{}: the name '{}' is already taken by a prefab in {}", prefab->context(),
                                 prefab->name(), other->file()));
        return;
    }
    // Index before the move, which empties `prefab`. The raw pointer stays valid because moving a
    // unique_ptr does not move the object.
    byName_.emplace(prefab->name(), prefab.get());
    prefabs_.push_back(std::move(prefab));
}

void PrefabLibrary::Check(const ContentNames& names, ContentProblems& problems) const {
    for (const auto& prefab : prefabs_)
        prefab->Check(names, problems);
}

const Prefab* PrefabLibrary::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

} // namespace Engine
