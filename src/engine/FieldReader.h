#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/ContentProblems.h"
#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Ref.h"

#include <fmt/format.h>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// The names content may refer to, for checking fields while a template is loaded.
class ContentNames {
public:
    virtual ~ContentNames() = default;
    virtual bool HasSprite(std::string_view name) const = 0;
    virtual bool HasClip(std::string_view name) const = 0;
    virtual bool HasPrefab(std::string_view name) const = 0;
};

namespace detail {
// Values that depend on the instance being built (references into its own tree) are decoded every time.
template <class T> inline constexpr bool dependsOnTree = false;
template <class T> inline constexpr bool dependsOnTree<Ref<T>> = true;
template <class T> inline constexpr bool dependsOnTree<std::vector<T>> = dependsOnTree<T>;
template <class T>
inline constexpr bool copyableField = std::is_copy_constructible_v<T>&& std::is_copy_assignable_v<T>;
template <class T> inline constexpr bool copyableField<std::vector<T>> = copyableField<T>;
// One address per type, compared where a recorded step is matched to a Read call.
template <class T> inline constexpr char fieldTypeKey = 0;
} // namespace detail

// What one run of a component's reader read, in the order it asked: for each field the value it was given
// (or that it was not given). A template's first instance records its readers; every later instance runs
// the same readers, which copy the recorded values instead of decoding the JSON again.
class FieldRecording {
private:
    friend class FieldReader;
    struct Value {
        virtual ~Value() = default;
    };
    template <class T> struct Held final : Value {
        explicit Held(const T& v) : value(v) {}
        T value;
    };
    struct Step {
        std::string field;
        const void* type = nullptr;   // detail::fieldTypeKey of the value's type
        std::unique_ptr<Value> value; // null when nothing was assigned (the field is not given)
        bool live = false;            // decoded each time: it refers into the instance's own tree
    };
    std::vector<Step> steps_;
};

// One object of the tree whose fields are being read, as a path in a field names it: "." is the
// template's root, "Body/Wing" a descendant by names.
struct FieldTarget {
    std::string_view path;
    GameObject* object = nullptr; // null while a template is only checked
    std::vector<std::pair<const ComponentType*, Component*>> components;
};

// Reads the authored fields of one component from JSON, strictly. The same reader code runs twice: when a
// template is loaded, on a scratch component, to check every value and name (problems are collected with
// the file, template and field); and each time the template is instantiated, to set the fields of the new
// component (from the second instance on, from a FieldRecording of the first). A field that is not given
// keeps the component's default; a field that no Read call asked for is an unknown field.
class FieldReader {
public:
    // `fields` may be null (no fields given). Checking when `problems` is given; `names` and `tree` may be
    // null where no names or paths can be looked up.
    // `context` ("data/prefabs/x.json: prefab X: component Y") must outlive the reader.
    FieldReader(const nlohmann::json* fields, std::string_view context, ContentProblems* problems,
                const ContentNames* names, const std::vector<FieldTarget>* tree);

    bool checking() const { return problems_ != nullptr; }
    bool Has(std::string_view name) const;

    // Keeps what every Read call gives in `recording` (instantiating only).
    void Record(FieldRecording& recording) { record_ = &recording; }
    // Takes what every Read call gives from `recording`, while the reader asks for the same fields of the
    // same types in the same order as when it was recorded; from the first difference on (a reader that
    // reads differently), fields are decoded again. References are always resolved anew.
    void Replay(const FieldRecording& recording) { replay_ = &recording; }

    // bool, int, float, double, std::string, Vector2, Vector3, Color, lists of these (std::vector), and
    // references to the template's own objects and components: Ref<GameObject> from a path
    // ("Body/Wing"), Ref<T> from a path (the first T there) or from {"path": "Body", "component": "Name"}.
    template <class T> void Read(std::string_view name, T& value) {
        if (Replayed(name, value))
            return;
        const nlohmann::json* j = Take(name);
        Noted(name, j && ReadValue(name, *j, value) ? &value : nullptr);
    }

    // Names that must exist in the content (an empty string means none and is always accepted).
    void ReadSprite(std::string_view name, std::string& value) { ReadName(name, value, Kind::Sprite); }
    void ReadSprite(std::string_view name, std::vector<std::string>& value) {
        ReadNames(name, value, Kind::Sprite);
    }
    void ReadClip(std::string_view name, std::string& value) { ReadName(name, value, Kind::Clip); }
    void ReadClip(std::string_view name, std::vector<std::string>& value) {
        ReadNames(name, value, Kind::Clip);
    }
    void ReadPrefab(std::string_view name, std::string& value) { ReadName(name, value, Kind::Prefab); }
    void ReadPrefab(std::string_view name, std::vector<std::string>& value) {
        ReadNames(name, value, Kind::Prefab);
    }

