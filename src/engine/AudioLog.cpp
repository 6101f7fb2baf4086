/*
 * Answers queries by walking the whole log; muted sounds are included, and Count compares clip
 * names exactly.
 */
#include "engine/AudioLog.h"

#include <algorithm>

namespace Engine {

std::vector<std::string> AudioLog::clips() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.clip);
    return out;
}

int AudioLog::Count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.clip == clip; }));
}

} // namespace Engine
