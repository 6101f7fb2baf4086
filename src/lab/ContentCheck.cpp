#include "lab/ContentCheck.h"

#include "core/GameData.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Resources.h"

#include <sstream>
#include <stdexcept>

namespace Zelk::Lab {

namespace {

// GameData reports every problem line in its message, after a first summary line.
void AddLines(const std::string& message, std::vector<std::string>& out) {
    std::istringstream in(message);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const bool summary = first && line.find(": ") == std::string::npos;
        first = false;
        if (!summary)
            out.push_back(line);
    }
    if (out.empty())
        out.push_back(message);
}

} // namespace

CheckReport CheckContent(const std::filesystem::path& dataDir) {
    CheckReport report;
    if (!std::filesystem::is_directory(dataDir)) {
        report.errors.push_back(dataDir.string() + ": not a data folder");
        return report;
    }

    try {
        const GameData data = GameData::Read(dataDir);
        report.warnings = data.warnings;
    } catch (const std::runtime_error& e) {
        AddLines(e.what(), report.errors);
    }

    try {
        const Engine::Resources resources(dataDir);
        const Engine::Content content(resources);
        (void)content;
    } catch (const Engine::ContentError& e) {
        report.errors.insert(report.errors.end(), e.problems().begin(), e.problems().end());
    } catch (const std::runtime_error& e) {
        report.errors.push_back(e.what());
    }
    return report;
}

} // namespace Zelk::Lab
