#pragma once

#include "ads/AdRequest.h"

#include <memory>
#include <string>

namespace Zelk {

// One full-screen advertisement of the network: loads on its own after LoadAd, shows once loaded.
class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Gives the advertisement back to the network; one that is on screen stays until the player closes it.
    virtual void Destroy() = 0;
};

// A banner of the network's standard size at the top of the screen.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// The advertising network client as the game uses it. The game ships a local stand-in (LocalAdClient);
// a phone build puts the network's own client behind this.
class IAdClient {
public:
    virtual ~IAdClient() = default;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId) = 0;
};

} // namespace Zelk
