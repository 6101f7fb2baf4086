/*
 * Turns the text of a clips file into AnimationClip values. ParseList walks the list and gives
 * each object entry its own problem list, which ReadCurve and ReadEvents fill through a shared
 * FieldReader; the clip joins the result only if that list stays empty. One bad entry therefore
 * costs its own clip and leaves the others readable. The length has to be read before curves and
 * events, because their times are checked against it.
 */
#include "engine/AnimationClip.h"

#include "engine/FieldReader.h"
#include "engine/JsonValues.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine {

using nlohmann::json;

namespace {

// Keys are written [time, value]. For vectors `hasZ` tells whether the keys gave a depth.
template <class V>
void ReadCurve(FieldReader& fields, std::string_view name, float length, AnimationCurve<V>& curve,
               bool* hasZ) {
    const json* keys = fields.Take(name);
    // A missing curve is no problem: it stays empty, and the clip leaves that property alone.
    if (!keys)
        return;
    // An empty list is refused because AnimationCurve::Evaluate takes the first key of a non-empty
    // curve without checking.
    if (!keys->is_array() || keys->empty()) {
        fields.Problem(name, "expected a list of [time, value] keys, got " + DescribeJson(*keys));
        return;
    }
    // Size of the first key's value; 0 until a key has been read.
    std::size_t components = 0;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& key = (*keys)[i];
        const std::string where = fmt::format("{}[{}]", name, i);
        if (!key.is_array() || key.size() != 2) {
            fields.Problem(where, "expected a key [time, value], got " + DescribeJson(key));
            return;
        }
        float time = 0;
        V value{};
        if (std::string why = JsonTo(key[0], time); !why.empty()) {
            fields.Problem(where, "time: " + why);
            return;
        }
        if (std::string why = JsonTo(key[1], value); !why.empty()) {
            fields.Problem(where, "value: " + why);
            return;
        }
        if (time < 0 || time > length) {
            fields.Problem(where, fmt::format("time {} is outside the clip (0 … {})", time, length));
            return;
        }
        // Equal times are allowed and make a jump. With keys at 0, 1, 1 and 2, Evaluate(1) skips
        // both keys at 1 as upper ends and starts from the second of them, so it never divides by
        // a zero span.
        if (!curve.keys.empty() && time < curve.keys.back().time) {
            fields.Problem(where, fmt::format("time {} comes before the key ahead of it", time));
            return;
        }
        // Mixing [x, y] and [x, y, z] keys is refused, since a single flag per curve says whether
        // the depth is animated.
        if (hasZ) {
            if (components != 0 && key[1].size() != components) {
                fields.Problem(where, "all keys of a curve have the same number of components");
                return;
            }
            components = key[1].size();
        }
        curve.keys.push_back({time, value});
    }
    if (hasZ)
        *hasZ = components == 3;
}

void ReadEvents(FieldReader& fields, float length, std::vector<AnimationEvent>& events) {
    fields.ReadList("events", events, [](AnimationEvent& e, FieldReader& f) {
        if (!f.Has("time"))
            f.Problem("time", "an event needs a time");
        if (!f.Has("function"))
            f.Problem("function", "an event needs a function");
        f.Read("time", e.time);
        f.Read("function", e.function);
        f.Read("parameter", e.parameter);
    });
    // Checked before sorting, so that the index in the message is the event's place in the file.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].time < 0 || events[i].time > length)
            fields.Problem(fmt::format("events[{}]", i),
                           fmt::format("time {} is outside the clip (0 … {})", events[i].time, length));
    // Stable, so events with the same time keep their file order: times 0.5, 0.2, 0.5 become 0.2,
    // then the first 0.5, then the second.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

} // namespace

std::vector<AnimationClip> AnimationClip::ParseList(std::string_view file, std::string_view text,
                                                    ContentProblems& problems) {
    std::vector<AnimationClip> clips;
    const std::optional<json> parsed = ParseContentJson(file, text, problems);
    if (!parsed)
        return clips;
    if (!parsed->is_array()) {
        problems.Add(fmt::format("{}: expected a list of clips, got {}", file, DescribeJson(*parsed)));
        return clips;
    }
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const json& entry = (*parsed)[i];
        // The order of the tests matters: a const json object must not be indexed with a key it
        // lacks.
        const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
        // An entry without a usable name is called by its index from 0, so the third one is "#2".
        const std::string context = fmt::format(
            "{}: clip {}", file, named ? entry["name"].get<std::string>() : fmt::format("#{}", i));
        if (!entry.is_object()) {
            problems.Add(fmt::format("{}: expected an object, got {}", context, DescribeJson(entry)));
            continue;
        }
        // Kept apart from `problems`, which may already hold lines of earlier clips, so that
        // emptiness speaks for this clip alone.
        ContentProblems mine;
        FieldReader fields(&entry, context, &mine, nullptr, nullptr);
        AnimationClip clip;
        if (!named)
            mine.Add(fmt::format("{}: no \"name\"", context));
        fields.Read("name", clip.name);
        if (!entry.contains("length"))
            mine.Add(fmt::format("{}: no \"length\"", context));
        fields.Read("length", clip.length);
        if (clip.length < 0)
            fields.Problem("length", "a clip cannot last less than nothing");
        fields.ReadEnum("wrap", clip.wrapMode, {{"once", WrapMode::Once}, {"loop", WrapMode::Loop}});
        ReadCurve(fields, "position", clip.length, clip.position, &clip.positionHasZ);
        ReadCurve(fields, "scale", clip.length, clip.scale, &clip.scaleHasZ);
        ReadCurve<float>(fields, "rotation", clip.length, clip.rotation, nullptr);
        ReadCurve<Color>(fields, "color", clip.length, clip.color, nullptr);
        ReadEvents(fields, clip.length, clip.events);
        fields.Finish();
        // Compared with the accepted clips only: of two clips with one name the first good one
        // wins, and a refused clip does not reserve its name.
        if (named && std::any_of(clips.begin(), clips.end(),
                                 [&](const AnimationClip& c) { return c.name == clip.name; }))
            mine.Add(fmt::format("{}: the name is already taken by another clip", context));
        for (const std::string& line : mine.lines())
            problems.Add(line);
        if (mine.empty())
            clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace Engine
