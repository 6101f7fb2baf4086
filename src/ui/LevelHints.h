#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/INeedLocalization.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Zelk {

struct Hint;

// The first-time hints of the chosen level (config/hints.json) on a card. On the level's pop-up
// (`inLevel` false) the card comes up by itself while the level has a hint the player has not seen, and
// the `open` button brings it back afterwards; a hint shown is recorded in the profile. In the level
// (`inLevel` true) the card shows, once, the hints the pop-up first showed in this run, and goes by itself
// after `seconds`. Nothing here touches the board, the session or its random numbers.
class LevelHints : public Engine::Component, public INeedLocalization {
public:
    // The hints first shown on a pop-up in this run, still to be shown in their level.
    static thread_local std::vector<std::string> freshThisRun;

    bool inLevel = false;
    float seconds = 4;                     // how long the in-level card stays (game time)
    Engine::Ref<Engine::GameObject> card;  // the card: off while no hint is shown
    Engine::Ref<Engine::Image> picture;    // the hint's sprite
    Engine::Ref<Engine::Text> title;       // its title phrase
    Engine::Ref<Engine::Text> text;        // its text phrase
    Engine::Ref<Engine::Button> next;      // the next hint of the level, or the card away after the last
    Engine::Ref<Engine::Text> nextLabel;   // "Next" or "Got it"
    Engine::Ref<Engine::GameObject> open;  // the button that shows the card again (pop-up only)
    Engine::Ref<Engine::GameObject> badge; // "New!": on while the card shows a hint for the first time

    // The hint the card shows now; -1 while it is away.
    int shown() const { return shown_; }
    void Show(int index);
    void Hide();

    std::vector<std::string> RequriedLocalizationKeys() const override;

    static void ResetAll() { freshThisRun.clear(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine HideLater(int token);
    void Redraw();

    std::vector<const Hint*> hints_;
    int shown_ = -1;
    int token_ = 0;
    int refreshToken_ = 0;
};

} // namespace Zelk
