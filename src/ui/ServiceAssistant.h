#pragma once

#include "engine/Routine.h"
#include "engine/Service.h"

#include <string>

namespace Zelk {

// The small actions around the game: the pop-ups on returning to the level list (the day's spin wheel,
// the rate prompt), the rate prompt's answers, the game's page in the phone's app store, the new-version
// panel's download and quitting. The pop-ups run only while the component is switched on: it switches
// itself off when created, and `switchedOn` (a setting of the game scene, off by default) turns it on.
class ServiceAssistant : public Engine::Service<ServiceAssistant> {
public:
    enum class Platform { IPhonePlayer, Android, Other };

    bool rate_it_showed = false;
    bool daily_reward_showed = false;
    // Settings of the game scene.
    bool switchedOn = false;
    std::string androidPackage; // the application's package identifier in the Play Store
    std::string webLink;        // the game's product page, for every other platform

    static constexpr const char* kRatedKey = "Rated";

    void LevelMapPopup(const std::string& page);
    void RateIt();
    void Later();
    void NoThanks();
    void DownloadUpdate();
    void Quit();

    static std::string GetAppLink(Platform platform, bool native);
    static std::string GetAppLink(bool native);
    static Platform RunningPlatform();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Popup(std::string page);
    // Opens the native store link when there is one.
    static void OpenStorePage();

    int pageToken_ = 0;
};

} // namespace Zelk
