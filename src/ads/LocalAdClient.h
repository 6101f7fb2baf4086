#pragma once

#include "ads/IAdClient.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Zelk {

// Our own stand-in for the advertising network: an interstitial counts as loaded a configurable time
// (unscaled) after it was asked for, and shows as the full-screen page "LocalInterstitial" that the player
// closes; a banner shows as the strip "LocalBanner" at the top. It keeps every request it was handed, so
// tests and testers see what the game asked for.
class LocalAdClient : public IAdClient {
public:
    struct Request {
        std::string kind; // "interstitial" or "banner"
        std::string unitId;
        AdRequest request;
    };

    explicit LocalAdClient(float loadDelay) : loadDelay_(loadDelay) {}

    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void Initialize(const std::string& appId) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId) override;

    float loadDelay() const { return loadDelay_; }

    bool pauseOnBackground = false;
    std::string appId;
    bool initialized = false;
    std::vector<Request> requests;
    int shown = 0;

    static constexpr const char* kInterstitialPage = "LocalInterstitial";
    static constexpr const char* kBannerPage = "LocalBanner";

private:
    float loadDelay_;
};

} // namespace Zelk
