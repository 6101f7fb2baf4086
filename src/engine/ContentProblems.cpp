/*
 * Collects distinct problem lines in the order they first came and turns them into one exception
 * whose text lists them, one indented line each.
 */
#include "engine/ContentProblems.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine {

namespace {
std::string Message(const std::string& what, const std::vector<std::string>& problems) {
    std::string out =
        fmt::format("{} ({} problem{}):", what, problems.size(), problems.size() == 1 ? "" : "s");
    for (const std::string& line : problems)
        out += "\n  " + line;
    return out;
}
} // namespace

void ContentProblems::Add(std::string line) {
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end())
        lines_.push_back(std::move(line));
}

void ContentProblems::ThrowIfAny(const std::string& what) const {
    if (!lines_.empty())
        throw ContentError(what, lines_);
}

// The base class is built before the member, so Message reads the lines before they are moved into
// problems_.
ContentError::ContentError(const std::string& what, std::vector<std::string> problems)
    : std::runtime_error(Message(what, problems)), problems_(std::move(problems)) {}

} // namespace Engine
