#include "ads/AdsManager.h"

#include "ads/AdsConfig.h"
#include "ads/GDPRConsent.h"
#include "ads/LocalAdClient.h"
#include "engine/Content.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

#include <spdlog/spdlog.h>

namespace Zelk {

thread_local AdsManager* AdsManager::instance = nullptr;

void AdsManager::Awake() {
    instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
    float loadDelay = 3;
    // The settings come with the content (the game's content set read them, and refuses to start without).
    if (const AdsConfig* config = world().content() ? world().content()->Table<AdsConfig>() : nullptr) {
        if (androidAppId.empty())
            androidAppId = config->androidAppId;
        if (androidBannerId.empty())
            androidBannerId = config->androidBannerId;
        if (androidInterstitialId.empty())
            androidInterstitialId = config->androidInterstitialId;
        if (testDevice.empty())
            testDevice = config->testDevice;
        loadDelay = config->loadDelay;
    }
    if (!client)
        client = std::make_unique<LocalAdClient>(loadDelay);
}

void AdsManager::Start() {
    client->SetiOSAppPauseOnBackground(true);
    client->Initialize(androidAppId);
    RequestInterstitial();
}

void AdsManager::OnDestroy() {
    if (interstitial)
        interstitial->Destroy();
    if (bannerView)
        bannerView->Destroy();
    // A later manager's Awake takes the pointer over, and the end of the older one must not clear
    // it.
    if (instance == this)
        instance = nullptr;
}

bool AdsManager::NonPersonalised(const Engine::KeyValueStore& store) {
    // Only a stored yes lets advertisements be suited to the player. Anything else is a no: no answer yet
    // (the store erased by "Clear Data", or a first start before the question), a no, or a value the
    // consent screen never stores.
    return !(store.GetInt(GDPRConsent::kAnswered, 0) == GDPRConsent::kAnsweredValue &&
             store.GetInt(GDPRConsent::kConsent, 1) == 0);
}

AdRequest AdsManager::CreateAdRequest() const {
    AdRequest request;
    request.testDevices = {kSimulator, testDevice};
    request.keywords = {"game"};
    request.gender = 1;
    request.birthYear = 1985;
    request.birthMonth = 1;
    request.birthDay = 1;
    request.tagForChildDirectedTreatment = false;
    request.extras["color_bg"] = "9B30FF";
    request.extras["npa"] = NonPersonalised(world().store()) ? "1" : "0";
    return request;
}

void AdsManager::RequestInterstitial() {
    if (interstitial)
        interstitial->Destroy();
    interstitial = client->CreateInterstitial(androidInterstitialId);
    interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        spdlog::info(kNotReady);
    // Replaces the advertisement even if it was still loading, so the wait starts over. With the
    // local client and a delay of 3 seconds, a call 2 seconds after the previous one shows
    // nothing, and the next can show one only 3 seconds after that.
    RequestInterstitial();
}

void AdsManager::RequestBanner() {
    // Dropping the old view alone would leave the local client's strip on screen, since only
    // Destroy removes its page.
    if (bannerView)
        bannerView->Destroy();
    bannerView = client->CreateBanner(androidBannerId);
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::HideBanner() {
    if (bannerView)
        bannerView->Hide();
}

} // namespace Zelk
