// The consent scene, the advertising manager's requests and interstitials, and opening the policy address.
#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "ads/GDPRConsent.h"
#include "ads/LocalAdClient.h"
#include "ads/ShowingAds.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/SceneManager.h"
#include "game/ContentSet.h"
#include "progression/ProfileAssistant.h"
#include "support/CapturedLog.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

// A world starting the way the game does: the consent scene first, over a store holding `stored`.
struct StartWorld : Testing::GameRegistration, Testing::TestWorld {
    // The store is filled before the scene loads, because the consent scene decides by it whether
    // to ask.
    explicit StartWorld(const std::vector<std::pair<std::string, int>>& stored = {}) {
        for (const auto& [key, value] : stored)
            world.store().SetInt(key, value);
        world.SetContent(content);
        Engine::LoadScene("consent");
        // Enough frames for the consent scene to start and, with an answer already stored, for the
        // game scene to replace it.
        RunFrames(3);
    }
    // Null when the world holds no consent object, so callers check before using the menu.
    Engine::GameObject* Menu() const {
        auto* consent = world.FindObjectOfType<GDPRConsent>(true);
        return consent ? consent->gdprMenu.get() : nullptr;
    }
    // Finds the button by the answer it stands for, not by its label or place: 0 is yes and 1 is
    // no.
    Engine::Button* AnswerButton(int value) const {
        for (ConsentAnswer* a : world.FindObjectsOfType<ConsentAnswer>())
            if (a->value == value)
                return a->GetComponent<Engine::Button>();
        return nullptr;
    }
};

// The manager must exist by now. Casting to a reference throws std::bad_cast if the client is of
// another kind, which fails the test instead of reading the wrong object.
LocalAdClient& Client() {
    return dynamic_cast<LocalAdClient&>(*AdsManager::instance->client);
}

TEST(Consent, AFreshStoreAsksOnceAndTheAnswerIsKeptAndSent) {
    StartWorld first;
    EXPECT_EQ(first.world.sceneManager().activeScene(), "consent");
    ASSERT_NE(first.Menu(), nullptr);
    EXPECT_TRUE(first.Menu()->activeInHierarchy());
    // There is no manager before the answer, so no request can go out while the question is open.
    EXPECT_EQ(AdsManager::instance, nullptr);

    // Value 1 declines; it must come back below both as the stored GDPRConsent and as npa "1" in
    // the requests.
    Engine::Button* decline = first.AnswerButton(1);
    ASSERT_NE(decline, nullptr);
    decline->Click();
    first.RunFrames(3);
    Engine::KeyValueStore& store = first.world.store();
    // GDPR 3 records that the question was answered. The other tests store the same value to get
    // past the consent scene.
    EXPECT_EQ(store.GetInt("GDPR"), 3);
    // The default of -1 keeps a missing answer apart from a stored 0, which means yes.
    EXPECT_EQ(store.GetInt("GDPRConsent", -1), 1);
    EXPECT_EQ(first.world.sceneManager().activeScene(), "game");
    // The manager came through the change of scene and asks for interstitials (its first, and one more
    // for every map piece shown), every one marked with the answer.
    ASSERT_NE(AdsManager::instance, nullptr);
    // Without this the loop would pass on an empty list and prove nothing.
    ASSERT_GE(Client().requests.size(), 1u);
    for (const LocalAdClient::Request& r : Client().requests) {
        EXPECT_EQ(r.kind, "interstitial");
        EXPECT_EQ(r.request.extras.at("npa"), "1");
    }
    EXPECT_TRUE(Client().initialized);
    EXPECT_EQ(Client().appId, AdsManager::instance->androidAppId);
}

TEST(Consent, AnAnsweredQuestionGoesStraightOnToTheGame) {
    // The reverse of the test above: the question is marked as answered and the answer is yes, so
    // npa has to be "0".
    StartWorld next({{"GDPR", 3}, {"GDPRConsent", 0}});
    EXPECT_EQ(next.world.sceneManager().activeScene(), "game");
    // Either the consent object is gone or its menu is hidden; both mean that the player is not
    // asked.
    EXPECT_TRUE(!next.Menu() || !next.Menu()->activeInHierarchy());
    ASSERT_NE(AdsManager::instance, nullptr);
    EXPECT_EQ(AdsManager::instance->CreateAdRequest().extras.at("npa"), "0");
}

