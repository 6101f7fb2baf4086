/*
 * Checks that what the game tables name can really be made from the content's prefabs. Find turns
 * a kind's name into its catalogue row, TemplatesOf turns the row into prefab names, and Missing
 * and Carries ask about those prefabs. CheckPowerupContent uses them to go through the catalogue,
 * the match combinations, the debug panel's choice and the mixes in turn, adding a line to the
 * report per problem. The mix operations must be registered before it runs, since it asks
 * Mix::IsRegistered about each.
 */
#include "game/PowerupCheck.h"

#include "board/Chip.h"
#include "core/ChipInfo.h"
#include "core/GameData.h"
#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/Prefab.h"
#include "powerups/PowerupComponents.h"
#include "session/MatchingConfig.h"
#include "session/Mix.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk {

namespace {

// The templates a kind is made from: one, or one per chip colour.
std::vector<std::string> TemplatesOf(const ChipInfo& info) {
    if (!info.color)
        return {info.contentName};
    // Names are contentName followed directly by the colour: a contentName of "Bomb" and a colour
    // "Red" would give "BombRed". There are as many as Chip::chipTypes has entries.
    std::vector<std::string> names;
    for (const char* colour : Chip::chipTypes)
        names.push_back(info.contentName + colour);
    return names;
}

// The result points into data.chipInfos, so it holds only while that list is unchanged; an unknown
// kind gives null, which callers must test.
const ChipInfo* Find(const GameData& data, std::string_view kind) {
    const auto it = std::find_if(data.chipInfos.begin(), data.chipInfos.end(),
                                 [kind](const ChipInfo& i) { return i.name == kind; });
    return it == data.chipInfos.end() ? nullptr : &*it;
}

// The first template of the kind the content lacks; empty when all exist.
std::string Missing(const Engine::Content& content, const ChipInfo& info) {
    for (const std::string& name : TemplatesOf(info))
        if (!content.FindPrefab(name))
            return name;
    return {};
}

// Looks at the root object only; a component on a child does not count.
bool Carries(const Engine::Prefab& prefab, std::string_view component) {
    return std::any_of(
        prefab.root().components.begin(), prefab.root().components.end(),
        [component](const Engine::PrefabComponent& c) { return c.type && c.type->name == component; });
}

} // namespace

void CheckPowerupContent(const Engine::Content& content, const GameData& data, const MatchingConfig& matching,
                         const std::filesystem::path& dataDir, ContentReport& report) {
    const std::string config = (dataDir / "config").generic_string();
    for (std::size_t i = 0; i < data.chipInfos.size(); ++i) {
        const ChipInfo& info = data.chipInfos[i];
        if (const std::string missing = Missing(content, info); !missing.empty())
            report.errors.push_back(
                fmt::format("{}/chipInfos.json: entry {}: contentName: the kind {} is made "
                            "from \"{}\", which no file of prefabs/ has",
                            config, i + 1, info.name, missing));
    }

    // A kind absent from the catalogue is passed over here, as it has no row to take template
    // names from. A kind already reported above gets a second line that tells which match runs
    // into the gap.
    for (const Combinations& row : matching.combinations)
        if (const ChipInfo* info = Find(data, row.chip))
            if (const std::string missing = Missing(content, *info); !missing.empty())
                report.errors.push_back(
                    fmt::format("{}/combinations.json: row of priority {}: chip: a match "
                                "of this shape would leave a {}, but \"{}\" has no template",
                                config, row.priority, row.chip, missing));

    // The debug panel's "Add a bomb" picks any kind of the catalogue but the plain ones.
    for (const ChipInfo& info : data.chipInfos) {
        if (info.name == "SimpleChip" || info.name == "Stone" || info.name == "Sugar")
            continue;
        if (const std::string missing = Missing(content, info); !missing.empty())
            report.errors.push_back(fmt::format("debug action \"Add a bomb\": it may pick {}, which has no "
                                                "template \"{}\"; the bomb would replace a chip with nothing",
                                                info.name, missing));
    }

    // Every operation the table may name is one a power-up kind has registered, so no row does nothing.
    for (const Mix::OperationName& operation : Mix::operations)
        if (!Mix::IsRegistered(operation.name))
            report.errors.push_back(
                fmt::format("{}/mixes.json: the mix operation {} is listed, but no power-up "
                            "kind registers it; a row naming it would do nothing",
                            config, operation.name));

    for (std::size_t i = 0; i < matching.mixes.size(); ++i) {
        const Mix& row = matching.mixes[i];
        // An unknown function name gives null and so an empty owner, and the row is passed over
        // below.
        const Mix::OperationName* operation = Mix::FindOperation(row.function);
        const std::string_view owner = operation ? operation->owner : std::string_view();
        const ChipInfo* info = Find(data, row.pair.a);
        if (owner.empty() || !info)
            continue;
        // Templates that do not exist are skipped, being reported from the catalogue above. The
        // break keeps it to one line per row: if five colours of a kind lack the owner's
        // component, only the first is named.
        for (const std::string& name : TemplatesOf(*info))
            if (const Engine::Prefab* prefab = content.FindPrefab(name); prefab && !Carries(*prefab, owner)) {
                report.errors.push_back(
                    fmt::format("{}/mixes.json: entry {}: function: {} is run by a {}, but "
                                "\"{}\" of pair.a {} has none; name the kind that offers it "
                                "first",
                                config, i + 1, row.function, owner, name, row.pair.a));
                break;
            }
    }
}

} // namespace Zelk
