#pragma once

#include <string>

namespace Zelk {

// One praise message of the tuning record's `feedbacks` (ComboFeedback::Feedback by the rules' name: the
// record lives here because the tuning record, at the bottom of the game, holds the list).
struct Feedback {
    std::string text;          // the praise, or its phrase key
    std::string audioClipName; // the sound played with it
};

} // namespace Zelk