TEST(Consent, ResetAllErasesTheWholeStoreOnEveryStart) {
    Testing::TestWorld t;
    t.world.store().SetInt("Profile_current_level", 9);
    t.world.store().SetInt("GDPR", 3);
    auto* consent = t.world.CreateObject("Consent")->AddComponent<GDPRConsent>();
    // Set after AddComponent has returned, so the erasing is expected from the frame that follows.
    consent->resetAll = true;
    t.RunFrames(1);
    // A key that has nothing to do with consent shows that the whole store goes, not just the
    // answer.
    EXPECT_FALSE(t.world.store().HasKey("Profile_current_level"));
    EXPECT_FALSE(t.world.store().HasKey("GDPR")) << "so the question is asked again";
}

TEST(AdsManager, RequestsCarryTheTestDevicesThePlayerAndTheConsent) {
    StartWorld t({{"GDPR", 3}, {"GDPRConsent", 1}});
    ASSERT_NE(AdsManager::instance, nullptr);
    // The identifiers are compared with the shipped content, so changing them there does not break
    // the test.
    const AdsConfig& config = *ContentSet::Load(ZELK_DATA_DIR).Find<AdsConfig>();
    const AdsManager& ads = *AdsManager::instance;
    EXPECT_EQ(ads.androidInterstitialId, config.androidInterstitialId);
    const AdRequest r = ads.CreateAdRequest();
    // The order counts in this comparison: the simulator comes first, then the configured device.
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{AdsManager::kSimulator, config.testDevice}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, 1);
    EXPECT_EQ(std::tie(r.birthYear, r.birthMonth, r.birthDay), std::make_tuple(1985, 1, 1));
    EXPECT_FALSE(r.tagForChildDirectedTreatment);
    // The whole map is compared, so an additional entry fails the test as well as a wrong one.
    EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}, {"npa", "1"}}));
}

// Consent fails closed: only a stored yes makes requests personalised; no answer (a store erased by
// "Clear Data"), a no, or a value the screen never stores go out with npa = 1.
TEST(AdsManager, OnlyAStoredYesMakesRequestsPersonalised) {
    // Starts from a yes and checks for "0" first; otherwise a manager that answers "1" to
    // everything would pass all the cases below.
    StartWorld t({{"GDPR", 3}, {"GDPRConsent", 0}});
    ASSERT_NE(AdsManager::instance, nullptr);
    const AdsManager& ads = *AdsManager::instance;
    Engine::KeyValueStore& store = t.world.store();
    EXPECT_EQ(ads.CreateAdRequest().extras.at("npa"), "0");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
    };
    // The yes counts only together with the mark that the question was answered: GDPRConsent 0
    // without GDPR 3 still gives "1".
    for (const Case& c : {Case{"no answer at all", {}}, Case{"answered, the answer lost", {{"GDPR", 3}}},
                          Case{"an answer not asked", {{"GDPRConsent", 0}}},
                          Case{"a value the screen never stores", {{"GDPR", 3}, {"GDPRConsent", 7}}},
                          Case{"no", {{"GDPR", 3}, {"GDPRConsent", 1}}}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so no key is left over from the case before.
        store.DeleteAll();
        for (const auto& [key, value] : c.stored)
            store.SetInt(key, value);
        // The same manager is asked each time, which shows that it reads the store for every
        // request and does not keep the answer it started with.
        EXPECT_EQ(ads.CreateAdRequest().extras.at("npa"), "1");
    }
    // "Clear Data" while the game runs: every request after it is non-personalised.
    store.SetInt("GDPR", 3);
    // Back to a stored yes, so the "1" expected at the end can only come from clearing the data.
    store.SetInt("GDPRConsent", 0);
    ASSERT_TRUE(ProfileAssistant::main);
    ProfileAssistant::main->ClearData();
    // Counted so that the last request checked below is known to be one made after the clearing.
    const std::size_t before = Client().requests.size();
    AdsManager::instance->ShowInterstitial();
    ASSERT_GT(Client().requests.size(), before);
    EXPECT_EQ(Client().requests.back().request.extras.at("npa"), "1");
}

TEST(AdsManager, AnInterstitialShowsOnceLoadedAndIsAlwaysReplaced) {
    // Captures from before the world starts, so messages logged during the start are part of the
    // count taken below.
    Testing::CapturedLog log;
    StartWorld t({{"GDPR", 3}});
    AdsManager& ads = *AdsManager::instance;
    // The map the game opens on has already tried its pieces' advertisements.
    const int notReady = log.Count(spdlog::level::info, AdsManager::kNotReady);
    // Counts are compared with this starting value, since the opening map has already made
    // requests of its own.
    const std::size_t requests = Client().requests.size();
    ads.ShowInterstitial();
    EXPECT_EQ(log.Count(spdlog::level::info, AdsManager::kNotReady), notReady + 1);
    EXPECT_EQ(Client().shown, 0);
    EXPECT_EQ(Client().requests.size(), requests + 1) << "a fresh one is asked for after every attempt";

    // A little longer than the client takes to load, so the advertisement requested by the failed
    // attempt is ready. Showing it brings the count from one to two above the start.
    t.RunSeconds(Client().loadDelay() + 0.1);
    ads.ShowInterstitial();
    EXPECT_EQ(Client().shown, 1);
    EXPECT_EQ(Client().requests.size(), requests + 2);
    t.RunFrames(1);
    Engine::GameObject* page = t.world.Find(LocalAdClient::kInterstitialPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Engine::EventSystem::RaycastAt(t.world, {540, 1500}) != nullptr) << "it covers the screen";
    // The player closes it.
    page->GetComponentInChildren<Engine::Button>()->Click();
    // The page is looked for only after a frame has passed, which gives its removal time to take
    // effect.
    t.RunFrames(1);
    EXPECT_EQ(t.world.Find(LocalAdClient::kInterstitialPage), nullptr);
}

