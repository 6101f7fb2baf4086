/*
 * Turns one part of a play test into JSON and back, and joins the parts into one run. ToJson
 * writes the run's settings and then the levels with their plays; FromJson reads the same fields
 * through the strict Fields reader and throws at the first that does not fit. Merge expects shards
 * of the kind FromJson accepts, with shard and play numbers complete and in range. A field added
 * to the writing side must be added to the reading side too, or it is refused as unknown.
 */
#include "lab/PlaytestShards.h"

#include "core/FieldTarget.h"
#include "core/Limitation.h"
#include "engine/JsonValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <set>
#include <stdexcept>

namespace Zelk::Lab {

namespace {

using json = nlohmann::json;

// Being noreturn, it lets callers use a checked value right after the call without a return of
// their own.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(fmt::format("{}: {}: {}", file, where, what));
}

// Reads the fields of one object strictly: each asked for once, and none left over.
class Fields {
public:
    // Keeps a reference to `object`, so the parsed document must outlive the reader. An empty
    // `where` stands for the top of the file: a name then comes out bare, as `seed`, not as
    // `levels[2].limit`.
    Fields(const json& object, std::string file, std::string where)
        : object_(object), file_(std::move(file)), where_(std::move(where)) {
        if (!object_.is_object())
            Fail(file_, where_.empty() ? "(file)" : where_,
                 "expected an object, got " + Engine::DescribeJson(object_));
    }

