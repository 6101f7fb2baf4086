/*
 * Turns the two JSON tables of a data folder into checked match-shape and mix rows, and holds the
 * copy the process shares. Read loads each text and hands it to ParseCombinations or ParseMixes,
 * which check it entry by entry and gather problems in one error list; if that list is not empty
 * at the end, Read throws. Loaded calls Read on first need and stores the result under
 * loadedMutex, unless Keep has put tables there first.
 */
#include "session/MatchingConfig.h"

#include "core/GameData.h"
#include "core/JsonChecker.h"
#include "engine/Resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Zelk {

namespace {

// Each entry has a checker of its own, whose messages carry the entry's number; they are handed
// over here entry by entry, and those of the whole-file checker come last.
void Take(JsonChecker& check, std::vector<std::string>& errors) {
    auto e = check.TakeErrors();
    errors.insert(errors.end(), e.begin(), e.end());
}

// An empty catalogue switches the check off: every name then counts as known.
bool Known(const std::vector<std::string>& chipNames, const std::string& name) {
    return chipNames.empty() || std::find(chipNames.begin(), chipNames.end(), name) != chipNames.end();
}

// A chip-type name that must be present, non-empty and, when a catalogue is given, in it. `path` is how the
// messages name the field ("chip", "pair.a").
std::string ChipName(JsonChecker& check, const nlohmann::json& object, const std::string& key,
                     const std::string& path, const std::vector<std::string>& chipNames) {
    if (!object.contains(key)) {
        check.Error(path, "a chip-type name is needed");
        return {};
    }
    const nlohmann::json& value = object[key];
    // A value that yields no text becomes an empty name here; the is_string test below keeps the
    // "empty text" message for real strings.
    std::string name = check.String(value, path).value_or("");
    if (value.is_string() && name.empty())
        check.Error(path, "a chip-type name is needed, not an empty text");
    else if (!name.empty() && !Known(chipNames, name))
        check.Error(path, fmt::format("\"{}\" is not in the chip catalogue (config/chipInfos.json)", name));
    // The name is returned even when it was refused. The caller drops such a row because its
    // checker has errors, not because of the name.
    return name;
}

// On failure adds one line to `errors`, sets `ok` to false and returns an empty text. Callers must
// go by `ok`, since a file that exists but is empty gives the same text.
std::string ReadFile(const std::filesystem::path& dataDir, const std::string& name,
                     std::vector<std::string>& errors, bool& ok) {
    std::string why;
    std::optional<std::string> text = Engine::Resources(dataDir).ReadContent(name, why);
    ok = text.has_value();
    if (!ok) {
        errors.push_back(fmt::format("{}: file: {}", (dataDir / name).generic_string(), why));
        return {};
    }
    return std::move(*text);
}

} // namespace

void MatchingConfig::ParseCombinations(std::string_view text, const std::string& fileName,
                                       const std::vector<std::string>& chipNames, MatchingConfig& into,
                                       std::vector<std::string>& errors) {
    // The list may already hold problems of another file, so only its growth counts. With 2 errors
    // on entry, a clean text leaves it at 2 and the rows are kept; one bad entry makes it at least
    // 3 and `into` stays as it was.
    const std::size_t before = errors.size();
    JsonChecker file(fileName);
    bool squares = true;
    std::vector<Combinations> rows;
    const auto root = file.ParseText(text);
    if (root && file.IsObject(*root, "file")) {
        file.OnlyFields(*root, "file", {"squareCombination", "combinations"});
        // The switch may be left out and is then on, while the table itself must be there, even if
        // empty.
        if (root->contains("squareCombination"))
            squares = file.Bool((*root)["squareCombination"], "squareCombination").value_or(true);
        if (!root->contains("combinations"))
            file.Error("combinations", "the match-shape table is needed (an empty list for none)");
        else if (const nlohmann::json& list = (*root)["combinations"]; file.IsArray(list, "combinations"))
            for (std::size_t i = 0; i < list.size(); ++i) {
                const nlohmann::json& entry = list[i];
                // Entries are counted from 1 in messages: list[0] is reported as "entry 1".
                JsonChecker check(fmt::format("{}: entry {}", fileName, i + 1));
                if (check.IsObject(entry, "entry")) {
                    check.OnlyFields(entry, "entry",
                                     {"priority", "chip", "horizontal", "vertical", "square", "minCount"});
                    // A field the entry leaves out keeps the default that Combinations gives it;
                    // only the chip name is required.
                    Combinations row;
                    if (entry.contains("priority"))
                        row.priority =
                            check.Int(entry["priority"], "priority", INT32_MIN, INT32_MAX).value_or(0);
                    row.chip = ChipName(check, entry, "chip", "chip", chipNames);
                    if (entry.contains("horizontal"))
                        row.horizontal = check.Bool(entry["horizontal"], "horizontal").value_or(true);
                    if (entry.contains("vertical"))
                        row.vertical = check.Bool(entry["vertical"], "vertical").value_or(true);
                    if (entry.contains("square"))
                        row.square = check.Bool(entry["square"], "square").value_or(false);
                    if (entry.contains("minCount"))
                        row.minCount = check.Int(entry["minCount"], "minCount", 0, INT32_MAX).value_or(4);
                    // A bad row is left out but the loop goes on, so one run reports the problems
                    // of all entries.
                    if (!check.HasErrors())
                        rows.push_back(std::move(row));
                }
                Take(check, errors);
            }
    }
    // Must come before the size is compared, or a problem at file level, such as a missing table,
    // would not stop the rows from being stored.
    Take(file, errors);
    if (errors.size() != before)
        return;
    Combinations::Sort(rows);
    into.squareCombination = squares;
    into.combinations = std::move(rows);
}

