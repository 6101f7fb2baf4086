#pragma once

#include <string>

namespace Zelk {

// Praise shown after a long cascade.
class ComboFeedback {
public:
    struct Feedback {
        std::string text;          // the praise, or its phrase key
        std::string audioClipName; // the sound played with it
    };
};

} // namespace Zelk
