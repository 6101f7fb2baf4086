/*
 * Reads one component's fields from a JSON object and reports what does not fit. While content is
 * checked, Take remembers each field asked for, so Finish, called after the last read, can report
 * the ones nobody wanted. ReadName and ReadNames first try to answer from a recording of an
 * earlier reading and otherwise go to the JSON; those other paths end in Noted, with null where
 * the value was left alone.
 */
#include "engine/FieldReader.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Engine {

using nlohmann::json;

// The pointers may be null: no fields reads as nothing given, no problems sends messages to the
// log, no names skips the name checks, and no tree finds no target. What they point to must
// outlive the reader.
FieldReader::FieldReader(const json* fields, std::string_view context, ContentProblems* problems,
                         const ContentNames* names, const std::vector<FieldTarget>* tree)
    : fields_(fields), context_(context), problems_(problems), names_(names), tree_(tree) {}

// Does not mark the field as taken, so one that is only tested here still counts as unknown in
// Finish.
bool FieldReader::Has(std::string_view name) const {
    return fields_ && fields_->is_object() && fields_->contains(name);
}

const json* FieldReader::Take(std::string_view name) {
    if (!fields_ || !fields_->is_object())
        return nullptr;
    const auto it = fields_->find(name);
    if (it == fields_->end())
        return nullptr;
    // A reader may ask twice for one field, so the name is kept once.
    if (checking() && std::find(taken_.begin(), taken_.end(), name) == taken_.end())
        taken_.emplace_back(name);
    return &*it;
}

// Steps are matched by position, not searched for. If the recording holds sprite, then color, and
// the reader asks for color first, it gets null, diverged_ is set and the position stays put.
// Needs replay_ to be set.
const FieldRecording::Step* FieldReader::NextStep(std::string_view field, const void* type) {
    if (replayAt_ < replay_->steps_.size()) {
        const FieldRecording::Step& step = replay_->steps_[replayAt_];
        if (step.type == type && step.field == field) {
            ++replayAt_;
            return &step;
        }
    }
    diverged_ = true;
    return nullptr;
}

void FieldReader::Problem(std::string_view field, const std::string& message) {
    std::string line = fmt::format("{}: field {}: {}", context_, field, message);
    if (problems_)
        problems_->Add(std::move(line));
    else
        // Templates are checked at load, so this means a reader that reads differently the second time.
        spdlog::error("instantiating {}", line);
}

void FieldReader::Finish() {
    // Instantiating reads fields that were checked when the template was loaded.
    if (!fields_ || !checking())
        return;
    // Take answers null for each field when the content is not an object, as if the field were
    // absent, so the wrong shape is reported here.
    if (!fields_->is_object()) {
        problems_->Add(
            fmt::format("{}: expected an object of fields, got {}", context_, DescribeJson(*fields_)));
        return;
    }
    for (const auto& [key, value] : fields_->items())
        if (std::find(taken_.begin(), taken_.end(), key) == taken_.end())
            problems_->Add(fmt::format("{}: unknown field '{}'", context_, key));
}

bool FieldReader::CheckName(std::string_view field, const std::string& name, Kind kind) {
    // True can also mean not checked. An empty name passes, so content can leave a sprite or clip
    // unset.
    if (!checking() || !names_ || name.empty())
        return true;
    bool known = false;
    std::string_view what;
    switch (kind) {
    case Kind::Sprite:
        known = names_->HasSprite(name);
        what = "sprite";
        break;
    case Kind::Clip:
        known = names_->HasClip(name);
        what = "clip";
        break;
    case Kind::Prefab:
        known = names_->HasPrefab(name);
        what = "prefab";
        break;
    }
    if (!known)
        Problem(field, fmt::format("unknown {} '{}'", what, name));
    return known;
}

