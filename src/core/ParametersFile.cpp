/*
 * Turns the JSON text of the tuning parameters into a GameParameters record. Parse starts from the
 * defaults, overwrites each field that is present and passes its check, and hands the two lists to
 * ReadWheel and ReadFeedbacks. They all report into one JsonChecker, so a single run gathers
 * problems from across the document instead of stopping at the first. The values read are handed
 * out only when that error list ends empty; otherwise the caller gets the defaults beside the
 * errors.
 */
#include "core/ParametersFile.h"

#include "core/JsonChecker.h"

#include <charconv>
#include <fmt/format.h>

namespace Zelk {

using nlohmann::json;

namespace {

// "id:count", as one piece of the stored inventory: the identifier may hold neither ':' nor ';'.
bool IsItemPiece(std::string_view piece) {
    // Splits at the first colon, so a second one lands in the count and fails there: "a:1:2"
    // leaves "1:2", where the number ends before the text does.
    const auto colon = piece.find(':');
    if (colon == 0 || colon == std::string_view::npos)
        return false;
    const std::string_view id = piece.substr(0, colon);
    const std::string_view count = piece.substr(colon + 1);
    if (id.find(';') != std::string_view::npos || count.empty())
        return false;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    // The number must fit 32 bits and use up the whole count: "life:1" passes, "life:1x" and
    // "life:99999999999" do not.
    return ec == std::errc() && end == count.data() + count.size();
}

// Appends the sectors to `out`, then checks the list as a whole. An entry that is not an object is
// dropped, but one with a bad field is still added with a fallback value, so the sector count
// below is not thrown off by it.
void ReadWheel(JsonChecker& check, const json& list, GameParameters& out) {
    const std::string field = "spinWheelRewards";
    if (!check.IsArray(list, field))
        return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = JsonChecker::Index(field, i);
        if (!check.IsObject(entry, at))
            continue;
        check.OnlyFields(entry, at, {"icon", "items", "probability"});
        SpinWheelReward reward;
        if (entry.contains("icon"))
            reward.icon = check.String(entry["icon"], JsonChecker::Join(at, "icon")).value_or("");
        if (entry.contains("probability"))
            reward.probability =
                check.Int(entry["probability"], JsonChecker::Join(at, "probability"), 0, INT32_MAX)
                    .value_or(1);
        if (entry.contains("items") && check.IsArray(entry["items"], JsonChecker::Join(at, "items"))) {
            const json& items = entry["items"];
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::string itemField = JsonChecker::Index(JsonChecker::Join(at, "items"), k);
                const auto piece = check.String(items[k], itemField);
                // A bad piece is reported and left out, while the other pieces of the sector are
                // still read.
                if (piece && !IsItemPiece(*piece))
                    check.Error(itemField,
                                fmt::format("expected an item and a count as \"id:count\", found {}",
                                            JsonChecker::Describe(items[k])));
                else if (piece)
                    reward.items.push_back(*piece);
            }
        }
        out.spinWheelRewards.push_back(std::move(reward));
    }
    // Counts the sectors kept, not the entries in the file, so a dropped entry can bring up this
    // message too. With no sectors at all, both checks are skipped.
    if (!out.spinWheelRewards.empty() && out.spinWheelRewards.size() < GameParameters::wheelSectors)
        check.Error(field, fmt::format("expected {} sectors or more, found {}", GameParameters::wheelSectors,
                                       out.spinWheelRewards.size()));
    else if (!out.spinWheelRewards.empty()) {
        // Summed in 64 bits, since two weights of INT32_MAX already make 4294967294, which a
        // 32-bit total could not hold. Sectors after the first `wheelSectors` do not enter the
        // sum.
        std::int64_t total = 0;
        for (std::size_t i = 0; i < GameParameters::wheelSectors; ++i)
            total += out.spinWheelRewards[i].probability;
        // The draw runs over the sum of the eight weights: it must be a positive 32-bit number.
        if (total <= 0 || total > INT32_MAX)
            check.Error(field,
                        fmt::format("expected the first {} probabilities to add up to 1 … {}, found {}",
                                    GameParameters::wheelSectors, INT32_MAX, total));
    }
}

