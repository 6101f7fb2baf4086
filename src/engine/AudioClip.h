#pragma once

#include <string>
#include <utility>

namespace Engine {

// A sound by name; the backend synthesizes or loads it. The length is known when content says so; a
// length of 0 means unknown, and a source playing such a clip once counts as done after one frame, so
// nothing that waits for a sound can wait forever headless.
struct AudioClip {
    std::string name;
    float length = 0; // seconds

    AudioClip() = default;
    AudioClip(std::string name_, float length_ = 0) : name(std::move(name_)), length(length_) {}
    AudioClip(const char* name_) : name(name_) {}

    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

} // namespace Engine
