#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

// Button wiring for the advertising manager: each operation goes to AdsManager::instance. With `action`
// set ("RequestBanner", "RequestInterstitial", "ShowInterstitial", "HideBanner"), a click on the button of
// the same object runs it.
class ShowingAds : public Engine::Component {
public:
    std::string action;

    void RequestBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void HideBanner();

protected:
    void Awake() override;
};

// Opens the privacy-policy address; a click on the button of the same object does it.
class Policy : public Engine::Component {
public:
    // A setting (data/config/ads.json) unless the template gives one.
    std::string url = " ";

    void UrlInfo();

protected:
    void Awake() override;
};

} // namespace Zelk
