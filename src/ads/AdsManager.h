#pragma once

#include "ads/AdRequest.h"
#include "ads/IAdClient.h"
#include "engine/Component.h"

#include <memory>

namespace Engine {
class KeyValueStore;
}
#include <string>

namespace Zelk {

// Owns the advertisements and builds their requests. Created by the consent scene and kept through the
// change to the game scene; the map shows an interstitial through it whenever a map piece appears.
class AdsManager : public Engine::Component {
public:
    static thread_local AdsManager* instance;

    std::unique_ptr<IBannerView> bannerView;
    std::unique_ptr<IInterstitialAd> interstitial;
    // The network's identifiers (settings, data/config/ads.json; used on every platform).
    std::string androidAppId;
    std::string androidBannerId;
    std::string androidInterstitialId;
    // The physical test device the requests register.
    std::string testDevice;
    // The network client; the local stand-in unless a platform put its own here before the manager started.
    std::unique_ptr<IAdClient> client;

    static constexpr const char* kSimulator = "SIMULATOR";
    static constexpr const char* kNotReady = "Interstitial is not ready yet";

    // Every request carries npa = 1 (non-personalised) unless the player's stored answer is a yes.
    AdRequest CreateAdRequest() const;
    static bool NonPersonalised(const Engine::KeyValueStore& store);
    void RequestBanner();
    void RequestInterstitial();
    // Shows the interstitial if it has loaded; either way starts loading a fresh one.
    void ShowInterstitial();
    void HideBanner();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace Zelk
