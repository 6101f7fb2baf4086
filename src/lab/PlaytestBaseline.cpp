/*
 * Reads a JSON report written by Playtest::Json back into a win rate per level, for use as a
 * baseline. FromJson checks each value it takes through Field and Whole, and the first thing wrong
 * ends the reading with an exception that names the file and the place in it. Values it does not
 * need, such as scores or the seed, are not looked at.
 */
#include "lab/PlaytestBaseline.h"

#include "engine/JsonValues.h"
#include "lab/Playtest.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Zelk::Lab {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(fmt::format("{}: {}: {}", file, where, what));
}

const json& Field(const json& object, const std::string& key, const std::string& file,
                  const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end())
        Fail(file, where.empty() ? key : where + "." + key, "missing");
    return *it;
}

// The range is tested on the wide value before it is narrowed to int, so 5000000000 is refused
// rather than cut to another number. A value written 3.0 is refused too, as it is not stored as an
// integer.
int Whole(const json& object, const std::string& key, int low, int high, const std::string& file,
          const std::string& where) {
    const json& v = Field(object, key, file, where);
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
        Fail(
            file, where.empty() ? key : where + "." + key,
            fmt::format("expected a whole number from {} to {}, got {}", low, high, Engine::DescribeJson(v)));
    return v.get<int>();
}

} // namespace

PlaytestBaseline PlaytestBaseline::FromJson(std::string_view text, const std::string& file) {
    std::string why;
    const std::optional<json> parsed = Engine::ParseJson(text, why);
    if (!parsed)
        Fail(file, "(file)", why);
    const json& doc = *parsed;
    if (!doc.is_object())
        Fail(file, "(file)", "expected the JSON report of zelk-lab play, got " + Engine::DescribeJson(doc));
    // Format and version come before everything else, so a foreign file or another version is
    // named as such instead of failing on some missing field.
    const json& format = Field(doc, "format", file, "");
    if (format != Playtest::kJsonFormat)
        Fail(file, "format",
             fmt::format("expected \"{}\": this is not the JSON report of zelk-lab play (play --json)",
                         Playtest::kJsonFormat));
    if (Whole(doc, "version", 0, 1'000'000, file, "") != Playtest::kJsonVersion)
        Fail(file, "version", fmt::format("this zelk-lab reads version {} only", Playtest::kJsonVersion));
    PlaytestBaseline out;
    out.file = file;
    // Optional, because the report leaves the build out when it is empty.
    if (const auto build = doc.find("build"); build != doc.end()) {
        if (!build->is_string())
            Fail(file, "build", "expected a text, got " + Engine::DescribeJson(*build));
        out.build = build->get<std::string>();
    }
    out.plays = Whole(doc, "plays", 1, 1'000'000, file, "");
    const json& levels = Field(doc, "levels", file, "");
    if (!levels.is_array())
        Fail(file, "levels", "expected a list, got " + Engine::DescribeJson(levels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string where = fmt::format("levels[{}]", i);
        const json& l = levels[i];
        if (!l.is_object())
            Fail(file, where, "expected an object, got " + Engine::DescribeJson(l));
        const json& name = Field(l, "level", file, where);
        std::string key;
        // Numbers and names share one text key, so the number 7 and the name "7" count as the same
        // level.
        if (name.is_number_integer() && name.get<long long>() >= 1 && name.get<long long>() <= 1'000'000)
            key = std::to_string(name.get<int>());
        else if (name.is_string() && !name.get<std::string>().empty())
            key = name.get<std::string>();
        else
            Fail(file, where + ".level",
                 "expected a level number or a level file's name, got " + Engine::DescribeJson(name));
        // Each count bounds the next: with 100 plays and 10 unfinished, at most 90 wins are
        // accepted, and the number of ended plays cannot go below 0. A level may have 0 plays, as
        // in a shard that got none.
        const int plays = Whole(l, "plays", 0, 1'000'000, file, where);
        const int unfinished = Whole(l, "unfinished", 0, plays, file, where);
        const int wins = Whole(l, "wins", 0, plays - unfinished, file, where);
        // The rate is worked out again from the counts, since the report's own `winRate` is
        // rounded to 4 decimals.
        if (!out.levels.emplace(key, WinRate::Of(wins, plays - unfinished)).second)
            Fail(file, where + ".level", fmt::format("level {} is listed twice", key));
    }
    return out;
}

} // namespace Zelk::Lab
