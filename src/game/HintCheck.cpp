/*
 * Compares the hint table with what the levels really put before the player, and writes each
 * mismatch as a line into the report's errors. LevelElements reduces one level to a list of
 * element names. CheckHintContent runs it over the levels to learn where each name first comes,
 * then looks both ways: each hint against levels, sprites and phrases, and afterwards each first
 * appearance against the hints. Problems are collected, not thrown, so one run shows them
 * together.
 */
#include "game/HintCheck.h"

#include "core/GameData.h"
#include "core/LevelProfile.h"
#include "core/SlotSettings.h"
#include "engine/Content.h"
#include "ui/HintTable.h"
#include "ui/PhraseDocument.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace Zelk {

namespace {

// Appends in order of first appearance; the linear search drops repeats, and an empty name is
// ignored, so callers can pass slot fields unchecked.
void Add(std::vector<std::string>& out, const std::string& name) {
    if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
        out.push_back(name);
}

bool Named(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

std::vector<std::string> LevelElements(const LevelProfile& level) {
    std::vector<std::string> out;
    // Slots are only scanned for flags and names here; the list is put together afterwards, so its
    // order does not depend on where on the board an element lies, except among the blocks and
    // among the chips.
    bool jelly = false, jam = false, teleport = false;
    std::vector<std::string> blocks, chips;
    for (const SlotSettings& s : *level.slots) {
        jelly = jelly || s.jelly_level > 0;
        jam = jam || !s.jam.empty();
        teleport = teleport || s.teleport != int2::Null;
        Add(blocks, s.block_type);
        if (s.chip != "SimpleChip")
            Add(chips, s.chip);
    }
    // Jelly and jam are built only on the levels whose target they are.
    if (jelly && level.target == FieldTarget::Jelly)
        out.emplace_back("Jelly");
    if (jam && level.target == FieldTarget::Jam)
        out.emplace_back("Jam");
    if (teleport)
        out.emplace_back("Teleport");
    for (const std::string& b : blocks)
        Add(out, b);
    for (const std::string& c : chips)
        Add(out, c);
    // A level may also place a Sugar chip itself; going through Add keeps the name once.
    if (level.target == FieldTarget::SugarDrop)
        Add(out, "Sugar");
    return out;
}

void CheckHintContent(const Engine::Content& content, const GameData& data, const HintTable& hints,
                      const PhraseBook* phrases, const std::filesystem::path& dataDir,
                      ContentReport& report) {
    const std::string file = (dataDir / "config" / "hints.json").generic_string();
    const std::string levelsDir = (dataDir / "levels").generic_string();

    std::vector<std::string> known = {"Jelly", "Jam", "Teleport", "Block", "Branch", "Weed"};
    for (const ChipInfo& info : data.chipInfos)
        if (info.name != "SimpleChip")
            Add(known, info.name);

    // Where each element first comes, in play order. A name the game does not know is left out of the
    // board (the level check says so), so it is nothing the player meets.
    std::map<std::string, std::int32_t> first;
    std::vector<std::string> order;
    // emplace succeeds only for a name not yet in the map, so the earliest level wins. If levels 3
    // and 7 both bring Jam, first holds Jam at 3 and order gets it once. The map sorts by name, so
    // order is what remembers the play order.
    for (const auto& [number, level] : data.levels)
        for (const std::string& element : LevelElements(*level))
            if (Named(known, element) && first.emplace(element, number).second)
                order.push_back(element);

    const std::int32_t levelCount = static_cast<std::int32_t>(data.levels.size());
    for (std::size_t i = 0; i < hints.hints.size(); ++i) {
        const Hint& hint = hints.hints[i];
        const std::string at = fmt::format("{}: hint {} ({})", file, i + 1, hint.id);
        if (hint.level > levelCount)
            report.errors.push_back(fmt::format("{}: level: {} is not a level of the index ({} levels)", at,
                                                hint.level, levelCount));
        if (!content.HasSprite(hint.picture))
            report.errors.push_back(
                fmt::format("{}: picture: no sprite \"{}\" (sprites.json, art.json)", at, hint.picture));
        for (const std::string& element : hint.elements) {
            if (!Named(known, element)) {
                report.errors.push_back(
                    fmt::format("{}: elements: \"{}\" is nothing a board can hold (one of "
                                "{})",
                                at, element, fmt::join(known, ", ")));
                continue;
            }
            // An element that no level brings has no entry and draws no complaint, so a hint may
            // be ahead of the levels.
            const auto found = first.find(element);
            if (found != first.end() && found->second != hint.level)
                report.errors.push_back(
                    fmt::format("{}: level: {} is named at level {}, but level {} brings it "
                                "first",
                                at, element, hint.level, found->second));
        }
        if (phrases)
            for (const auto& [language, doc] : phrases->languages) {
                const auto shown = phrases->files.find(language);
                const std::string phraseFile =
                    shown != phrases->files.end() ? shown->second : std::string("languages");
                for (const std::string& key : {hint.title_key(), hint.text_key()})
                    if (!doc.phrases.contains(key))
                        report.errors.push_back(fmt::format("{}: no phrase \"{}\" for hint {} ({})",
                                                            phraseFile, key, hint.id, file));
            }
    }

    // A hint counts only at the exact level. If Jam first comes at level 3 and its sole hint says
    // 7, the loop above reports the hint and this one reports level 3, two lines for one mistake.
    for (const std::string& element : order) {
        const std::int32_t level = first[element];
        const bool named = std::any_of(hints.hints.begin(), hints.hints.end(), [&](const Hint& h) {
            return h.level == level && Named(h.elements, element);
        });
        if (!named)
            report.errors.push_back(
                fmt::format("{}: level {} is the first to bring {}, and no hint of {} names "
                            "it there; a player meets it unexplained",
                            levelsDir, level, element, file));
    }
}

} // namespace Zelk
