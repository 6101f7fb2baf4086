/*
 * Reads the advertising settings from JSON text into an AdsConfig, gathering problems in one
 * JsonChecker along the way. Checking goes on after a bad field, so one pass can report several,
 * and the settings are handed over only when no error was recorded.
 */
#include "ads/AdsConfig.h"

#include "core/JsonChecker.h"
#include "engine/Application.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace Zelk {

namespace {

bool IsHexDevice(const std::string& id) {
    // The length test rejects an empty string, for which all_of alone would be true. The parameter
    // is unsigned char because isxdigit is undefined for negative values.
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

} // namespace

AdsConfigResult AdsConfig::Parse(std::string_view text, const std::string& file) {
    JsonChecker check(file);
    AdsConfigResult result;
    const std::optional<nlohmann::json> root = check.ParseText(text);
    if (root && check.IsObject(*root, "settings")) {
        check.OnlyFields(*root, "",
                         {"comment", "androidAppId", "androidBannerId", "androidInterstitialId", "testDevice",
                          "policyUrl", "loadDelay"});
        AdsConfig c;
        // From here on this lambda hides the text parameter, which has already been parsed.
        auto text = [&](const char* field, std::string& out) {
            // The document is const, and indexing a const JSON object by an absent key is
            // undefined, so contains must come first.
            if (!root->contains(field)) {
                check.Error(field, "missing; the advertising settings need it");
                return;
            }
            out = check.String((*root)[field], field).value_or("");
        };
        text("androidAppId", c.androidAppId);
        text("androidBannerId", c.androidBannerId);
        text("androidInterstitialId", c.androidInterstitialId);
        text("testDevice", c.testDevice);
        text("policyUrl", c.policyUrl);
        // Runs only for a string that is present; 31 digits, or 32 with a "g" among them, give an
        // error here.
        if (root->contains("testDevice") && (*root)["testDevice"].is_string() && !IsHexDevice(c.testDevice))
            check.Error("testDevice", fmt::format("expected 32 hexadecimal digits, found {}",
                                                  JsonChecker::Describe((*root)["testDevice"])));
        // Only what the game will open: the policy link is handed to the system as it stands, and one the
        // game refuses (a space in it, say) would leave the player's button doing nothing.
        if (root->contains("policyUrl") && (*root)["policyUrl"].is_string() &&
            !Engine::Application::IsWebAddress(c.policyUrl))
            check.Error("policyUrl",
                        fmt::format("expected an http:// or https:// address without spaces or control "
                                    "characters, found {}",
                                    JsonChecker::Describe((*root)["policyUrl"])));
        // Optional, unlike the strings: left out, it keeps the 3 seconds AdsConfig starts with.
        if (root->contains("loadDelay"))
            c.loadDelay = check.Number((*root)["loadDelay"], "loadDelay", 0, 3600).value_or(c.loadDelay);
        if (!check.HasErrors())
            result.value = std::move(c);
    }
    // Also reached when the text gave no usable object, so the caller gets the errors without a
    // value.
    result.errors = check.TakeErrors();
    return result;
}

} // namespace Zelk