// Works like ReadWheel entry by entry, but sets no minimum length. A field without a usable string
// becomes empty.
void ReadFeedbacks(JsonChecker& check, const json& list, GameParameters& out) {
    const std::string field = "feedbacks";
    if (!check.IsArray(list, field))
        return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = JsonChecker::Index(field, i);
        if (!check.IsObject(list[i], at))
            continue;
        check.OnlyFields(list[i], at, {"text", "audioClipName"});
        Feedback feedback;
        if (list[i].contains("text"))
            feedback.text = check.String(list[i]["text"], JsonChecker::Join(at, "text")).value_or("");
        if (list[i].contains("audioClipName"))
            feedback.audioClipName =
                check.String(list[i]["audioClipName"], JsonChecker::Join(at, "audioClipName")).value_or("");
        out.feedbacks.push_back(std::move(feedback));
    }
}

} // namespace

ParametersFile::Result ParametersFile::Parse(std::string_view text, const std::string& fileName) {
    JsonChecker check(fileName);
    GameParameters values;
    const auto doc = check.ParseText(text);
    // The root has no field name, so messages about it say "(file)". Text that does not parse
    // skips the whole block and goes straight to the result.
    if (doc && check.IsObject(*doc, "(file)")) {
        const json& d = *doc;
        check.OnlyFields(d, "",
                         {"square_combination", "chip_acceleration", "chip_max_velocity", "swap_duration",
                          "refilling_time", "dailyreward_hour", "lifes_limit", "slot_offset",
                          "music_volume_max", "ios_AppID", "spinWheelRewards", "feedbacks"});
        // Assigns only when the key is present and `read` returns a value; otherwise the field
        // keeps its default. The name is passed on to `read` so that its message can point at the
        // field.
        auto take = [&](const char* name, auto& field, auto read) {
            if (d.contains(name))
                if (auto v = read(d[name], name))
                    field = *v;
        };
        take("square_combination", values.square_combination,
             [&](const json& v, const char* n) { return check.Bool(v, n); });
        // The ranges keep play sane: a chip that never gets anywhere makes a play that never ends, and a
        // distance far beyond the screen overflows the renderer's pixel arithmetic.
        const auto within = [&](const ParametersFile::Range& r) {
            // The returned lambda holds its own copy of the range, because it runs after `within`
            // has returned; `check` outlives both and is taken by reference.
            return [&check, r](const json& v, const char* n) { return check.Number(v, n, r.min, r.max); };
        };
        take("chip_acceleration", values.chip_acceleration, within(ParametersFile::chipAcceleration));
        take("chip_max_velocity", values.chip_max_velocity, within(ParametersFile::chipMaxVelocity));
        take("swap_duration", values.swap_duration, within(ParametersFile::swapDuration));
        take("refilling_time", values.refilling_time,
             [&](const json& v, const char* n) { return check.Int(v, n, 1, 24 * 60); });
        take("dailyreward_hour", values.dailyreward_hour,
             [&](const json& v, const char* n) { return check.Int(v, n, 0, 23); });
        take("lifes_limit", values.lifes_limit,
             [&](const json& v, const char* n) { return check.Int(v, n, 1, 99); });
        take("slot_offset", values.slot_offset, within(ParametersFile::slotOffset));
        take("music_volume_max", values.music_volume_max,
             [&](const json& v, const char* n) { return check.Number(v, n, 0, 1); });
        take("ios_AppID", values.ios_AppID, [&](const json& v, const char* n) { return check.String(v, n); });
        if (d.contains("spinWheelRewards"))
            ReadWheel(check, d["spinWheelRewards"], values);
        if (d.contains("feedbacks"))
            ReadFeedbacks(check, d["feedbacks"], values);
    }
    Result result;
    result.errors = check.TakeErrors();
    // One error anywhere withholds all values, the correctly read ones included, so no
    // half-applied record gets out.
    if (result.errors.empty())
        result.values = std::move(values);
    return result;
}

} // namespace Zelk
