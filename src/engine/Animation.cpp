#include "engine/Animation.h"

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

// Events are met in the frame in which the clip's time reaches or passes them: from < event ≤ to, and
// from the very start of a clip (`fromStart`) also an event at its start time.
void CollectEvents(const AnimationClip& clip, float from, float to, bool fromStart,
                   std::vector<const AnimationEvent*>& out) {
    if (clip.events.empty())
        return;
    auto met = [&](double at) { return (at > from || (fromStart && at == from)) && at <= to; };
    const float length = clip.length;
    if (!clip.loop() || length <= 0) {
        for (const AnimationEvent& e : clip.events)
            if (met(e.time))
                out.push_back(&e);
        return;
    }
    // A long frame may pass a short looping clip's events more than once; each pass counts.
    const double first = std::floor(from / length);
    const double last = std::floor(to / length);
    for (double cycle = first; cycle <= last && cycle < first + 1000; ++cycle)
        for (const AnimationEvent& e : clip.events)
            if (met(cycle * length + e.time))
                out.push_back(&e);
}

// Weighted sums of one property over the playing clips.
struct Blend3 {
    Vector3 sum;
    float weight = 0;
    float z = 0;
    float zWeight = 0;
    void Add(Vector3 v, bool hasZ, float w) {
        sum += v * w;
        weight += w;
        if (hasZ) {
            z += v.z * w;
            zWeight += w;
        }
    }
    void ApplyTo(Vector3& target) const {
        if (weight > 0) {
            target.x = sum.x / weight;
            target.y = sum.y / weight;
        }
        if (zWeight > 0)
            target.z = z / zWeight;
    }
};

} // namespace

float AnimationState::localTime() const {
    const float length = clip_->length;
    if (length <= 0)
        return 0;
    if (!clip_->loop())
        return Clamp(time, 0.0f, length);
    const float t = std::fmod(time, length);
    return t < 0 ? t + length : t;
}

void Animation::Awake() {
    const Content* content = world().content();
    for (const std::string& name : clips) {
        const AnimationClip* c = content ? content->FindClip(name) : nullptr;
        if (c)
            AddClip(*c, name);
        else
            spdlog::debug("Animation on {}: no clip '{}'", gameObject().name, name);
    }
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty() && !IsPlaying())
        Play(clip);
}

void Animation::Update() {
    // A resting player is left at once, as Advance would leave it (with its event list emptied), and
    // sleeps until a clip is switched on: until then every frame would leave it so.
    if (Resting()) {
        due_.clear();
        SleepUpdate();
        return;
    }
    Advance(world().time().deltaTime);
}

AnimationState& Animation::AddClip(const AnimationClip& c, std::string name) {
    auto state = std::make_unique<AnimationState>(c, std::move(name));
    for (auto& existing : states_)
        if (existing->name() == state->name()) {
            if (fadeTarget_ == existing.get())
                DropFade();
            SwitchState(*existing, false); // the replacement starts stopped
            existing = std::move(state);
            return *existing;
        }
    states_.push_back(std::move(state));
    return *states_.back();
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        spdlog::debug("Animation on {}: cannot play unknown clip '{}'", gameObject().name, name);
        return false;
    }
    DropFade();
    for (auto& s : states_)
        if (s.get() != target) {
            SwitchState(*s, false);
            s->time = 0;
        }
    if (!target->enabled_) {
        target->time = 0;
        target->fresh_ = true;
    }
    SwitchState(*target, true);
    target->weight = 1;
    // The first pose shows at once, so a clip that grows an object from nothing never flashes it full size.
    Sample();
    return true;
}

bool Animation::Play() {
    return !clip.empty() && Play(clip);
}

void Animation::Stop() {
    DropFade();
    for (auto& s : states_) {
        SwitchState(*s, false);
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        if (fadeTarget_ == s)
            DropFade();
        SwitchState(*s, false);
        s->time = 0;
    }
}

bool Animation::IsPlaying() const {
    return playing_ > 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    // A name is held by one state at most (AddClip replaces), so this is that state's own flag; only the
    // playing states' names need reading (a dying chip asks by name every frame).
    if (playing_ == 0)
        return false;
    for (const auto& s : states_)
        if (s->enabled_ && s->name() == name)
            return true;
    return false;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (!target) {
        spdlog::debug("Animation on {}: cannot cross-fade to unknown clip '{}'", gameObject().name, name);
        return;
    }
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    if (!target->enabled_) {
        SwitchState(*target, true);
        target->time = 0;
        target->fresh_ = true;
        target->weight = 0;
    }
    fadeTarget_ = target;
    fadeLength_ = fadeLength;
    WakeUpdate();
}

