#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/INeedLocalization.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace Zelk {

// A text label showing a fixed text or a phrase, with placeholders such as {score} filled from live values
// of the game ("words": the current level, the score, the moves left, the time to the next life ...).
class DinaLabel : public Engine::Component, public INeedLocalization {
public:
    // One placeholder: the text holds "{" + key + "}", and `value` names the word that fills it.
    struct Mask {
        std::string key;
        std::string value;
    };
    using Word = std::function<std::string()>;
    using WordTable = std::map<std::string, Word, std::less<>>;

    // Every word by name; filled on first use, never changed.
    static const WordTable& words();

    Engine::Ref<Engine::Text> label; // the text on the same object when not authored
    bool localized = false;
    std::string key;  // the phrase key when localized
    std::string text; // the fixed text otherwise
    bool update = false;
    float delay = 0.2f; // unscaled seconds between periodic redraws
    float lastTime = 0;
    std::vector<Mask> masks;
    // Nothing at all while every mask's word is empty, so the words' separator in the phrase ("{name}:
    // {description}") never stands alone.
    bool blankWhenEmpty = false;

    // Recomputes the text and puts it into the label.
    void UpdateLabel();
    // The raw text: the phrase of `key` when localized, else `text`.
    std::string GetText() const;
    // GetText with every mask's placeholder replaced by its word's value. A mask naming no word leaves its
    // placeholder as it is, so the author sees which one is wrong. Empty with `blankWhenEmpty` while every
    // word found is empty.
    std::string Compose() const;

    std::vector<std::string> RequriedLocalizationKeys() const override;

    // Every occurrence, left to right; a value that itself holds the placeholder is not replaced again.
    static void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value);
    // A number of seconds as the "CurrentTime" word shows it: whole minutes and the seconds cut to whole
    // numbers, each at least two digits (65 gives "01:05", 59.9 gives "00:59", 7500 gives "125:00").
    static std::string CurrentTimeFormat(float seconds);
    // The "NextLifeTimer" word from its inputs: "full"'s phrase when the lives are full, else the minutes
    // and seconds (hours dropped) to the next life, "00:00" once that moment has passed.
    static std::string NextLifeTimerFormat(int lifes, int lifesLimit, double secondsToNextLife);

protected:
    void Update() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
};

} // namespace Zelk
