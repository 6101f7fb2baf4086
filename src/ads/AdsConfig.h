#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

struct AdsConfigResult;

// The advertising settings (data/config/ads.json): the network's identifiers, the test device, the
// privacy-policy address and how long the local stand-in takes to load an advertisement.
struct AdsConfig {
    std::string androidAppId;
    std::string androidBannerId;
    std::string androidInterstitialId;
    // A physical test device: 32 hexadecimal digits.
    std::string testDevice;
    std::string policyUrl;
    // Unscaled seconds the local stand-in takes before an advertisement counts as loaded.
    float loadDelay = 3;

    // The game's content set reads the file; every problem is a line "FILE: FIELD: what was expected".
    static AdsConfigResult Parse(std::string_view text, const std::string& file);
};

struct AdsConfigResult {
    std::optional<AdsConfig> value;
    std::vector<std::string> errors;
};

} // namespace Zelk