    // Marks the key as seen, which is what Done checks later; a field read around this method
    // would be reported as unknown.
    const json& Get(const std::string& key) {
        const auto it = object_.find(key);
        if (it == object_.end())
            Fail(file_, Name(key), "missing");
        seen_.insert(key);
        return *it;
    }
    template <typename T> T Read(const std::string& key) {
        T out{};
        // JsonTo gives back the reason it failed, and an empty text when `out` was filled.
        const std::string why = Engine::JsonTo(Get(key), out);
        if (!why.empty())
            Fail(file_, Name(key), why);
        return out;
    }
    // The value is compared as long long before it becomes an int, so 3000000000 is refused
    // instead of wrapping. A number written with a fraction, even 3.0, is no integer to the JSON
    // library and is refused too. Both bounds are allowed.
    int Whole(const std::string& key, int low, int high) {
        const json& v = Get(key);
        if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
            Fail(file_, Name(key),
                 fmt::format("expected a whole number from {} to {}, got {}", low, high,
                             Engine::DescribeJson(v)));
        return v.get<int>();
    }
    double Finite(const std::string& key, double low, double high) {
        const auto v = Read<double>(key);
        // Comparisons with NaN are false, so the range test alone would let it through; isfinite
        // stops it.
        if (!std::isfinite(v) || v < low || v > high)
            Fail(file_, Name(key), fmt::format("expected a number from {} to {}, got {}", low, high, v));
        return v;
    }
    // Must come after the last field of the object has been asked for, since a key not yet seen
    // counts as unknown.
    void Done() const {
        for (const auto& [key, value] : object_.items())
            if (!seen_.count(key))
                Fail(file_, Name(key), "unknown field");
    }
    std::string Name(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

private:
    const json& object_;
    std::string file_;
    std::string where_;
    std::set<std::string> seen_;
};

// The level without its plays. ToJson adds the plays to it, and Merge compares the levels of two
// shards through it, so a field added here also becomes a condition for merging and must be read
// in FromJson.
nlohmann::ordered_json LevelJson(const LabLevel& level) {
    nlohmann::ordered_json j;
    if (level.number > 0)
        j["level"] = level.number;
    else
        j["level"] = level.name;
    // A level without a profile is written as Moves, with the figures of a default LevelProfile
    // below, so that the strict reader still finds its fields.
    const bool time = level.profile && level.profile->limitation == Limitation::Time;
    j["limitation"] = time ? "Time" : "Moves";
    j["designed"] = level.profile ? level.profile->ai_difficult : 0.0f;
    // What the designers' page shows of the level, so merge needs no data folder.
    const LevelProfile fallback;
    const LevelProfile& p = level.profile ? *level.profile : fallback;
    j["target"] = FieldTargets::ToString(p.target);
    j["limit"] = p.limit;
    j["stars"] = {p.firstStarScore, p.secondStarScore, p.thirdStarScore};
    j["comment"] = level.comment;
    return j;
}

PlayResult ReadPlay(const json& value, const std::string& file, const std::string& where, int plays) {
    Fields f(value, file, where);
    PlayResult p;
    constexpr int kMax = std::numeric_limits<int>::max();
    // The upper bound matters later: Merge uses this number as an index into a vector of `plays`
    // results. With 100 plays, 0 to 99 pass.
    p.play = f.Whole("play", 0, plays - 1);
    p.finished = f.Read<bool>("finished");
    p.won = f.Read<bool>("won");
    p.score = f.Whole("score", std::numeric_limits<int>::min(), kMax);
    p.stars = f.Whole("stars", 0, 3);
    p.movesLeft = f.Whole("movesLeft", std::numeric_limits<int>::min(), kMax);
    p.timeLeft = static_cast<float>(f.Finite("timeLeft", -1e9, 1e9));
    // Frames are held in 64 bits, so Whole, which returns an int, does not serve here. Going
    // through Get still marks the field as seen.
    const json& frames = f.Get("frames");
    if (!frames.is_number_integer() || frames.get<long long>() < 0)
        Fail(file, f.Name("frames"),
             "expected a whole number 0 or more, got " + Engine::DescribeJson(frames));
    p.frames = frames.get<std::int64_t>();
    p.swaps = f.Whole("swaps", 0, kMax);
    p.seconds = f.Finite("seconds", 0, 1e9);
    p.movesAtWin = f.Whole("movesAtWin", std::numeric_limits<int>::min(), kMax);
    p.timeAtWin = static_cast<float>(f.Finite("timeAtWin", -1e9, 1e9));
    p.scoreAtWin = f.Whole("scoreAtWin", std::numeric_limits<int>::min(), kMax);
    p.targetLeft = f.Whole("targetLeft", 0, kMax);
    p.scoreShort = f.Whole("scoreShort", 0, kMax);
    f.Done();
    return p;
}

} // namespace

// Splits at the first slash and reads both halves as whole numbers. `2/8` gives k = 2 and n = 8;
// `2/8/1` fails because the second half, `8/1`, is not used up, and `0/8` fails the range. `why`
// is written on failure only.
std::optional<std::pair<int, int>> PlaytestShard::ParseSpec(std::string_view text, std::string& why) {
    const auto slash = text.find('/');
    int k = 0, n = 0;
    // from_chars stops at the first character it cannot use and skips no blanks, so its end must
    // be the end of the part: `8x`, ` 8` and `+8` are refused, as is a number too big for an int.
    const auto whole = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return !part.empty() && ec == std::errc() && end == part.data() + part.size();
    };
    // The order of the tests counts: without a slash, `slash + 1` would wrap to 0 and the whole
    // text would be read as N.
    if (slash == std::string_view::npos || !whole(text.substr(0, slash), k) ||
        !whole(text.substr(slash + 1), n) || n < 1 || n > 100000 || k < 1 || k > n) {
        why = fmt::format("--shard {}: expected K/N with 1 ≤ K ≤ N ≤ 100000, such as 2/8", text);
        return std::nullopt;
    }
    return std::pair{k, n};
}

