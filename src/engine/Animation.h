#pragma once

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One clip as a player plays it.
class AnimationState {
public:
    AnimationState(const AnimationClip& clip, std::string name) : clip_(&clip), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    // Seconds since the clip began. A looping clip's time keeps growing past its length (its place in the
    // current cycle is localTime()); a once clip's stops at its length.
    float time = 0;
    float speed = 1;
    float weight = 1; // the clip's share of the pose while cross-fading
    // Playing. Switched by the player alone (Play, Stop, CrossFade, a clip's end), which counts its playing
    // clips.
    bool enabled() const { return enabled_; }

    float localTime() const;
    float normalizedTime() const { return clip_->length > 0 ? time / clip_->length : 1; }

private:
    friend class Animation;
    const AnimationClip* clip_;
    std::string name_;
    bool enabled_ = false;
    bool fresh_ = false; // started and not yet advanced: events at the start time are still ahead
};

// The animation player of an object. Its clips are named in data/clips.json; each frame it advances the
// playing clips in game time (deltaTime × the clip's speed), calls the events they pass, and poses the
// object: local position, scale and rotation, and the colour of the object's sprite renderers and
// interface graphics (images, texts).
//
// Play(name) stops every other clip; a clip that is already playing goes on from where it is, a stopped
// one starts from 0. A once clip stops at its end and keeps its end pose; IsPlaying turns false in that
// frame. CrossFade(name, t) lets the new clip take over over t seconds: while it fades, each property is
// the weighted mean of the playing clips that animate it, and the others stop once their weight is 0.
//
// Events reach every component of this object through Component::OnAnimationEvent, after the frame's pose
// is set, in time order; an event that nobody takes is only logged at debug level.
//
// Unknown clip names are quiet here (a debug message); content loading has already refused them in
// templates.
class Animation : public Component {
public:
    std::vector<std::string> clips; // names of clips, taken from the content when the player wakes
    std::string clip;               // the default clip; empty for none
    bool playAutomatically = true;  // play the default clip whenever the player is switched on

    bool Play(std::string_view name);
    bool Play(); // the default clip
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Poses the object from the playing clips at their current times, without advancing them or calling
    // events (for code that drives a clip's time by hand).
    void Sample();
    // Advances by `deltaTime` seconds as a frame does (Update uses the frame's game time).
    void Advance(float deltaTime);

    // Null for a name this player does not have.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    // Adds a clip under a name of the caller's choosing (a chip's authored clip list); an existing state of
    // that name is replaced.
    AnimationState& AddClip(const AnimationClip& clip, std::string name);
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void DropFade();
    // No clip playing and no fade: a frame changes nothing. Every player of the board is asked every frame
    // and most of them rest, so it is answered from a count instead of a walk of the states.
    bool Resting() const { return !fadeTarget_ && playing_ == 0; }
    // A resting player sleeps (SleepUpdate); a clip switched on wakes it.
    void SwitchState(AnimationState& s, bool on) {
        if (s.enabled_ != on) {
            s.enabled_ = on;
            playing_ += on ? 1 : -1;
            if (on)
                WakeUpdate();
        }
    }

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationState* fadeTarget_ = nullptr;
    int playing_ = 0; // states enabled
    float fadeLength_ = 0;
    std::vector<const AnimationEvent*> due_;
};

} // namespace Engine
