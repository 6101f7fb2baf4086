#pragma once

#include "engine/ContentProblems.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A keyframed value. Between two keys the value is interpolated linearly; before the first key it holds
// the first key's value and after the last key the last one's. Keys are in time order.
template <class V> struct AnimationCurve {
    struct Key {
        float time;
        V value;
    };
    std::vector<Key> keys;

    bool empty() const { return keys.empty(); }
    V Evaluate(float t) const {
        if (t <= keys.front().time)
            return keys.front().value;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const Key& b = keys[i];
            if (t < b.time) {
                const Key& a = keys[i - 1];
                return Interpolate(a.value, b.value, (t - a.time) / (b.time - a.time));
            }
        }
        return keys.back().value;
    }

private:
    static V Interpolate(const V& a, const V& b, float u) {
        if constexpr (std::is_same_v<V, float>)
            return Lerp(a, b, u);
        else
            return V::Lerp(a, b, u);
    }
};

// A moment of a clip at which a function is called by name on the animated object's components
// (Component::OnAnimationEvent), with an optional text parameter.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string parameter;
};

enum class WrapMode { Once, Loop };

// A named animation from data/clips.json: a length, once or looping, curves on the object's local
// position, scale, rotation and colour, and timed events. A clip without curves still lasts its length,
// so whoever waits for it to finish waits.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    AnimationCurve<Vector3> position;
    AnimationCurve<Vector3> scale;
    AnimationCurve<float> rotation; // degrees
    AnimationCurve<Color> color;
    // Curves written with [x, y] keys leave the depth as it is.
    bool positionHasZ = false;
    bool scaleHasZ = false;
    std::vector<AnimationEvent> events; // in time order

    bool loop() const { return wrapMode == WrapMode::Loop; }

    // Reads a clips file: a list of clips. Problems go to `problems` as "<file>: clip <name>: ..."; the
    // clips that could be read are returned.
    static std::vector<AnimationClip> ParseList(std::string_view file, std::string_view text,
                                                ContentProblems& problems);
};

} // namespace Engine