// The field names must match those FromJson asks for. ordered_json keeps them in the order they
// are set, so the settings stand before the long list of levels.
nlohmann::ordered_json PlaytestShard::ToJson() const {
    nlohmann::ordered_json out;
    out["format"] = kFormat;
    out["version"] = kVersion;
    out["rulesVersion"] = rulesVersion;
    out["build"] = build;
    out["contentHash"] = contentHash;
    out["plays"] = options.plays;
    out["seed"] = options.seed;
    out["temperature"] = options.temperature;
    out["shard"] = fmt::format("{}/{}", options.shard, options.shards);
    out["profile"] = profile;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelPlays& level : levels) {
        nlohmann::ordered_json j = LevelJson(level.level);
        nlohmann::ordered_json results = nlohmann::ordered_json::array();
        // Each inner pair starts with a text, so the JSON library makes an object of the braces,
        // not a list of lists.
        for (const PlayResult& p : level.plays)
            results.push_back({{"play", p.play},
                               {"finished", p.finished},
                               {"won", p.won},
                               {"score", p.score},
                               {"stars", p.stars},
                               {"movesLeft", p.movesLeft},
                               {"timeLeft", p.timeLeft},
                               {"frames", p.frames},
                               {"swaps", p.swaps},
                               {"seconds", p.seconds},
                               {"movesAtWin", p.movesAtWin},
                               {"timeAtWin", p.timeAtWin},
                               {"scoreAtWin", p.scoreAtWin},
                               {"targetLeft", p.targetLeft},
                               {"scoreShort", p.scoreShort}});
        j["results"] = std::move(results);
        list.push_back(std::move(j));
    }
    out["levels"] = std::move(list);
    return out;
}

