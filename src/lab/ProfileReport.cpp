/*
 * Shows a player's profile as JSON, changes one stored field from a KEY=VALUE text, and carries
 * stored values from one key-value store to another. Json works on the loaded profile, while Set
 * and StoredProgress work on the raw stored values. Integers and texts are stored through
 * different calls, so a key must keep its kind in Set, Read and WriteInto alike.
 */
#include "lab/ProfileReport.h"

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "progression/UserProfileUtils.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace Zelk::Lab {

namespace {

// A moment of unspecified kind is printed as it stands, since there is no known zone to convert it
// from.
std::string LocalText(const Engine::Clock& clock, Engine::DateTime value) {
    const Engine::DateTime local =
        value.Kind() == Engine::DateTimeKind::Unspecified ? value : clock.ToLocalTime(value);
    std::string text = local.ToString();
    // Relies on ToString starting with a ten-character date such as 2026-12-24, so that index 10
    // is the separator before the time.
    text[10] = 'T';
    return text;
}

// The profile's texts and integers under their stored keys: FirstPass beside them.
constexpr const char* kFirstPass = "FirstPass";
// Read copies the keys listed here as text, and Set refuses a text key that is not among them. The
// three moments belong here too, because they are stored as a number in text form.
const char* const kTextKeys[] = {UserProfileUtils::kName,         UserProfileUtils::kLastSave,
                                 UserProfileUtils::kNextLifeTime, UserProfileUtils::kDailyReward,
                                 UserProfileUtils::kFacebookID,   UserProfileUtils::kInventory,
                                 UserProfileUtils::kScore,        UserProfileUtils::kHints};

// The whole text must be one number in the 32-bit range: "-5" passes, while "5x", "+5", "" and
// "2147483648" give nothing.
std::optional<std::int32_t> Int(std::string_view text) {
    std::int32_t value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || at != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The text as valid UTF-8: a stored text is whatever bytes were written, and JSON holds only UTF-8.
// Each sequence that is not UTF-8 becomes U+FFFD, and the field is named in `replaced`.
std::string Printable(const std::string& text, std::string_view field, std::vector<std::string>& replaced) {
    using nlohmann::json;
    // Writing the text out with the replacing handler and parsing it back undoes the JSON escapes,
    // so the result differs from the input only where bytes were replaced.
    std::string valid =
        json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
    if (valid != text && std::find(replaced.begin(), replaced.end(), field) == replaced.end())
        replaced.emplace_back(field);
    return valid;
}

} // namespace

// The optional fields are left out when empty, so a reader must not count on finding them.
nlohmann::ordered_json ProfileReport::Json(const UserProfile& p, const Engine::Clock& clock) {
    nlohmann::ordered_json j;
    std::vector<std::string> replaced;
    j["current_level"] = p.current_level;
    j["lives"] = p.GetItemCount("life");
    j["next_life_time"] = LocalText(clock, p.next_life_time);
    j["daily_reward"] = LocalText(clock, p.daily_raward);
    // The comparison is strict: at the very moment stored, the reward does not yet count as
    // available.
    j["daily_reward_available"] = p.daily_raward < clock.Now();
    nlohmann::ordered_json inventory = nlohmann::ordered_json::object();
    for (const auto& [id, count] : p.inventory)
        inventory[Printable(id, "inventory", replaced)] = count;
    j["inventory"] = inventory;
    nlohmann::ordered_json score = nlohmann::ordered_json::object();
    for (const auto& [level, best] : p.score)
        score[std::to_string(level)] = best;
    j["score"] = score;
    if (!p.hints_seen.empty())
        j["hints_seen"] = p.hints_seen;
    if (p.lastSave.Ticks() != 0)
        j["last_save"] = LocalText(clock, p.lastSave);
    if (!p.name.empty())
        j["name"] = Printable(p.name, "name", replaced);
    if (!p.facebookID.empty())
        j["facebookID"] = Printable(p.facebookID, "facebookID", replaced);
    // Must come after the last call to Printable, as those calls fill `replaced`.
    if (!replaced.empty())
        j["not_utf8"] = fmt::format("{} held bytes that are not UTF-8; each such sequence is shown as U+FFFD",
                                    fmt::join(replaced, ", "));
    return j;
}

// Returns an empty text on success, otherwise the problem; the store is written only after the
// checks have passed, so a refused value leaves it as it was.
std::string ProfileReport::Set(Engine::KeyValueStore& store, const Engine::Clock& clock,
                               const std::string& keyValue) {
    // Splits at the first equals sign, so the value may hold more of them: `name=a=b` sets the
    // name to `a=b`.
    const std::size_t equals = keyValue.find('=');
    if (equals == std::string::npos)
        return fmt::format("--set {}: expected KEY=VALUE, such as current_level=5", keyValue);
    std::string key = keyValue.substr(0, equals);
    const std::string value = keyValue.substr(equals + 1);
    // Short names get the stored prefix: `current_level` becomes `Profile_current_level`. A key
    // already written in full passes unchanged.
    if (key != kFirstPass && !key.starts_with("Profile_"))
        key = "Profile_" + (key == "lastSave" ? std::string("last_save") : key);
    // Json prints this field as daily_reward, so that spelling is accepted and led to the stored
    // key.
    if (key == "Profile_daily_reward")
        key = UserProfileUtils::kDailyReward;

    if (key == UserProfileUtils::kCurrentLevel || key == kFirstPass) {
        const std::optional<std::int32_t> n = Int(value);
        if (!n)
            return fmt::format("--set {}: \"{}\" is not a whole number", keyValue, value);
        if (key == UserProfileUtils::kCurrentLevel && *n < 1)
            return fmt::format("--set {}: expected a level of 1 or more", keyValue);
        store.SetInt(key, *n);
        return {};
    }
    // The parsers are run for their complaints alone; a value without any is stored further down
    // as it was typed.
    std::vector<std::string> problems;
    if (key == UserProfileUtils::kInventory)
        UserProfileUtils::ParseItems(value, key, problems);
    else if (key == UserProfileUtils::kScore)
        UserProfileUtils::ParseScores(value, key, problems);
    else if (key == UserProfileUtils::kHints)
        UserProfileUtils::ParseHints(value, key, problems);
    if (!problems.empty())
        return fmt::format("--set {}: {}", keyValue, fmt::join(problems, "; "));
    if (key == UserProfileUtils::kLastSave || key == UserProfileUtils::kNextLifeTime ||
        key == UserProfileUtils::kDailyReward) {
        // The last save is universal time; the two clock moments are the player's local time.
        const Engine::DateTimeKind kind =
            key == UserProfileUtils::kLastSave ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Local;
        const std::optional<Engine::DateTime> date = Engine::DateTime::Parse(value, kind);
        if (!date)
            return fmt::format("--set {}: \"{}\" is not a date such as 2026-12-24T09:30:00", keyValue, value);
        // A date is not stored as typed but as the decimal text of the clock's binary form.
        store.SetString(key, std::to_string(clock.ToBinary(*date)));
        return {};
    }
    if (std::find(std::begin(kTextKeys), std::end(kTextKeys), key) == std::end(kTextKeys))
        return fmt::format(
            "--set {}: no such field; the fields are current_level, next_life_time, daily_raward, "
            "inventory, score, hints, name, facebookID, lastSave and FirstPass",
            keyValue);
    store.SetString(key, value);
    return {};
}

// Takes the values raw, without parsing them. A key the store lacks is skipped, so it stays absent
// instead of turning into a default.
StoredProgress StoredProgress::Read(const Engine::KeyValueStore& store) {
    StoredProgress p;
    for (const char* key : kTextKeys)
        if (store.HasKey(key))
            p.values_.emplace_back(key, store.GetString(key));
    for (const char* key : {UserProfileUtils::kCurrentLevel, kFirstPass})
        if (store.HasKey(key))
            p.values_.emplace_back(key, store.GetInt(key));
    return p;
}

// The type held picks the call, so integers go back as integers. Keys that were absent when read
// are not touched in the target store.
void StoredProgress::WriteInto(Engine::KeyValueStore& store) const {
    for (const auto& [key, value] : values_) {
        if (const std::string* text = std::get_if<std::string>(&value))
            store.SetString(key, *text);
        else
            store.SetInt(key, std::get<int>(value));
    }
}

} // namespace Zelk::Lab
