#include "lab/ContentCheck.h"

#include "ads/AdsConfig.h"
#include "audio/AudioLibrary.h"
#include "board/RefillMap.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelFile.h"
#include "core/SlotSettings.h"
#include "game/GameStart.h"
#include "lab/PhraseCheck.h"
#include "lab/PowerupCheck.h"
#include "lab/StoreCheck.h"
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
#include <map>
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

// Runs one reader and turns what it throws into problem lines; whatever else a reader lets escape is a
// problem line too, never the end of the check.
template <class Read> void Collect(const std::filesystem::path& dataDir, CheckReport& report, Read read) {
    try {
        read();
    } catch (const Engine::ContentError& e) {
        report.errors.insert(report.errors.end(), e.problems().begin(), e.problems().end());
    } catch (const std::runtime_error& e) {
        AddLines(e.what(), report.errors);
    } catch (const std::exception& e) {
        report.errors.push_back(
            fmt::format("{}: a reader stopped on: {}", dataDir.generic_string(), e.what()));
    }
}

std::string Cells(const std::vector<int2>& cells) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i)
        shown.push_back(fmt::format("({}, {})", cells[i].x, cells[i].y));
    std::string out = fmt::format("{}", fmt::join(shown, ", "));
    if (cells.size() > shown.size())
        out += fmt::format(" and {} more", cells.size() - shown.size());
    return out;
}

// Chip kinds and blockers the levels name (their legends may name anything) that the game does not know:
// it leaves those out of the board without a word, so the check says it.
void CheckLevelNames(const std::filesystem::path& dataDir, const std::vector<std::string>& chipNames,
                     const Engine::Content& content, CheckReport& report) {
    const LevelFile::IndexResult index = LevelFile::LoadLevelIndex(dataDir);
    for (std::string& problem : RefillMap::Problems(index))
        report.errors.push_back(std::move(problem));
    for (const auto& [number, level] : index.levels) {
        const auto file = index.files.find(number);
        const std::string prefix =
            fmt::format("{}: level {}", file != index.files.end() ? file->second : "?", number);
        std::map<std::string, std::vector<int2>> chips, blocks;
        for (const SlotSettings& s : *level->slots) {
            if (!s.chip.empty() && !chipNames.empty() &&
                std::find(chipNames.begin(), chipNames.end(), s.chip) == chipNames.end())
                chips[s.chip].push_back(s.position);
            if (!s.block_type.empty() && !content.FindPrefab(s.block_type))
                blocks[s.block_type].push_back(s.position);
        }
        for (const auto& [name, cells] : chips)
            report.warnings.push_back(fmt::format(
                "{}: board.chips: chip kind \"{}\" is not in the chip catalogue (config/chipInfos.json); the "
                "game leaves it out at {}",
                prefix, name, Cells(cells)));
        for (const auto& [name, cells] : blocks)
            report.warnings.push_back(
                fmt::format("{}: board.blocks: blocker \"{}\" is not a template of the content (prefabs/); "
                            "the game leaves it out at {}",
                            prefix, name, Cells(cells)));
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
    std::optional<GameData> data;
    Collect(dataDir, report, [&] {
        data = GameData::Read(dataDir);
        report.warnings = data->warnings;
        for (const ChipInfo& info : data->chipInfos)
            chipNames.push_back(info.name);
    });

    // The match-shape and mix tables name chip kinds; check them against the catalogue when it loaded.
    std::optional<MatchingConfig> matching;
    Collect(dataDir, report, [&] { matching = MatchingConfig::Read(dataDir, chipNames); });
    Collect(dataDir, report, [&] { (void)AudioLibrary::Read(dataDir); });
    Collect(dataDir, report, [&] {
        const std::filesystem::path ads = dataDir / "config" / "ads.json";
        std::string why;
        if (const auto text = Engine::Resources(dataDir).ReadContent("config/ads.json", why)) {
            const AdsConfigResult read = AdsConfig::Parse(*text, ads.generic_string());
            report.errors.insert(report.errors.end(), read.errors.begin(), read.errors.end());
        } else {
            report.errors.push_back(ads.generic_string() + ": " + why +
                                    "; the advertising settings live there");
        }
    });
#if ZELK_HAVE_SDL
    // What only the desktop game reads: the art direction and the sound recipes.
    Collect(dataDir, report, [&] { (void)Sdl::ArtBook::Load(dataDir / "art.json"); });
    Collect(dataDir, report, [&] { (void)Sdl::SoundBook::Load(dataDir / "audio.json"); });
#endif

    Collect(dataDir, report, [&] {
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
        CheckStoreContent(content, data ? &*data : nullptr, panels, dataDir, report);
        if (data && matching)
            CheckPowerupContent(content, *data, *matching, dataDir, report);
        // The map names sprites, so it is checked against the content that just loaded.
        const std::filesystem::path map = dataDir / "map.json";
        std::string why;
        if (const auto text = resources.ReadContent("map.json", why)) {
            const MapFile::Result read = MapFile::Parse(*text, map.generic_string(), &content);
            report.errors.insert(report.errors.end(), read.errors.begin(), read.errors.end());
            // The levels run through the pieces' slots in order; one past the last slot has no button, so
            // no player can open it.
            if (read.value && data) {
                std::size_t slots = 0;
                for (const MapPiece& piece : read.value->pieces)
                    slots += piece.slots.size();
                if (data->levels.size() > slots)
                    report.warnings.push_back(fmt::format(
                        "{}: pieces: {} slots in all, but the index lists {} levels; levels {} to {} have no "
                        "button on the map",
                        map.generic_string(), slots, data->levels.size(), slots + 1, data->levels.size()));
            }
        } else {
            report.errors.push_back(map.generic_string() + ": " + why + "; the game needs its level map");
        }
        for (std::string& problem : GameStart::CheckGameScene(content))
            report.errors.push_back(std::move(problem));
        CheckLevelNames(dataDir, chipNames, content, report);
    });
    return report;
}

} // namespace Zelk::Lab