    // An enumeration written by its names: f.ReadEnum("type", c.type, {{"Mesh", Type::Mesh}, ...}).
    template <class E>
    void ReadEnum(std::string_view name, E& value,
                  std::initializer_list<std::pair<std::string_view, E>> table) {
        if (Replayed(name, value))
            return;
        const nlohmann::json* j = Take(name);
        if (!j) {
            Noted<E>(name, nullptr);
            return;
        }
        if (j->is_string())
            for (const auto& [text, v] : table)
                if (text == j->get_ref<const std::string&>()) {
                    value = v;
                    Noted(name, &value);
                    return;
                }
        std::vector<std::string_view> names;
        for (const auto& entry : table)
            names.push_back(entry.first);
        Problem(name, ExpectedOneOf(names, *j));
        Noted<E>(name, nullptr);
    }

    // A list of enumeration values written by their names, each turned into a value by `parse` (which
    // returns an empty optional for a name it does not know); `expected` names the kind in messages.
    template <class E, class Parse>
    void ReadEnumList(std::string_view name, std::vector<E>& value, Parse parse, std::string_view expected) {
        if (Replayed(name, value))
            return;
        const nlohmann::json* j = Take(name);
        if (!j || !j->is_array()) {
            if (j)
                Problem(name,
                        "expected a list of " + std::string(expected) + " names, got " + DescribeJson(*j));
            Noted<std::vector<E>>(name, nullptr);
            return;
        }
        std::vector<E> values;
        for (std::size_t i = 0; i < j->size(); ++i) {
            const nlohmann::json& item = (*j)[i];
            const auto v = item.is_string() ? parse(item.get_ref<const std::string&>()) : std::nullopt;
            if (v)
                values.push_back(*v);
            else
                Problem(fmt::format("{}[{}]", name, i),
                        "expected a " + std::string(expected) + " name, got " + DescribeJson(item));
        }
        value = std::move(values);
        Noted(name, &value);
    }

    // A list of records, each an object read by `readItem(T& item, FieldReader& fields)` with the same
    // strictness (unknown keys in an item are errors too).
    // The item reader fills in the item alone: a recorded list is copied whole, without running it again.
    template <class T, class F> void ReadList(std::string_view name, std::vector<T>& value, F&& readItem) {
        if (Replayed(name, value))
            return;
        const nlohmann::json* j = Take(name);
        if (!j || !j->is_array()) {
            if (j)
                Problem(name, "expected a list, got " + DescribeJson(*j));
            Noted<std::vector<T>>(name, nullptr);
            return;
        }
        bool live = false;
        std::vector<T> items;
        for (std::size_t i = 0; i < j->size(); ++i) {
            T item{};
            if (ReadRecord(fmt::format("{}[{}]", name, i), (*j)[i], item, readItem, live))
                items.push_back(std::move(item));
        }
        value = std::move(items);
        Noted(name, &value, live);
    }
    // One record, as an item of ReadList.
    template <class T, class F> void ReadObject(std::string_view name, T& value, F&& readFields) {
        if (Replayed(name, value))
            return;
        bool live = false;
        const nlohmann::json* j = Take(name);
        Noted(name, j && ReadRecord(std::string(name), *j, value, readFields, live) ? &value : nullptr, live);
    }

    // The raw value of a field for readers with their own format; it counts as read. Null when not given.
    const nlohmann::json* Take(std::string_view name);
    // Reports a field's problem with this reader's context (for readers' own checks).
    void Problem(std::string_view field, const std::string& message);
    // Reports every field that was given but never read. The loader calls it after a reader has run.
    void Finish();

private:
    enum class Kind { Sprite, Clip, Prefab };