TEST(ShowingAds, BannerButtonsReachTheManager) {
    StartWorld t({{"GDPR", 3}});
    auto* o = t.world.CreateObject("BannerButton");
    o->AddComponent<Engine::Button>();
    auto* showing = o->AddComponent<ShowingAds>();
    showing->RequestBanner();
    t.RunFrames(1);
    ASSERT_NE(AdsManager::instance->bannerView, nullptr);
    // The newest request has to be the banner's; the interstitials asked for at the start come
    // before it in the list.
    EXPECT_EQ(Client().requests.back().kind, "banner");
    EXPECT_EQ(Client().requests.back().unitId, AdsManager::instance->androidBannerId);
    Engine::GameObject* banner = t.world.Find(LocalAdClient::kBannerPage);
    ASSERT_NE(banner, nullptr);
    showing->HideBanner();
    t.RunFrames(1);
    EXPECT_EQ(t.world.Find(LocalAdClient::kBannerPage), nullptr) << "hidden";
}

TEST(Policy, OpensTheConfiguredAddressAndOnlyWebAddresses) {
    // With nothing stored the world stays in the consent scene, and the policy object is found
    // there.
    StartWorld t;
    Policy* policy = t.world.FindObjectOfType<Policy>(true);
    ASSERT_NE(policy, nullptr);
    policy->UrlInfo();
    EXPECT_EQ(t.world.app().openedUrls,
              std::vector<std::string>{ContentSet::Load(ZELK_DATA_DIR).Find<AdsConfig>()->policyUrl});

    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://zelk.example.org/privacy?lang=en#top", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"--help https://example.org", false},
        {" ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::Application::IsWebAddress(c.url), c.opens) << c.url;
    // The list still holds the one address opened by UrlInfo, so the refused one left no trace in
    // it.
    EXPECT_FALSE(Engine::Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(t.world.app().openedUrls.size(), 1u) << "a refused address is not handed on";
}

TEST(AdsConfig, BrokenSettingsAreRefusedWithTheFieldNamed) {
    // The required fields except testDevice, without the braces, so that most cases can add a
    // single fault to it. The policyUrl case writes its fields out, because this text already has
    // a valid address.
    const std::string ok = R"("androidAppId": "a", "androidBannerId": "b", "androidInterstitialId": "i", )"
                           R"("policyUrl": "https://example.org/p")";
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"nope", "a.json: JSON: not valid JSON: parse error at line 1"},
        {"{" + ok + "}", "a.json: testDevice: missing"},
        {"{" + ok + R"(, "testDevice": "1234"})", "a.json: testDevice: expected 32 hexadecimal digits"},
        {R"({"androidAppId": "a", "androidBannerId": "b", "androidInterstitialId": "i", "policyUrl": "ftp://x", )"
         R"("testDevice": "0123456789abcdef0123456789abcdef"})",
         "a.json: policyUrl: expected an http:// or https:// address"},
        {"{" + ok + R"(, "testDevice": "0123456789abcdef0123456789abcdef", "loadDelay": -1})",
         "a.json: loadDelay:"},
        {"{" + ok + R"(, "testDevice": "0123456789abcdef0123456789abcdef", "appId": "x"})",
         "a.json: appId: unknown field"},
    };
    for (const auto& c : cases) {
        const AdsConfigResult r = AdsConfig::Parse(c.text, "a.json");
        EXPECT_FALSE(r.value) << c.text;
        // Stops here on an empty list, since front() may not be called on one.
        ASSERT_FALSE(r.errors.empty()) << c.text;
        // rfind with position 0 tries the start of the message only, so this means "begins with".
        // "a.json: loadDelay:" fixes the file and the field and leaves the rest of the wording
        // open.
        EXPECT_EQ(r.errors.front().rfind(c.expected, 0), 0u) << r.errors.front();
    }
}

} // namespace
