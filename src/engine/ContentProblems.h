#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// Loading content is strict but thorough: every problem of every file is collected, so one run shows an
// author all that is wrong, and only then does the load stop.
class ContentProblems {
public:
    // Each line names the file, the entry and the field ("data/prefabs/chips.json: prefab X: field y: ...").
    // The same line twice is kept once: a colour variant repeats its template's mistakes six times.
    void Add(std::string line);

    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Throws ContentError with every line when there is any.
    void ThrowIfAny(const std::string& what) const;

private:
    std::vector<std::string> lines_;
};

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& what, std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

} // namespace Engine