void MatchingConfig::ParseMixes(std::string_view text, const std::string& fileName,
                                const std::vector<std::string>& chipNames, MatchingConfig& into,
                                std::vector<std::string>& errors) {
    // Works as in ParseCombinations: growth of the list, not its being empty, decides whether the
    // rows are kept. Mixes can thus be stored although the combinations before them failed.
    const std::size_t before = errors.size();
    JsonChecker file(fileName);
    std::vector<Mix> rows;
    const auto root = file.ParseText(text);
    if (root && file.IsArray(*root, "file"))
        for (std::size_t i = 0; i < root->size(); ++i) {
            const nlohmann::json& entry = (*root)[i];
            JsonChecker check(fmt::format("{}: entry {}", fileName, i + 1));
            if (check.IsObject(entry, "entry")) {
                check.OnlyFields(entry, "entry", {"pair", "function"});
                Mix row;
                if (!entry.contains("pair"))
                    check.Error("pair",
                                "the two chip-type names that mix are needed, as {\"a\": …, \"b\": …}");
                else if (const nlohmann::json& pair = entry["pair"]; check.IsObject(pair, "pair")) {
                    check.OnlyFields(pair, "pair", {"a", "b"});
                    row.pair.a = ChipName(check, pair, "a", "pair.a", chipNames);
                    row.pair.b = ChipName(check, pair, "b", "pair.b", chipNames);
                }
                if (!entry.contains("function")) {
                    check.Error("function", "the name of the mix operation is needed");
                } else if (auto function = check.String(entry["function"], "function")) {
                    // Looks in the fixed list of Mix::operations, not among the registered ones,
                    // so the table can be read before the power-ups have registered anything.
                    if (!Mix::FindOperation(*function)) {
                        std::vector<std::string_view> names;
                        for (const Mix::OperationName& operation : Mix::operations)
                            names.push_back(operation.name);
                        check.Error("function",
                                    fmt::format("\"{}\" is not a mix operation; expected one of {}",
                                                *function, fmt::join(names, ", ")));
                    }
                    row.function = std::move(*function);
                }
                // Only a row without errors is compared, and only with rows already accepted.
                // Compare ignores the order: after a row {a: X, b: Y}, a row {a: Y, b: X} is
                // refused too, because Mix::FindMix stops at the first match and would not reach
                // it.
                if (!check.HasErrors())
                    for (const Mix& earlier : rows)
                        if (earlier.Compare(row.pair.a, row.pair.b)) {
                            check.Error("pair", fmt::format("{} and {} are listed before; only the first row "
                                                            "would count",
                                                            row.pair.a, row.pair.b));
                            break;
                        }
                // Asked a second time because the search for an earlier row may just have added an
                // error.
                if (!check.HasErrors())
                    rows.push_back(std::move(row));
            }
            Take(check, errors);
        }
    Take(file, errors);
    if (errors.size() == before)
        into.mixes = std::move(rows);
}

// Goes on to the second file even when the first fails, so that a single exception lists the
// problems of both.
MatchingConfig MatchingConfig::Read(const std::filesystem::path& dataDir,
                                    const std::vector<std::string>& chipNames) {
    MatchingConfig config;
    std::vector<std::string> errors;
    bool ok = false;
    const std::filesystem::path combinations = dataDir / "config" / "combinations.json";
    std::string text = ReadFile(dataDir, "config/combinations.json", errors, ok);
    if (ok)
        ParseCombinations(text, combinations.generic_string(), chipNames, config, errors);
    const std::filesystem::path mixes = dataDir / "config" / "mixes.json";
    text = ReadFile(dataDir, "config/mixes.json", errors, ok);
    if (ok)
        ParseMixes(text, mixes.generic_string(), chipNames, config, errors);
    // A config filled from only one good file does not get out: any error at all ends in the
    // exception.
    if (!errors.empty())
        throw std::runtime_error(fmt::format("the matching tables in {} cannot be loaded:\n{}",
                                             dataDir.generic_string(), fmt::join(errors, "\n")));
    return config;
}

namespace {
std::mutex loadedMutex;
std::shared_ptr<const MatchingConfig> loadedTables; // guarded by loadedMutex
} // namespace

// The first tables win. Loaded hands out references into them, so replacing them later would leave
// callers with a reference to a destroyed object.
void MatchingConfig::Keep(std::shared_ptr<const MatchingConfig> tables) {
    const std::lock_guard lock(loadedMutex);
    if (!loadedTables)
        loadedTables = std::move(tables);
}

const MatchingConfig& MatchingConfig::Loaded() {
    // Static because it is returned by reference and has to outlive the call.
    static const MatchingConfig none;
    auto& loaded = loadedTables;

    // Comes before the look at the stored tables: without game data the empty ones are returned,
    // even if Keep has stored others.
    const GameData* data = GameData::TryGet();
    if (!data)
        return none;
    // Held while the files are read, so threads that arrive together wait for one read instead of
    // each doing their own.
    const std::lock_guard lock(loadedMutex);
    if (!loaded) {
        std::vector<std::string> names;
        for (const ChipInfo& info : data->chipInfos)
            names.push_back(info.name);
        // If Read throws, the assignment does not happen and the pointer stays null, which is what
        // makes the next call try again.
        loaded = std::make_shared<const MatchingConfig>(Read(data->dataDir, names));
    }
    // The reference stays good after the lock is released, since nothing replaces the tables once
    // they are set.
    return *loaded;
}

} // namespace Zelk
