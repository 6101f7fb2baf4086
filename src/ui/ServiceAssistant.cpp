/*
 * Offers the daily wheel or the rating page when the level list comes up, and carries out the
 * choices made on the rating and update panels. A page event goes through LevelMapPopup to the
 * Popup coroutine, which waits for the interface to settle before it opens another page. The
 * rating choices set `rate_it_showed`, which Popup reads; two of them also store kRatedKey, from
 * which Awake restores the flag.
 */
#include "ui/ServiceAssistant.h"

#include "core/ProjectParameters.h"
#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void ServiceAssistant::Awake() {
    // Stays off unless `switchedOn` is set; LevelMapPopup ignores page events while the component
    // is disabled.
    SetEnabled(false);
    pageToken_ = UIAssistant::onShowPage.AddListener(
        [self = Engine::Ref<ServiceAssistant>(this)](const std::string& page) {
            if (self)
                self->LevelMapPopup(page);
        });
    rate_it_showed = world().store().GetInt(kRatedKey) == 1;
    if (switchedOn)
        SetEnabled(true);
}

void ServiceAssistant::OnDestroy() {
    UIAssistant::onShowPage.RemoveListener(pageToken_);
}

void ServiceAssistant::LevelMapPopup(const std::string& page) {
    if (enabled())
        StartCoroutine(Popup(page));
}

// The page name is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle after the first wait.
Engine::Routine ServiceAssistant::Popup(std::string page) {
    if (page != "LevelList")
        co_return;
    co_await Engine::NextFrame();
    // Once the pages have come to rest, and only while the level list is still shown.
    while (true) {
        // The counter has to be zero on two frames in a row. If a new animation starts in the
        // frame between, the loop waits again.
        while (CPanel::uiAnimation > 0)
            co_await Engine::NextFrame();
        if (!UIAssistant::main || UIAssistant::main->GetCurrentPage() != page)
            co_return;
        co_await Engine::NextFrame();
        if (CPanel::uiAnimation == 0)
            break;
    }
    // The page may have changed during the last awaited frame, so it is checked once more.
    if (!UIAssistant::main || UIAssistant::main->GetCurrentPage() != page)
        co_return;
    ProfileAssistant* profiles = ProfileAssistant::main;
    // The reward goes first and ends the coroutine, so the rating page never follows it from the
    // same event. The flag limits the wheel to one offer for the life of this component.
    if (!daily_reward_showed && profiles && profiles->DailyRewardAvailable()) {
        daily_reward_showed = true;
        UIAssistant::main->ShowPage("SpinWheel");
        co_return;
    }
    const UserProfile* profile = profiles ? profiles->local_profile.get() : nullptr;
    // Needs level 10 or higher and a draw of at most 0.3. The draw comes last, so no random number
    // is used up when an earlier condition fails.
    if (!rate_it_showed && profile && profile->current_level > 9 && Engine::Random::value() <= 0.3f)
        UIAssistant::main->ShowPage("RateIt");
}

void ServiceAssistant::OpenStorePage() {
    const std::string link = GetAppLink(true);
    if (!link.empty())
        Engine::Application::OpenURL(link);
}

// Stores the same value as NoThanks, so neither answer leads to another offer after a restart. The
// flag is set even when there was no link to open.
void ServiceAssistant::RateIt() {
    OpenStorePage();
    rate_it_showed = true;
    world().store().SetInt(kRatedKey, 1);
    world().store().Save();
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("LevelList");
}

void ServiceAssistant::Later() {
    rate_it_showed = true; // for this run only
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("LevelList");
}

void ServiceAssistant::NoThanks() {
    rate_it_showed = true;
    world().store().SetInt(kRatedKey, 1);
    world().store().Save();
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("LevelList");
}

void ServiceAssistant::DownloadUpdate() {
    OpenStorePage();
    // Hides just this panel; the current page stays.
    if (UIAssistant::main)
        UIAssistant::main->SetPanelVisible("NewVersion", false);
}

void ServiceAssistant::Quit() {
    Engine::Application::Quit();
}

// Fixed when the program is built; an Apple build without ZELK_IOS counts as Other.
ServiceAssistant::Platform ServiceAssistant::RunningPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && defined(ZELK_IOS)
    return Platform::IPhonePlayer;
#else
    return Platform::Other;
#endif
}

std::string ServiceAssistant::GetAppLink(Platform platform, bool native) {
    const std::string appId = ProjectParameters::main ? ProjectParameters::main->ios_AppID : std::string();
    const ServiceAssistant* self = main;
    const std::string package = self ? self->androidPackage : std::string();
    const std::string web = self ? self->webLink : std::string();
    // The game opens only the native form; the web form is the game's own product page everywhere.
    if (!native)
        return web;
    switch (platform) {
    case Platform::IPhonePlayer:
        return appId.empty() ? std::string() : "itms-apps://itunes.apple.com/app/id" + appId;
    case Platform::Android:
        return package.empty() ? std::string() : "market://details?id=" + package;
    case Platform::Other:
        break;
    }
    return web;
}

std::string ServiceAssistant::GetAppLink(bool native) {
    return GetAppLink(RunningPlatform(), native);
}

} // namespace Zelk
