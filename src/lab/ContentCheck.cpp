#include "lab/ContentCheck.h"

#include "ads/AdsConfig.h"
#include "audio/AudioLibrary.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/SlotSettings.h"
#include "engine/TextFile.h"
#include "lab/PhraseCheck.h"
#include "lab/PowerupCheck.h"
#include "progression/MapFile.h"
#include "session/MatchingConfig.h"
#include "ui/UiContent.h"
#if ZELK_HAVE_SDL
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/SoundBook.h"
#endif
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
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

// Runs one reader and turns what it throws into problem lines.
template <class Read> void Collect(CheckReport& report, Read read) {
    try {
        read();
    } catch (const Engine::ContentError& e) {
        report.errors.insert(report.errors.end(), e.problems().begin(), e.problems().end());
    } catch (const std::runtime_error& e) {
        AddLines(e.what(), report.errors);
    }
}

// The board quietly leaves a cell without its blocker when no template carries the blocker's name.
void CheckBlockers(const Level::Table& levels, const Engine::Content& content, CheckReport& report) {
    for (const auto& [number, level] : levels) {
        std::vector<std::string> missing;
        for (const SlotSettings& s : *level->slots)
            if (!s.block_type.empty() && !content.FindPrefab(s.block_type) &&
                std::find(missing.begin(), missing.end(), s.block_type) == missing.end()) {
                missing.push_back(s.block_type);
                report.warnings.push_back(fmt::format(
                    "level {}: cell ({}, {}): no template in data/prefabs is called \"{}\", so the board "
                    "leaves its cells without that blocker",
                    number, s.position.x, s.position.y, s.block_type));
            }
    }
}

} // namespace

CheckReport CheckContent(const std::filesystem::path& dataDir) {
    CheckReport report;
    if (!std::filesystem::is_directory(dataDir)) {
        report.errors.push_back(dataDir.string() + ": not a data folder");
        return report;
    }

    std::vector<std::string> chipNames;
    Level::Table levels;
    std::optional<GameData> data;
    try {
        data = GameData::Read(dataDir);
        report.warnings = data->warnings;
        for (const ChipInfo& info : data->chipInfos)
            chipNames.push_back(info.name);
        levels = data->levels;
    } catch (const std::runtime_error& e) {
        AddLines(e.what(), report.errors);
    }

    // The match-shape and mix tables name chip kinds; check them against the catalogue when it loaded.
    std::optional<MatchingConfig> matching;
    Collect(report, [&] { matching = MatchingConfig::Read(dataDir, chipNames); });
    Collect(report, [&] {
        if (const auto text = Engine::ReadTextFile(dataDir / "config" / "audio.json"))
            (void)AudioLibrary::Parse(*text, (dataDir / "config" / "audio.json").generic_string());
    });
    const std::filesystem::path ads = dataDir / "config" / "ads.json";
    if (const auto text = Engine::ReadTextFile(ads)) {
        const AdsConfigResult read = AdsConfig::Parse(*text, ads.generic_string());
        report.errors.insert(report.errors.end(), read.errors.begin(), read.errors.end());
    } else {
        report.errors.push_back(ads.generic_string() +
                                ": cannot be read; the advertising settings live there");
    }
#if ZELK_HAVE_SDL
    // What only the desktop game reads: the art direction and the sound recipes.
    Collect(report, [&] { (void)Sdl::ArtBook::Load(dataDir / "art.json"); });
    Collect(report, [&] { (void)Sdl::SoundBook::Load(dataDir / "audio.json"); });
#endif

    try {
        const Engine::Resources resources(dataDir);
        const Engine::Content content(resources);
        // The pages and panels, against the templates, clips and sprites just read; without a ui folder
        // the game would start on nothing.
        Engine::ContentProblems problems;
        UiContent ui;
        if (!std::filesystem::is_directory(dataDir / "ui"))
            problems.Add((dataDir / "ui").generic_string() + ": no such folder; the game's pages live there");
        else
            ui = UiContent::Read(dataDir, content, problems);
        report.errors.insert(report.errors.end(), problems.lines().begin(), problems.lines().end());
        std::vector<const Engine::Prefab*> panels;
        for (const auto& panel : ui.panels)
            panels.push_back(panel.get());
        CheckPhrases(content, dataDir, report, panels);
        CheckBlockers(levels, content, report);
        if (data && matching)
            CheckPowerupContent(content, *data, *matching, dataDir, report);
        // The map names sprites, so it is checked against the content that just loaded.
        const std::filesystem::path map = dataDir / "map.json";
        if (const auto text = Engine::ReadTextFile(map)) {
            const MapFile::Result read = MapFile::Parse(*text, map.generic_string(), &content);
            report.errors.insert(report.errors.end(), read.errors.begin(), read.errors.end());
        } else {
            report.errors.push_back(map.generic_string() + ": cannot be read; the game needs its level map");
        }
    } catch (const Engine::ContentError& e) {
        report.errors.insert(report.errors.end(), e.problems().begin(), e.problems().end());
    } catch (const std::runtime_error& e) {
        report.errors.push_back(e.what());
    }
    return report;
}

} // namespace Zelk::Lab
