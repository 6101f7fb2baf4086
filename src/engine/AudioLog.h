#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Every sound a world started, in order, so headless tests and tools can read what was heard.
class AudioLog {
public:
    struct Entry {
        std::int64_t frame = 0;
        std::string source; // the object name of the AudioSource
        std::string clip;
        float volume = 1; // the source's volume times the one-shot's scale
        bool oneShot = false;
        bool muted = false; // the source was muted: logged, but silent
        int channel = 0;
    };

    void Record(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& entries() const { return entries_; }
    // The clip names in the order they were played.
    std::vector<std::string> clips() const;
    int Count(const std::string& clip) const;
    void Clear() { entries_.clear(); }

    // Channel numbers for new sources, unique within the world.
    int OpenChannel() { return ++lastChannel_; }

private:
    std::vector<Entry> entries_;
    int lastChannel_ = 0;
};

} // namespace Engine
