/*
 * Puts a level's task into words: a target phrase and a limit phrase, joined by a space, are
 * looked up under keys built from enum names and have their numbers filled in. Describe does this
 * for any profile; Awake finds the text to write to and OnEnable fills it from LevelProfile::main.
 * RequriedLocalizationKeys builds its keys from the same prefixes, so a prefix changed in one
 * place must change in the other.
 */
#include "ui/TargetDescriptionDisplay.h"

#include "core/LevelProfile.h"
#include "engine/Text.h"
#include "ui/DinaLabel.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk {

namespace {

// Phrases hold {0} where the number goes.
std::string Fill(std::string phrase, const std::string& value) {
    DinaLabel::ReplaceAll(phrase, "{0}", value);
    return phrase;
}

// Jelly and Block numbers are counted from the slots, the others are stored in the profile. The
// slots are dereferenced before the switch, so the level must have them whatever its target.
std::string TargetNumber(const LevelProfile& level) {
    const auto& slots = *level.slots;
    switch (level.target) {
    case FieldTarget::None:
        return fmt::format("{}", level.firstStarScore);
    case FieldTarget::Jelly:
        return fmt::format("{}", std::count_if(slots.begin(), slots.end(),
                                               [](const SlotSettings& s) { return s.jelly_level > 0; }));
    case FieldTarget::Block:
        return fmt::format("{}", std::count_if(slots.begin(), slots.end(), [](const SlotSettings& s) {
                               return s.block_type == "Block";
                           }));
    case FieldTarget::SugarDrop:
        return fmt::format("{}", level.targetSugarDropsCount);
    // Describe does not ask for a number for these two targets.
    case FieldTarget::Color:
    case FieldTarget::Jam:
        break;
    }
    return {};
}

} // namespace

std::string TargetDescriptionDisplay::Describe(const LevelProfile& level) {
    std::string target = LocalizationAssistant::Phrase("targetdescription_" +
                                                       std::string(FieldTargets::ToString(level.target)));
    if (level.target != FieldTarget::Color && level.target != FieldTarget::Jam)
        target = Fill(std::move(target), TargetNumber(level));
    std::string limit = LocalizationAssistant::Phrase("limitationdescription_" +
                                                      std::string(Limitations::ToString(level.limitation)));
    // Time is written in the label's time format and Moves as a plain number; with another
    // limitation the phrase stays as it is.
    if (level.limitation == Limitation::Time)
        limit = Fill(std::move(limit), DinaLabel::CurrentTimeFormat(static_cast<float>(level.limit)));
    else if (level.limitation == Limitation::Moves)
        limit = Fill(std::move(limit), fmt::format("{}", level.limit));
    return target + " " + limit;
}

void TargetDescriptionDisplay::Awake() {
    if (!text)
        text = GetComponent<Engine::Text>();
}

void TargetDescriptionDisplay::OnEnable() {
    Engine::Text* label = text.get();
    if (!label)
        return;
    // Cleared first, so that without a current level the label is empty instead of keeping older
    // text.
    label->text.clear();
    if (const LevelProfile* level = LevelProfile::main.get())
        label->text = Describe(*level);
}

std::vector<std::string> TargetDescriptionDisplay::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const std::string_view target : FieldTargets::names) {
        keys.push_back("targetdescription_" + std::string(target));
        keys.push_back("targetmodename_" + std::string(target));
    }
    for (const std::string_view limitation : Limitations::names)
        keys.push_back("limitationdescription_" + std::string(limitation));
    return keys;
}

} // namespace Zelk