// Format and version come first, so that a foreign or older file is told so instead of failing on
// some field it lacks. The run's settings follow, and then the levels, whose checks need plays,
// shard and shards.
PlaytestShard PlaytestShard::FromJson(std::string_view text, const std::string& file) {
    std::string why;
    const std::optional<json> parsed = Engine::ParseJson(text, why);
    if (!parsed)
        Fail(file, "(file)", why);
    Fields f(*parsed, file, "");
    if (f.Read<std::string>("format") != kFormat)
        Fail(file, "format",
             fmt::format("expected \"{}\": this is not a shard file of zelk-lab play", kFormat));
    if (f.Whole("version", 0, std::numeric_limits<int>::max()) != kVersion)
        Fail(file, "version",
             fmt::format("this zelk-lab reads version {} only: play the shard again with this build",
                         kVersion));
    PlaytestShard s;
    s.rulesVersion = f.Whole("rulesVersion", 0, std::numeric_limits<int>::max());
    s.build = f.Read<std::string>("build");
    s.contentHash = f.Read<std::string>("contentHash");
    s.options.plays = f.Whole("plays", 1, 1'000'000);
    const json& seed = f.Get("seed");
    // The parser stores a whole number without a minus sign as unsigned, so the full 64-bit range
    // of seeds is accepted, while -1 and 1.0 are refused.
    if (!seed.is_number_unsigned())
        Fail(file, "seed", "expected a whole number 0 or more, got " + Engine::DescribeJson(seed));
    s.options.seed = seed.get<std::uint64_t>();
    s.options.temperature = f.Finite("temperature", 0, 1e6);
    // A spec that passes has 1 ≤ shard ≤ shards, which Merge needs for its index.
    const auto spec = ParseSpec(f.Read<std::string>("shard"), why);
    if (!spec)
        Fail(file, "shard", why);
    s.options.shard = spec->first;
    s.options.shards = spec->second;
    const json& profile = f.Get("profile");
    if (!profile.is_object())
        Fail(file, "profile", "expected an object, got " + Engine::DescribeJson(profile));
    // In the order it was written, as the report prints it (the text has been read once above, so this
    // reading cannot fail).
    s.profile = nlohmann::ordered_json::parse(text)["profile"];
    const json& levels = f.Get("levels");
    if (!levels.is_array())
        Fail(file, "levels", "expected a list, got " + Engine::DescribeJson(levels));
    // Must follow the reading of plays, shard and shards, as ShardPlays works from these options.
    // The same share is expected of each level in the file.
    const std::vector<int> share = Playtest::ShardPlays(s.options);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string where = fmt::format("levels[{}]", i);
        Fields lf(levels[i], file, where);
        LevelPlays level;
        const json& name = lf.Get("level");
        if (name.is_number_integer() && name.get<long long>() >= 1 && name.get<long long>() <= 1'000'000)
            level.level.number = name.get<int>();
        else if (name.is_string() && !name.get<std::string>().empty())
            level.level.name = name.get<std::string>();
        else
            Fail(file, where + ".level",
                 "expected a level number or a level file's name, got " + Engine::DescribeJson(name));
        // The file holds just the number of a numbered level, so the name is made from it: level
        // 12 is named "12".
        if (level.level.number > 0)
            level.level.name = std::to_string(level.level.number);
        // The level's own settings; the name hides the outer `profile`, which is the JSON of the
        // profile the plays started from.
        auto profile = std::make_shared<LevelProfile>();
        const std::optional<Limitation> limitation = Limitations::Parse(lf.Read<std::string>("limitation"));
        if (!limitation)
            Fail(file, where + ".limitation", "expected Moves or Time");
        profile->limitation = *limitation;
        profile->ai_difficult = static_cast<float>(lf.Finite("designed", -1e6, 1e6));
        const std::optional<FieldTarget> target = FieldTargets::Parse(lf.Read<std::string>("target"));
        if (!target)
            Fail(file, where + ".target", "expected a target: None, Jelly, Block, Color, SugarDrop or Jam");
        profile->target = *target;
        profile->limit = lf.Whole("limit", 0, 1'000'000);
        const json& stars = lf.Get("stars");
        if (!stars.is_array() || stars.size() != 3 ||
            !std::all_of(stars.begin(), stars.end(), [](const json& v) { return v.is_number_integer(); }))
            Fail(file, where + ".stars",
                 "expected the three star scores as whole numbers, got " + Engine::DescribeJson(stars));
        profile->firstStarScore = stars[0].get<int>();
        profile->secondStarScore = stars[1].get<int>();
        profile->thirdStarScore = stars[2].get<int>();
        level.level.comment = lf.Read<std::string>("comment");
        level.level.profile = profile;
        const json& results = lf.Get("results");
        if (!results.is_array())
            Fail(file, where + ".results", "expected a list, got " + Engine::DescribeJson(results));
        for (std::size_t r = 0; r < results.size(); ++r)
            level.plays.push_back(
                ReadPlay(results[r], file, fmt::format("{}.results[{}]", where, r), s.options.plays));
        lf.Done();
        // Exactly the plays of this shard, in order.
        std::vector<int> got;
        for (const PlayResult& p : level.plays)
            got.push_back(p.play);
        // Compares numbers, count and order at once, so a missing, repeated or misplaced play is
        // refused. Merge depends on this, as it does not check that each play was filled. The
        // message tests for an empty share first, because front() needs an element.
        if (got != share)
            Fail(file, where + ".results",
                 fmt::format(
                     "shard {}/{} of {} plays holds {} plays from play {}, {} apart; found {} other plays",
                     s.options.shard, s.options.shards, s.options.plays, share.size(),
                     share.empty() ? 0 : share.front(), s.options.shards, got.size()));
        s.levels.push_back(std::move(level));
    }
    f.Done();
    return s;
}

