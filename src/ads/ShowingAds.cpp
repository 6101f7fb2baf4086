/*
 * Ties buttons to the advertising manager and to the policy page. Each Awake looks for a Button on
 * its own object and adds a click listener that reads the component's field at the moment of the
 * click, so a later change of the text counts. The manager calls do nothing while there is no
 * AdsManager::instance.
 */
#include "ads/ShowingAds.h"

#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/World.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void ShowingAds::Awake() {
    auto* button = GetComponent<Engine::Button>();
    // With an empty action no listener is added, so filling it in after Awake no longer wires the
    // button.
    if (!button || action.empty())
        return;
    button->AddListener([this] {
        if (action == "RequestBanner")
            RequestBanner();
        else if (action == "RequestInterstitial")
            RequestInterstitial();
        else if (action == "ShowInterstitial")
            ShowInterstitial();
        else if (action == "HideBanner")
            HideBanner();
    });
}

void ShowingAds::RequestBanner() {
    if (AdsManager::instance)
        AdsManager::instance->RequestBanner();
}

void ShowingAds::RequestInterstitial() {
    if (AdsManager::instance)
        AdsManager::instance->RequestInterstitial();
}

void ShowingAds::ShowInterstitial() {
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitial();
}

void ShowingAds::HideBanner() {
    if (AdsManager::instance)
        AdsManager::instance->HideBanner();
}

void Policy::Awake() {
    // One space is the field's default and marks an address the template left alone.
    if (url == " ")
        if (const AdsConfig* config = world().content() ? world().content()->Table<AdsConfig>() : nullptr)
            url = config->policyUrl;
    if (auto* button = GetComponent<Engine::Button>())
        button->AddListener([this] { UrlInfo(); });
}

void Policy::UrlInfo() {
    Engine::Application::OpenURL(url);
}

} // namespace Zelk
