/*
 * Ties the consent and advertising component classes to the names that templates use, each with a
 * function that copies template fields into a new component. The advertising identifiers read here
 * take precedence: AdsManager::Awake fills in a setting from the content only where the
 * component's own string is still empty.
 */
#include "ads/AdsComponents.h"

#include "ads/AdsManager.h"
#include "ads/GDPRConsent.h"
#include "ads/LocalAdPage.h"
#include "ads/ShowingAds.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Text.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

void RegisterAdsComponents() {
    static std::once_flag once;
    // Later calls return without registering anything again, and a call from another thread waits
    // until the first has finished. If a registration throws, the flag stays unset and the next
    // call runs the whole list again from the top.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        // Identifiers and the test device are settings (config/ads.json); a template may override them.
        registry.Add<AdsManager>("AdsManager", [](AdsManager& c, Engine::FieldReader& f) {
            f.Read("androidAppId", c.androidAppId);
            f.Read("androidBannerId", c.androidBannerId);
            f.Read("androidInterstitialId", c.androidInterstitialId);
            f.Read("testDevice", c.testDevice);
        });
        registry.Add<GDPRConsent>("GDPRConsent", [](GDPRConsent& c, Engine::FieldReader& f) {
            f.ReadPrefab("adsManager", c.adsManager);
            f.Read("gdprMenu", c.gdprMenu);
            f.Read("resetAll", c.resetAll);
            f.Read("nextScene", c.nextScene);
        });
        registry.Add<ConsentAnswer>(
            "ConsentAnswer", [](ConsentAnswer& c, Engine::FieldReader& f) { f.Read("value", c.value); });
        registry.Add<ShowingAds>("ShowingAds", [](ShowingAds& c, Engine::FieldReader& f) {
            // Each name maps to a string of the same spelling, built as std::string so that the
            // value is text and not a bare character pointer.
            f.ReadEnum("action", c.action,
                       {{"RequestBanner", std::string("RequestBanner")},
                        {"RequestInterstitial", std::string("RequestInterstitial")},
                        {"ShowInterstitial", std::string("ShowInterstitial")},
                        {"HideBanner", std::string("HideBanner")}});
        });
        registry.Add<Policy>("Policy", [](Policy& c, Engine::FieldReader& f) { f.Read("url", c.url); });
        registry.Add<LocalAdPage>("LocalAdPage", [](LocalAdPage& c, Engine::FieldReader& f) {
            f.Read("closeButton", c.closeButton);
            f.Read("unitLabel", c.unitLabel);
        });
    });
}

} // namespace Zelk