    // Each ReadValue says whether it assigned `value`.
    template <class T> bool ReadValue(std::string_view field, const nlohmann::json& j, T& value) {
        if constexpr (std::is_enum_v<T>) {
            static_assert(!std::is_enum_v<T>, "read enumerations with ReadEnum and a table of their names");
            return false;
        } else {
            T read{};
            if (std::string why = JsonTo(j, read); !why.empty()) {
                Problem(field, why);
                return false;
            }
            value = std::move(read);
            return true;
        }
    }
    template <class T>
    bool ReadValue(std::string_view field, const nlohmann::json& j, std::vector<T>& value) {
        if (!j.is_array()) {
            Problem(field, "expected a list, got " + DescribeJson(j));
            return false;
        }
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            ReadValue(fmt::format("{}[{}]", field, i), j[i], items[i]);
        value = std::move(items);
        return true;
    }
    // Never recorded, so whether it assigned does not matter.
    template <class T> bool ReadValue(std::string_view field, const nlohmann::json& j, Ref<T>& value) {
        ReadRef(field, j, value);
        return false;
    }
    template <class T> void ReadRef(std::string_view field, const nlohmann::json& j, Ref<T>& value) {
        constexpr bool isObject = std::is_same_v<T, GameObject>;
        static_assert(isObject || std::is_base_of_v<Component, T>,
                      "a Ref field points at an object or component");
        std::string path;
        std::string typeName;
        if (!ReadRefSpec(field, j, isObject, path, typeName))
            return;
        const FieldTarget* target = FindTarget(field, path);
        if (!target)
            return;
        if constexpr (isObject) {
            if (!checking())
                value = target->object;
        } else {
            if (checking() && !typeName.empty() && !KnownType(field, typeName))
                return;
            for (const auto& [type, component] : target->components) {
                if (!typeName.empty() && type->name != typeName)
                    continue;
                if (T* found = dynamic_cast<T*>(component)) {
                    if (!checking())
                        value = found;
                    return;
                }
            }
            MissingComponent(field, path, typeName, std::type_index(typeid(T)));
        }
    }

    // `live` is set when the record read anything that depends on the instance's tree.
    template <class T, class F>
    bool ReadRecord(const std::string& field, const nlohmann::json& j, T& item, F& readItem, bool& live) {
        if (!j.is_object()) {
            Problem(field, "expected an object, got " + DescribeJson(j));
            return false;
        }
        const std::string context = fmt::format("{}: field {}", context_, field);
        FieldReader nested(&j, context, problems_, names_, tree_);
        nested.live_ = &live;
        readItem(item, nested);
        nested.Finish();
        return true;
    }

    // True when the recording gave this Read's outcome (assigned or left alone).
    template <class T> bool Replayed(std::string_view field, T& value) {
        if (!replay_ || diverged_)
            return false;
        const FieldRecording::Step* step = NextStep(field, &detail::fieldTypeKey<T>);
        if (!step || step->live)
            return false;
        if constexpr (detail::copyableField<T>)
            if (step->value)
                value = static_cast<const FieldRecording::Held<T>&>(*step->value).value;
        return true;
    }
    // After a Read that decoded: `assigned` is the value it set, or null when it set nothing.
    template <class T> void Noted(std::string_view field, const T* assigned, bool live = false) {
        live = live || detail::dependsOnTree<T> || !detail::copyableField<T>;
        if (live && live_)
            *live_ = true;
        if (!record_)
            return;
        FieldRecording::Step& step = record_->steps_.emplace_back();
        step.field = field;
        step.type = &detail::fieldTypeKey<T>;
        step.live = live;
        if constexpr (detail::copyableField<T>)
            if (assigned && !live)
                step.value = std::make_unique<FieldRecording::Held<T>>(*assigned);
    }
    const FieldRecording::Step* NextStep(std::string_view field, const void* type);

    void ReadName(std::string_view field, std::string& value, Kind kind);
    void ReadNames(std::string_view field, std::vector<std::string>& value, Kind kind);
    bool CheckName(std::string_view field, const std::string& name, Kind kind);
    bool ReadRefSpec(std::string_view field, const nlohmann::json& j, bool isObject, std::string& path,
                     std::string& typeName);
    const FieldTarget* FindTarget(std::string_view field, const std::string& path);
    bool KnownType(std::string_view field, const std::string& typeName);
    void MissingComponent(std::string_view field, const std::string& path, const std::string& typeName,
                          std::type_index wanted);
    static std::string ExpectedOneOf(const std::vector<std::string_view>& names, const nlohmann::json& got);

    const nlohmann::json* fields_;
    std::string_view context_;
    ContentProblems* problems_;
    const ContentNames* names_;
    const std::vector<FieldTarget>* tree_;
    std::vector<std::string> taken_; // while checking, for Finish
    FieldRecording* record_ = nullptr;
    const FieldRecording* replay_ = nullptr;
    std::size_t replayAt_ = 0;
    bool diverged_ = false;
    bool* live_ = nullptr; // a record's reader tells its list that the items depend on the tree
};

} // namespace Engine