// Checks the shards against the first one, files them by shard number, then places their plays by
// play number, so the order in which the files are given does not change the order of the plays.
// `files` runs parallel to `shards` and serves for the messages.
PlaytestShard PlaytestShard::Merge(const std::vector<PlaytestShard>& shards,
                                   const std::vector<std::string>& files, bool anyBuild) {
    if (shards.empty())
        throw std::runtime_error("merge: no shard files given");
    const PlaytestShard& first = shards.front();
    // Leaves the plays out of the comparison, as they differ between the shards of one run.
    const auto levelsOf = [](const PlaytestShard& s) {
        std::vector<nlohmann::ordered_json> out;
        for (const LevelPlays& l : s.levels)
            out.push_back(LevelJson(l.level));
        return out;
    };
    const auto firstLevels = levelsOf(first);
    // One slot per shard number, null until that shard turns up, which reveals both doubles and
    // gaps. The pointers lead into `shards`, which stays unchanged throughout.
    std::vector<const PlaytestShard*> byIndex(static_cast<std::size_t>(first.options.shards), nullptr);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const PlaytestShard& s = shards[i];
        // The conditional yields a temporary string, which the reference keeps alive until the end
        // of this pass.
        const std::string& file = i < files.size() ? files[i] : std::string("shard");
        const auto differs = [&](const std::string& what) {
            Fail(file, what,
                 fmt::format("differs from {}: the shards come from different runs", files.front()));
        };
        if (s.rulesVersion != first.rulesVersion)
            Fail(file, "rulesVersion",
                 fmt::format(
                     "{} played under rules version {}, {} under rules version {}: seeded play differs "
                     "between them, so their shards are never one run",
                     file, s.rulesVersion, files.front(), first.rulesVersion));
        if (s.build != first.build && !anyBuild)
            Fail(
                file, "build",
                fmt::format("{} played on {}, {} on {}: builds may play the same seeds differently, so their "
                            "shards are not one run (merge --any-build joins them all the same)",
                            file, s.build, files.front(), first.build));
        if (s.contentHash != first.contentHash)
            differs("contentHash");
        if (s.options.plays != first.options.plays)
            differs("plays");
        if (s.options.seed != first.options.seed)
            differs("seed");
        if (s.options.temperature != first.options.temperature)
            differs("temperature");
        // Must stand before the index below: once N equals the first shard's N, K − 1 lies within
        // byIndex.
        if (s.options.shards != first.options.shards)
            differs("shard");
        if (s.profile != first.profile)
            differs("profile");
        // The order of the levels counts as well, since their plays are joined below by position
        // in the list, not by name.
        if (levelsOf(s) != firstLevels)
            differs("levels");
        const std::size_t k = static_cast<std::size_t>(s.options.shard - 1);
        if (byIndex[k])
            Fail(file, "shard", fmt::format("shard {}/{} is given twice", s.options.shard, s.options.shards));
        byIndex[k] = &s;
    }
    // Gaps can be told only after the loop above has placed every shard. k counts from 0, so an
    // empty slot 2 of 8 is reported as shard 3/8.
    for (std::size_t k = 0; k < byIndex.size(); ++k)
        if (!byIndex[k])
            throw std::runtime_error(fmt::format("merge: shard {}/{} is missing", k + 1, byIndex.size()));

    // The first shard supplies the settings and levels; its plays are copied too, but replaced
    // level by level below.
    PlaytestShard merged = first;
    // Has an effect only with `anyBuild`: shards of builds "a1", "b2" and "a1" give "a1; b2".
    for (const PlaytestShard& s : shards)
        if (merged.build.find(s.build) == std::string::npos)
            merged.build += "; " + s.build;
    // The joined run counts as one shard of one, which ToJson writes as 1/1.
    merged.options.shard = 1;
    merged.options.shards = 1;
    for (std::size_t l = 0; l < merged.levels.size(); ++l) {
        // Sized for the whole run and filled by index, so no sorting is needed: if one shard holds
        // plays 0 and 2 and another 1 and 3, the result is 0, 1, 2, 3.
        std::vector<PlayResult> all(static_cast<std::size_t>(first.options.plays));
        for (const PlaytestShard* s : byIndex)
            for (const PlayResult& p : s->levels[l].plays)
                all[static_cast<std::size_t>(p.play)] = p;
        merged.levels[l].plays = std::move(all);
    }
    return merged;
}

} // namespace Zelk::Lab