void Animation::DropFade() {
    fadeTarget_ = nullptr;
    for (auto& s : states_)
        s->weight = 1;
}

void Animation::Advance(float deltaTime) {
    due_.clear();
    // Most players rest most of the time (a chip between its clips): with no clip playing and no fade
    // there is nothing to move, pose or call.
    if (Resting())
        return;
    for (auto& s : states_) {
        if (!s->enabled_)
            continue;
        const float from = s->time;
        float to = from + deltaTime * s->speed;
        if (!s->clip().loop())
            to = Clamp(to, 0.0f, s->length());
        if (to > from || (s->fresh_ && deltaTime * s->speed > 0))
            CollectEvents(s->clip(), from, to, s->fresh_, due_);
        s->time = to;
        if (deltaTime * s->speed != 0)
            s->fresh_ = false;
    }

    if (fadeTarget_) {
        const float step = deltaTime / fadeLength_;
        fadeTarget_->weight = std::min(1.0f, fadeTarget_->weight + step);
        for (auto& s : states_) {
            if (s.get() == fadeTarget_ || !s->enabled_)
                continue;
            s->weight = std::max(0.0f, s->weight - step);
            if (s->weight <= 0) {
                SwitchState(*s, false);
                s->time = 0;
                s->weight = 1;
            }
        }
        if (fadeTarget_->weight >= 1) {
            const bool othersDone = std::none_of(states_.begin(), states_.end(), [&](const auto& s) {
                return s.get() != fadeTarget_ && s->enabled_;
            });
            if (othersDone)
                fadeTarget_ = nullptr;
        }
    }

    Sample();

    // A once clip that has arrived at its end stops there, keeping its end pose.
    for (auto& s : states_) {
        if (!s->enabled_ || s->clip().loop())
            continue;
        if ((s->speed > 0 && s->time >= s->length()) || (s->speed < 0 && s->time <= 0)) {
            SwitchState(*s, false);
            if (fadeTarget_ == s.get())
                DropFade();
        }
    }

    if (due_.empty())
        return;
    // Handlers may play other clips, add clips or destroy the object; they see this frame's pose.
    std::vector<const AnimationEvent*> events;
    events.swap(due_);
    GameObject& object = gameObject();
    for (const AnimationEvent* e : events) {
        bool taken = false;
        const auto& components = object.components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->IsDestroyed())
                taken |= c->OnAnimationEvent(e->function, e->parameter);
        }
        if (!taken)
            spdlog::debug("Animation on {}: nobody takes event '{}'", object.name, e->function);
    }
    // The list goes back for the next frame's events, so passing them allocates nothing.
    if (due_.empty()) {
        events.clear();
        due_.swap(events);
    }
}

void Animation::Sample() {
    Blend3 position;
    Blend3 scale;
    float rotation = 0;
    float rotationWeight = 0;
    Color color{0, 0, 0, 0};
    float colorWeight = 0;
    for (const auto& s : states_) {
        if (!s->enabled_ || s->weight <= 0)
            continue;
        const AnimationClip& c = s->clip();
        const float t = s->localTime();
        const float w = s->weight;
        if (!c.position.empty())
            position.Add(c.position.Evaluate(t), c.positionHasZ, w);
        if (!c.scale.empty())
            scale.Add(c.scale.Evaluate(t), c.scaleHasZ, w);
        if (!c.rotation.empty()) {
            rotation += c.rotation.Evaluate(t) * w;
            rotationWeight += w;
        }
        if (!c.color.empty()) {
            color = color + c.color.Evaluate(t) * w;
            colorWeight += w;
        }
    }
    Transform& t = transform();
    position.ApplyTo(t.localPosition);
    scale.ApplyTo(t.localScale);
    if (rotationWeight > 0)
        t.localRotation = rotation / rotationWeight;
    if (colorWeight > 0) {
        const Color c = color * (1.0f / colorWeight);
        // What the colour keys tint, walked in place (the class answers are remembered per class): a sprite
        // renderer's colour, else an interface graphic's.
        for (const auto& component : gameObject().components()) {
            Component* target = component.get();
            if (target->IsDestroyed())
                continue;
            if (target->Is<SpriteRenderer>())
                ComponentAs<SpriteRenderer>(target)->color = c;
            else if (target->Is<Graphic>())
                ComponentAs<Graphic>(target)->color = c;
        }
    }
}

} // namespace Engine