void FieldReader::ReadName(std::string_view field, std::string& value, Kind kind) {
    if (Replayed(field, value))
        return;
    const json* j = Take(field);
    std::string name;
    if (!j) {
        Noted<std::string>(field, nullptr);
        return;
    }
    if (std::string why = JsonTo(*j, name); !why.empty()) {
        Problem(field, why);
        Noted<std::string>(field, nullptr);
        return;
    }
    const bool known = CheckName(field, name, kind);
    if (known)
        value = std::move(name);
    // By now a known name has been moved into value, so value is what gets noted.
    Noted(field, known ? &value : nullptr);
}

void FieldReader::ReadNames(std::string_view field, std::vector<std::string>& value, Kind kind) {
    if (Replayed(field, value))
        return;
    const json* j = Take(field);
    if (!j || !j->is_array()) {
        if (j)
            Problem(field, "expected a list of names, got " + DescribeJson(*j));
        Noted<std::vector<std::string>>(field, nullptr);
        return;
    }
    // Bad entries are dropped and the rest replace the whole list: ["A", 5, "B"] gives a problem
    // at index 1 and keeps A and B if those are known. An empty array clears the list.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < j->size(); ++i) {
        std::string name;
        const std::string item = fmt::format("{}[{}]", field, i);
        if (std::string why = JsonTo((*j)[i], name); !why.empty())
            Problem(item, why);
        else if (CheckName(item, name, kind))
            names.push_back(std::move(name));
    }
    value = std::move(names);
    Noted(field, &value);
}

// Fills path and, if given, typeName; use them only when this returns true, as a failed read may
// already have set one. With isObject set, only a plain path string is accepted.
bool FieldReader::ReadRefSpec(std::string_view field, const json& j, bool isObject, std::string& path,
                              std::string& typeName) {
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (!isObject && j.is_object()) {
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            std::string* into = key == "path" ? &path : key == "component" ? &typeName : nullptr;
            if (!into) {
                Problem(field,
                        fmt::format("unknown key '{}' in a reference (expected \"path\" and \"component\")",
                                    key));
                ok = false;
            } else if (std::string why = JsonTo(value, *into); !why.empty()) {
                Problem(field, fmt::format("{}: {}", key, why));
                ok = false;
            }
        }
        // Asked only when the keys were fine, so a misspelt "path" gives one message instead of
        // two.
        if (ok && !j.contains("path")) {
            Problem(field, "a reference needs a \"path\"");
            ok = false;
        }
        return ok;
    }
    Problem(field, fmt::format("expected a path{}, got {}",
                               isObject ? "" : " or {\"path\": ..., \"component\": ...}", DescribeJson(j)));
    return false;
}

const FieldTarget* FieldReader::FindTarget(std::string_view field, const std::string& path) {
    if (path.empty()) {
        Problem(field, "empty path (\".\" is the template's root)");
        return nullptr;
    }
    // The root is stored under an empty path and written "." in content.
    const std::string_view wanted = path == "." ? std::string_view{} : std::string_view{path};
    if (tree_)
        for (const FieldTarget& target : *tree_)
            if (target.path == wanted)
                return &target;
    Problem(field, fmt::format("no child '{}' in this template", path));
    return nullptr;
}

bool FieldReader::KnownType(std::string_view field, const std::string& typeName) {
    if (ComponentRegistry::Instance().Find(typeName))
        return true;
    Problem(field, fmt::format("unknown component type '{}'", typeName));
    return false;
}

void FieldReader::MissingComponent(std::string_view field, const std::string& path,
                                   const std::string& typeName, std::type_index wanted) {
    if (!typeName.empty()) {
        Problem(field, fmt::format("'{}' has no {} that fits this field", path, typeName));
        return;
    }
    // With no component named, the field's own type is looked up, and general words stand in if
    // that type is not registered.
    const ComponentType* type = ComponentRegistry::Instance().Find(wanted);
    Problem(field, fmt::format("'{}' has no {}", path, type ? type->name : "component of this field's type"));
}

std::string FieldReader::ExpectedOneOf(const std::vector<std::string_view>& names, const json& got) {
    std::string list;
    for (const std::string_view n : names)
        list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", n);
    return fmt::format("expected one of {}, got {}", list, DescribeJson(got));
}

} // namespace Engine
