#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace Zelk {

// A part of the screen that pages show and hide, each way with an optional clip of its own animation.
// Clips run in unscaled time, so a pause page that stops the game still slides in.
class CPanel : public Engine::Component {
public:
    // Panels playing a clip right now. While it is above 0 page changes are dropped, and the routines that
    // choose or start levels wait for it to reach 0.
    static thread_local int uiAnimation;

    // A frozen panel is left alone by page changes until it is next switched on.
    bool freez = false;
    std::string hide; // clip played when hiding; empty: the panel goes off at once
    std::string show; // clip played when showing; empty: the panel just comes on
    std::string currentClip;
    // The panel's own animation player; the one on the same object when not given.
    Engine::Ref<Engine::Animation> anim;

    bool isPlaying() const { return isPlaying_; }
    // Counts in uiAnimation only on a real change.
    void SetIsPlaying(bool value);

    void SetVisible(bool visible, bool immediate);
    // Always starts the clip routine.
    void Play(const std::string& clip);
    // Starts the clip only when none plays on this panel.
    void PlayClip(const std::string& clip);
    Engine::Routine PlayClipRoutine(std::string clip);

protected:
    void Awake() override;
    void OnEnable() override;
    // A panel switched off or removed mid-clip ends its clip routine with it: its count must go too, or
    // every later page change would be dropped for good.
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool isPlaying_ = false;
    Engine::RoutineHandle clipRoutine_;
};

} // namespace Zelk
