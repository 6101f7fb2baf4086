/*
 * Plays the advertising network locally, with pages made from templates in the current world. The
 * client creates interstitials and banners that keep a reference to it, so it must still exist
 * whenever they load or show. Through that reference they record each request and, for
 * interstitials, count what was shown. An interstitial becomes ready by the passing of time alone,
 * with no callback, while a banner appears as soon as it is loaded.
 */
#include "ads/LocalAdClient.h"

#include "ads/LocalAdPage.h"
#include "engine/Content.h"
#include "engine/World.h"

#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

// Returns null when there is no content or no such template; callers must cope with having no
// page.
Engine::GameObject* ShowPage(const char* name, const std::string& unitId) {
    Engine::World& world = Engine::World::Current();
    const Engine::Content* content = world.content();
    const Engine::Prefab* prefab = content ? content->FindPrefab(name) : nullptr;
    if (!prefab) {
        spdlog::debug("LocalAdClient: no template '{}'", name);
        return nullptr;
    }
    Engine::GameObject* page = prefab->Instantiate(world);
    if (auto* view = page->GetComponentInChildren<LocalAdPage>(true))
        view->SetUnit(unitId);
    return page;
}

class LocalInterstitial : public IInterstitialAd {
public:
    LocalInterstitial(LocalAdClient& client, std::string unitId)
        : client_(client), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        client_.requests.push_back({"interstitial", unitId_, request});
        loading_ = true;
        // Unscaled time keeps the wait independent of the game's time scale.
        loadStart_ = Engine::World::Current().time().unscaledTime;
    }
    bool IsLoaded() const override {
        // The small margin absorbs rounding in the subtraction: with a delay of 3, an elapsed
        // 2.9999999999 already counts as loaded.
        return loading_ && !destroyed_ &&
               Engine::World::Current().time().unscaledTime - loadStart_ + 1e-9 >= client_.loadDelay();
    }
    void Show() override {
        if (!IsLoaded())
            return;
        // Counts even when the template is missing and no page appears.
        ++client_.shown;
        ShowPage(LocalAdClient::kInterstitialPage, unitId_);
        loading_ = false; // an advertisement shows once
    }
    // Only marks the advertisement as unusable. A page already on screen stays, since no handle to
    // it is kept, and the player closes it.
    void Destroy() override { destroyed_ = true; }

private:
    LocalAdClient& client_;
    std::string unitId_;
    bool loading_ = false;
    bool destroyed_ = false;
    double loadStart_ = 0;
};

class LocalBanner : public IBannerView {
public:
    LocalBanner(LocalAdClient& client, std::string unitId) : client_(client), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        client_.requests.push_back({"banner", unitId_, request});
        // A further load reuses the existing page, which also brings a hidden banner back.
        if (!page_)
            page_ = ShowPage(LocalAdClient::kBannerPage, unitId_);
        else
            page_->SetActive(true);
    }
    void Hide() override {
        if (page_)
            page_->SetActive(false);
    }
    void Destroy() override {
        if (page_)
            Engine::Destroy(page_.get());
    }

private:
    LocalAdClient& client_;
    std::string unitId_;
    Engine::Ref<Engine::GameObject> page_;
};

} // namespace

void LocalAdClient::Initialize(const std::string& id) {
    appId = id;
    initialized = true;
    spdlog::debug("advertising stand-in ready for application '{}'", id);
}

std::unique_ptr<IInterstitialAd> LocalAdClient::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<LocalInterstitial>(*this, unitId);
}

std::unique_ptr<IBannerView> LocalAdClient::CreateBanner(const std::string& unitId) {
    return std::make_unique<LocalBanner>(*this, unitId);
}

} // namespace Zelk
