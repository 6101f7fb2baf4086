// The store on the shipped content: offers for seeds on the store page, seed packs bought for money in the
// local test store's dialog, the grant committed with the profile, and the item counters and masks.
#include "boosters/BoosterButton.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SqliteStore.h"
#include "engine/SystemLanguage.h"
#include "engine/Text.h"
#include "lab/ButtonPress.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "store/ItemMask.h"
#include "store/LocalPurchasing.h"
#include "store/ZelkStoreAssistant.h"
#include "support/GameWorld.h"
#include "support/TempFolder.h"
#include "ui/CPanel.h"
#include "ui/LocalizationAssistant.h"
#include "ui/UIAssistant.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Zelk;
using Testing::GameWorld;
using Testing::GameWorldOptions;

namespace {

UserProfile& profile() {
    return *ProfileAssistant::main->local_profile;
}

LocalPurchasing& testStore() {
    return dynamic_cast<LocalPurchasing&>(*ZelkStoreAssistant::main->purchasing);
}

void ShowStore(GameWorld& w) {
    UIAssistant::main->ShowPage("Store");
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
}

// The text of a label on the store page ("Offers/Pack_seeds_small/Buy/Label").
std::string StoreText(const std::string& path) {
    Engine::Transform* t = UIAssistant::main->FindPanel("Store")->gameObject().transform().Find(path);
    Engine::Text* text = t ? t->gameObject().GetComponent<Engine::Text>() : nullptr;
    return text ? text->text : "(no label " + path + ")";
}

bool StoreObjectShown(const std::string& path) {
    Engine::Transform* t = UIAssistant::main->FindPanel("Store")->gameObject().transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
}

Engine::GameObject& StoreObject(const std::string& path) {
    Engine::Transform* t = UIAssistant::main->FindPanel("Store")->gameObject().transform().Find(path);
    if (!t)
        throw std::runtime_error("no object " + path + " on the store page");
    return t->gameObject();
}

void Press(GameWorld& w, const std::string& name) {
    std::string error;
    ASSERT_TRUE(w.Press(name, error)) << error;
}

} // namespace

TEST(Store, SeedsBuyTheOfferOnTheStorePageAndTheCountersShowIt) {
    GameWorld w;
    profile().SetItemCount("seed", 120);
    profile().SetItemCount("move", 0);
    ShowStore(w);
    EXPECT_EQ(StoreText("Seeds/Count"), "120");
    EXPECT_EQ(StoreText("Offers/Offer_move/Buy/Label"), "100");
    const int sounds = w.audioLog().Count("Buy");
    Press(w, "Offer_move/Buy");
    EXPECT_EQ(profile().GetItemCount("seed"), 20);
    EXPECT_EQ(profile().GetItemCount("move"), 3);
    EXPECT_EQ(StoreText("Seeds/Count"), "20") << "every counter shows the new count at once";
    EXPECT_EQ(StoreText("Offers/Offer_move/Owned/Number"), "3") << "the offer shows how many are owned";
    EXPECT_EQ(w.audioLog().Count("Buy"), sounds + 1);
    // 20 seeds afford no offer of the page: they keep their prices, greyed, and nothing more can be bought.
    for (const char* offer : {"Offers/Offer_move/Buy", "Offers/Offer_spin/Buy"}) {
        EXPECT_TRUE(StoreObjectShown(offer)) << offer;
        EXPECT_EQ(StoreObject(offer).GetComponent<Engine::Image>()->sprite, "ButtonGrey") << offer;
    }
    EXPECT_EQ(StoreText("Offers/Offer_spin/Buy/Label"), "60");
    EXPECT_TRUE(StoreObjectShown("Offers/Pack_seeds_small/Buy")) << "packs for money stay";
    // A tap on a greyed offer buys nothing: it says how many seeds are short and offers the packs.
    EXPECT_FALSE(StoreObjectShown("SeedsShort"));
    Press(w, "Offer_move/Buy");
    EXPECT_EQ(profile().GetItemCount("move"), 3);
    EXPECT_EQ(profile().GetItemCount("seed"), 20);
    ASSERT_TRUE(StoreObjectShown("SeedsShort"));
    EXPECT_EQ(StoreText("SeedsShort/Card/Text"), "You need 80 more seeds for this. A seed pack brings them:");
    EXPECT_EQ(StoreText("SeedsShort/Card/Pack_seeds_small/Buy/Label"), "$0.99");
    std::string error;
    EXPECT_FALSE(w.Press("Offers/Offer_spin/Buy", error)) << "the card covers the offers";
    // The back key takes the card away and leaves the store open; pressed again it leaves the store.
    const auto back = [&w] {
        w.world.input().Push(Engine::InputEvent::KeyDown(Engine::KeyCode::Escape));
        w.world.Step();
        w.world.input().Push(Engine::InputEvent::KeyUp(Engine::KeyCode::Escape));
        w.RunUntil([] { return CPanel::uiAnimation == 0; }, 600);
    };
    back();
    EXPECT_FALSE(StoreObjectShown("SeedsShort"));
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "Store");
    Press(w, "Offer_move/Buy");
    ASSERT_TRUE(StoreObjectShown("SeedsShort"));
    // A pack bought from the card: the seeds come, the card goes, and the offer is bright again.
    Press(w, "SeedsShort/Card/Pack_seeds_small/Buy");
    Press(w, "LocalPurchase/Shade/Box/Confirm");
    EXPECT_EQ(profile().GetItemCount("seed"), 220);
    EXPECT_FALSE(StoreObjectShown("SeedsShort"));
    EXPECT_NE(StoreObject("Offers/Offer_move/Buy").GetComponent<Engine::Image>()->sprite, "ButtonGrey");
    Press(w, "Offer_move/Buy");
    EXPECT_EQ(profile().GetItemCount("move"), 6);
}

// Every way a purchase ends is said on the store page, for a few seconds, in the player's language.
TEST(Store, EachOutcomeOfAPurchaseIsSaidOnTheStorePage) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        const char* english;
        const char* german;
    };
    for (const Case& c : {
             Case{"bought for seeds",
                  {"Offer_move/Buy"},
                  "Bought: 3 × Extra moves.",
                  "Gekauft: 3 × Extrazüge."},
             Case{"paid",
                  {"Pack_seeds_small/Buy", "LocalPurchase/Shade/Box/Confirm"},
                  "Payment done: 200 seeds added.",
                  "Bezahlt: 200 Samen gutgeschrieben."},
             Case{"cancelled",
                  {"Pack_seeds_small/Buy", "LocalPurchase/Shade/Box/Cancel"},
                  "Purchase cancelled: nothing was charged.",
                  "Kauf abgebrochen: Es wurde nichts berechnet."},
             Case{"declined",
                  {"Pack_seeds_large/Buy", "LocalPurchase/Shade/Box/Fail"},
                  "Payment declined: nothing was charged, no seeds added.",
                  "Zahlung abgelehnt: Nichts berechnet, keine Samen gutgeschrieben."},
         }) {
        for (const bool german : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (german ? " (German)" : ""));
            GameWorld w;
            if (german)
                LocalizationAssistant::main->LearnLanguage(Engine::SystemLanguage::German);
            profile().SetItemCount("seed", 120);
            ShowStore(w);
            EXPECT_FALSE(StoreObjectShown("Message"));
            for (const char* name : c.presses)
                Press(w, name);
            EXPECT_TRUE(StoreObjectShown("Message"));
            EXPECT_EQ(StoreText("Message/Text"), german ? c.german : c.english);
            w.RunSeconds(3.5);
            EXPECT_FALSE(StoreObjectShown("Message")) << "the line goes after a few seconds";
        }
    }
}

TEST(Store, WithoutEnoughSeedsTheStoreOpensAndNothingChanges) {
    GameWorld w;
    profile().SetItemCount("seed", 80);
    profile().SetItemCount("move", 1);
    EXPECT_FALSE(ZelkStoreAssistant::main->Purchase(100, "move", 3));
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "Store");
    EXPECT_EQ(profile().GetItemCount("seed"), 80);
    EXPECT_EQ(profile().GetItemCount("move"), 1);
    ASSERT_TRUE(w.RunUntil([] { return CPanel::uiAnimation == 0; }));
    EXPECT_EQ(StoreObject("Offers/Offer_move/Buy").GetComponent<Engine::Image>()->sprite, "ButtonGrey")
        << "the store greys what 80 seeds cannot buy";
    EXPECT_NE(StoreObject("Offers/Offer_spin/Buy").GetComponent<Engine::Image>()->sprite, "ButtonGrey")
        << "60 seeds are affordable";
}

// The seeds go and the goods come in the one write of the device store: a second reader of the file sees
// both at once, before the game has stepped another frame.
TEST(Store, APurchaseIsCommittedWithTheProfileAtOnce) {
    Testing::TempFolder folder;
    GameWorldOptions options;
    options.storeFile = folder.path() / "store.db";
    GameWorld w(options);
    profile().SetItemCount("seed", 120);
    profile().SetItemCount("move", 0);
    ASSERT_TRUE(ZelkStoreAssistant::main->Purchase(100, "move", 3));
    Engine::SqliteStore other(options.storeFile);
    const UserProfile stored = UserProfileUtils::Read(other, w.world.clock(), 10).profile;
    EXPECT_EQ(stored.GetItemCount("seed"), 20);
    EXPECT_EQ(stored.GetItemCount("move"), 3);
}

TEST(Store, ASeedPackAddsItsSeedsOnceAlsoWhenTheServiceReportsThePurchaseTwice) {
    Testing::TempFolder folder;
    GameWorldOptions options;
    options.storeFile = folder.path() / "store.db";
    Product bought;
    {
        GameWorld w(options);
        w.world.store().SetInt("FirstPass", 1); // the next run is not a first start
        profile().SetItemCount("seed", 5);
        ShowStore(w);
        EXPECT_EQ(StoreText("Offers/Pack_seeds_small/Buy/Label"), "$0.99");
        Press(w, "Pack_seeds_small/Buy");
        ASSERT_TRUE(testStore().asking()) << "the test store's dialog asks";
        EXPECT_EQ(profile().GetItemCount("seed"), 5) << "nothing before the purchase completes";
        Press(w, "LocalPurchase/Shade/Box/Confirm");
        EXPECT_EQ(profile().GetItemCount("seed"), 205);
        EXPECT_TRUE(testStore().pending().empty()) << "the game finished the transaction";
        testStore().ReportAgain();
        EXPECT_EQ(profile().GetItemCount("seed"), 205) << "a repeated report grants nothing";
        // A new request for the same product does not let the old purchase through either.
        ZelkStoreAssistant::main->PurchaseIAP("seeds_small", "seed", 200);
        testStore().ReportAgain();
        EXPECT_EQ(profile().GetItemCount("seed"), 205);
        testStore().Cancel();
        ASSERT_EQ(ZelkStoreAssistant::main->Ledger().size(), 1u);
        bought = *testStore().FindProduct("seeds_small");
        bought.transactionID = ZelkStoreAssistant::main->Ledger().front();
    }
    // The next run: the service hands the same purchase in again; the device store remembers it.
    GameWorld w(options);
    EXPECT_EQ(profile().GetItemCount("seed"), 205);
    ZelkStoreAssistant::main->PurchaseIAP("seeds_small", "seed", 200);
    testStore().Cancel();
    EXPECT_EQ(ZelkStoreAssistant::main->ProcessPurchase(bought), PurchaseProcessingResult::Complete);
    EXPECT_EQ(profile().GetItemCount("seed"), 205);
}

TEST(Store, OnlyACompletedPurchaseGrants) {
    struct Case {
        const char* name;
        void (*act)(LocalPurchasing&);
        int seeds;
    };
    for (const Case& c : {
             Case{"cancelled in the dialog", [](LocalPurchasing& s) { s.Cancel(); }, 5},
             Case{"the payment failed", [](LocalPurchasing& s) { s.Decline(); }, 5},
             Case{"confirmed", [](LocalPurchasing& s) { s.Confirm(); }, 1205},
         }) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        profile().SetItemCount("seed", 5);
        ZelkStoreAssistant::main->PurchaseIAP("seeds_large", "seed", 1200);
        ASSERT_TRUE(testStore().asking());
        c.act(testStore());
        EXPECT_FALSE(testStore().asking());
        EXPECT_EQ(profile().GetItemCount("seed"), c.seeds);
    }
}

// What a purchase gives follows from its product alone: a phone store hands in purchases after a crash or
// a restart, when nothing is asked for, and may finish another product than the one asked for last. Each
// is paid for, so each gives its product's goods, once.
TEST(Store, ACompletedPurchaseGivesItsProductsGoodsOnceWhateverIsAskedFor) {
    struct Case {
        const char* name;
        const char* asked; // the request pending when the purchase comes, or none
        const char* product;
        PurchaseProcessingResult answer;
        int seeds;
    };
    for (const Case& c : {
             Case{"no request pending", nullptr, "seeds_small", PurchaseProcessingResult::Complete, 205},
             Case{"another product asked for", "seeds_large", "seeds_small",
                  PurchaseProcessingResult::Complete, 205},
             Case{"the product asked for", "seeds_large", "seeds_large", PurchaseProcessingResult::Complete,
                  1205},
             // Paid, but this game sells no such product: left open rather than the payment taken for
             // nothing.
             Case{"a product not sold", nullptr, "seeds_gold", PurchaseProcessingResult::Pending, 5},
         }) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        profile().SetItemCount("seed", 5);
        if (c.asked) {
            ZelkStoreAssistant::main->PurchaseIAP(c.asked, "seed", 1);
            testStore().Cancel();
        }
        Product handed;
        handed.definition.id = c.product;
        handed.transactionID = "phone-1";
        EXPECT_EQ(ZelkStoreAssistant::main->ProcessPurchase(handed), c.answer);
        EXPECT_EQ(profile().GetItemCount("seed"), c.seeds);
        ZelkStoreAssistant::main->ProcessPurchase(handed);
        EXPECT_EQ(profile().GetItemCount("seed"), c.seeds) << "handed in again, it gives nothing more";
    }
    // A product id the store does not sell does nothing, and the pending request stays.
    GameWorld w;
    ZelkStoreAssistant::main->PurchaseIAP("seeds_large", "seed", 1200);
    testStore().Cancel();
    ZelkStoreAssistant::main->PurchaseIAP("no_such_pack", "seed", 1);
    ASSERT_TRUE(ZelkStoreAssistant::main->iap_reward);
    EXPECT_EQ(ZelkStoreAssistant::main->iap_reward->productId, "seeds_large");
}

// A purchase whose goods could not be stored is not finished: it stays open with the service, the goods
// are granted once (in the session, and on the device as soon as a save goes through), and a game that
// stops before then grants it again on the next run, once.
TEST(Store, APurchaseWhoseGoodsCannotBeStoredStaysOpenUntilTheyAre) {
    Testing::TempFolder folder;
    GameWorldOptions options;
    options.storeFile = folder.path() / "store.db";
    options.diskFull = std::make_shared<bool>(false);
    const auto storedSeeds = [&](GameWorld& w) {
        Engine::SqliteStore other(options.storeFile);
        return UserProfileUtils::Read(other, w.world.clock(), 10).profile.GetItemCount("seed");
    };
    Product bought;
    {
        GameWorld w(options);
        w.world.store().SetInt("FirstPass", 1);
        profile().SetItemCount("seed", 5);
        ASSERT_TRUE(ProfileAssistant::main->local_profile);
        UserProfileUtils::WriteProfileOnDevice(profile());
        *options.diskFull = true;
        ZelkStoreAssistant::main->PurchaseIAP("seeds_small", "seed", 200);
        testStore().Confirm();
        EXPECT_EQ(profile().GetItemCount("seed"), 205) << "the session has its goods";
        ASSERT_EQ(testStore().pending().size(), 1u) << "the purchase stays open";
        bought = testStore().pending().front();
        EXPECT_EQ(storedSeeds(w), 5);
        testStore().ReportAgain();
        EXPECT_EQ(profile().GetItemCount("seed"), 205) << "handed in again, nothing more";
        w.RunSeconds(3);
        EXPECT_EQ(testStore().pending().size(), 1u);
        // Room on the disk again: the next try stores the goods and finishes the purchase.
        *options.diskFull = false;
        w.RunSeconds(1.5);
        EXPECT_TRUE(testStore().pending().empty());
        EXPECT_EQ(storedSeeds(w), 205);
        testStore().ReportAgain();
        EXPECT_EQ(profile().GetItemCount("seed"), 205);

        // A second one, and the game stops before the disk has room again.
        *options.diskFull = true;
        ZelkStoreAssistant::main->PurchaseIAP("seeds_small", "seed", 200);
        testStore().Confirm();
        EXPECT_EQ(profile().GetItemCount("seed"), 405);
        bought = testStore().pending().front();
    }
    *options.diskFull = false;
    GameWorld w(options);
    EXPECT_EQ(profile().GetItemCount("seed"), 205) << "the second purchase's goods never reached the device";
    // The phone store hands the open purchase in again after the restart.
    EXPECT_EQ(ZelkStoreAssistant::main->ProcessPurchase(bought), PurchaseProcessingResult::Complete);
    EXPECT_EQ(profile().GetItemCount("seed"), 405);
    EXPECT_EQ(ZelkStoreAssistant::main->ProcessPurchase(bought), PurchaseProcessingResult::Complete);
    EXPECT_EQ(profile().GetItemCount("seed"), 405);
    EXPECT_EQ(storedSeeds(w), 405);
}

// Every transaction granted stays in the ledger, however many came after it, and the local test store's
// transactions are new in every run, also on a clock that stands still.
TEST(Store, EveryTransactionIsGrantedOnceHoweverOldAndTestStoreOnesAreNewEachRun) {
    Testing::TempFolder folder;
    GameWorldOptions options;
    options.storeFile = folder.path() / "store.db";
    {
        GameWorld w(options);
        w.world.store().SetInt("FirstPass", 1);
        profile().SetItemCount("seed", 0);
        for (int i = 1; i <= 250; ++i) {
            Product p;
            p.definition.id = "seeds_small";
            p.transactionID = fmt::format("phone-{}", i);
            ASSERT_EQ(ZelkStoreAssistant::main->ProcessPurchase(p), PurchaseProcessingResult::Complete);
        }
        EXPECT_EQ(profile().GetItemCount("seed"), 250 * 200);
    }
    std::vector<std::string> ids;
    for (int run = 0; run < 2; ++run) {
        GameWorld w(options); // the same clock moment every run
        Product oldest;
        oldest.definition.id = "seeds_small";
        oldest.transactionID = "phone-1";
        ZelkStoreAssistant::main->ProcessPurchase(oldest);
        EXPECT_EQ(profile().GetItemCount("seed"), 250 * 200 + run * 1200) << "the oldest gives nothing again";
        ZelkStoreAssistant::main->PurchaseIAP("seeds_large", "seed", 1200);
        testStore().Confirm();
        EXPECT_EQ(profile().GetItemCount("seed"), 250 * 200 + (run + 1) * 1200) << "run " << run;
        ids.push_back(ZelkStoreAssistant::main->Ledger().back());
        EXPECT_EQ(ZelkStoreAssistant::main->Ledger().size(), 251u + static_cast<unsigned>(run));
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST(Store, WithoutAReadyServiceMoneyOffersShowNAAndBuyNothing) {
    GameWorld w;
    ZelkStoreAssistant& store = *ZelkStoreAssistant::main;
    ASSERT_TRUE(store.IsInitialized());
    // A service that knows none of the products fails to start, as a phone's store does.
    auto refusing = std::make_unique<LocalPurchasing>(std::vector<TestStoreProduct>{});
    ZelkStoreAssistant::store_controller = nullptr;
    store.marketItemPrices.clear();
    ConfigurationBuilder builder;
    builder.AddProduct("seeds_small", ProductType::Consumable, {});
    refusing->Initialize(store, builder);
    store.purchasing = std::move(refusing);
    EXPECT_FALSE(store.IsInitialized());
    ShowStore(w);
    EXPECT_EQ(StoreText("Offers/Pack_seeds_small/Buy/Label"), "N/A");
    profile().SetItemCount("seed", 5);
    Press(w, "Pack_seeds_small/Buy");
    EXPECT_FALSE(testStore().asking());
    EXPECT_EQ(profile().GetItemCount("seed"), 5);
}

TEST(ItemMask, ShowsItsChildrenWhileTheCountComparesAsAsked) {
    using C = ItemMask::Comparison;
    struct Case {
        C mustBe;
        int count, value;
        bool shown;
    };
    for (const Case& c :
         {Case{C::EqualLess, 0, 0, true}, Case{C::EqualLess, -1, 0, true}, Case{C::EqualLess, 1, 0, false},
          Case{C::Less, 1, 1, false}, Case{C::Greater, 2, 1, true}, Case{C::Equal, 1, 1, true},
          Case{C::EqualGreater, 0, 1, false}, Case{static_cast<C>(7), 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mustBe) << " " << c.count << " " << c.value);
        EXPECT_EQ(ItemMask::Holds(c.mustBe, c.count, c.value), c.shown);
    }
    // On a live object: the children follow the lives as they change.
    GameWorld w;
    Engine::GameObject* root = w.world.CreateObject("LivesGone");
    Engine::GameObject* child = w.world.CreateObject("Hint", &root->transform());
    auto* mask = root->AddComponent<ItemMask>();
    mask->itemID = "life";
    mask->mustBe = C::EqualLess;
    mask->value = 0;
    profile().SetItemCount("life", 2);
    ItemCounter::RefreshAll();
    EXPECT_FALSE(child->activeSelf());
    profile().SetItemCount("life", 0);
    ItemCounter::RefreshAll();
    EXPECT_TRUE(child->activeSelf());
}

// Out of moves with no "move" left: the offer page sells three for seeds. Its button stays there without
// enough seeds, and pressing it opens the store; with enough it buys, and the moves play on.
TEST(Store, TheOutOfMovesOfferSellsMovesForSeedsOrOpensTheStore) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level({"...."}, {{"board", {{"chips", {"1121"}}}},
                                                        {"colorCount", 3},
                                                        {"limitation", "Moves"},
                                                        {"limit", 5},
                                                        {"firstStarScore", 1000},
                                                        {"secondStarScore", 1000},
                                                        {"thirdStarScore", 2000}})));
    profile().SetItemCount("move", 0);
    profile().SetItemCount("seed", 80);
    SessionAssistant::main->movesCount = 0;
    ASSERT_TRUE(w.RunUntil([] { return UIAssistant::main->GetCurrentPage() == "NoMoreMoves"; }, 1500));
    Press(w, "Buy_move/Offer/Buy");
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "Store");
    EXPECT_EQ(profile().GetItemCount("seed"), 80);
    EXPECT_EQ(profile().GetItemCount("move"), 0);

    profile().SetItemCount("seed", 120);
    Press(w, "Store/Close");
    EXPECT_EQ(UIAssistant::main->GetCurrentPage(), "NoMoreMoves");
    Press(w, "Buy_move/Offer/Buy");
    EXPECT_EQ(profile().GetItemCount("seed"), 20);
    EXPECT_EQ(profile().GetItemCount("move"), 3);
    std::string error;
    EXPECT_FALSE(Lab::ButtonPress::Find(w.world, "Buy_move/Offer/Buy", error)) << "moves in hand: no offer";
    Press(w, "AddMoves");
    EXPECT_EQ(SessionAssistant::main->movesCount, 5);
    EXPECT_EQ(profile().GetItemCount("move"), 2);
}

// The store fits every screen whole, its way back included: on a landscape one (4:3 to 21:9, at least 1080
// canvas units tall) its offers stand in four columns.
TEST(Store, TheWholeStoreFitsPortraitAndLandscapeScreens) {
    GameWorld w;
    ShowStore(w);
    const char* const parts[] = {"Background",
                                 "Title",
                                 "Seeds",
                                 "Close",
                                 "Offers/Offer_move",
                                 "Offers/Offer_time",
                                 "Offers/Offer_ladybird",
                                 "Offers/Pack_seeds_small",
                                 "Offers/Pack_seeds_large"};
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{1024, 768},
                                        std::pair{1280, 720}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        w.world.input().Push(Engine::InputEvent::Resize(width, height));
        w.RunFrames(3);
        for (const char* part : parts) {
            const auto* rect = StoreObject(part).GetComponent<Engine::RectTransform>();
            ASSERT_NE(rect, nullptr) << part;
            for (const Engine::Vector2 corner : rect->GetScreenCorners()) {
                EXPECT_GE(corner.x, -0.5f) << part;
                EXPECT_LE(corner.x, static_cast<float>(width) + 0.5f) << part;
                EXPECT_GE(corner.y, -0.5f) << part;
                EXPECT_LE(corner.y, static_cast<float>(height) + 0.5f) << part;
            }
        }
        std::string error;
        EXPECT_TRUE(Lab::ButtonPress::Find(w.world, "Store/Close", error)) << error;
    }
}

// The line of the booster the player came to the store for sets its name off from its description, and is
// blank with none chosen rather than a separator standing alone over the offers.
TEST(Store, TheChosenBoostersLineNamesItThenSaysWhatItDoes) {
    GameWorld w;
    BoosterButton::boosterSelectedId.clear();
    ShowStore(w);
    EXPECT_EQ(StoreText("Selected"), "");
    BoosterButton::boosterSelectedId = "finger";
    w.RunSeconds(0.5);
    EXPECT_EQ(StoreText("Selected"), "Finger: Turns a chip into a random power-up.");
    BoosterButton::boosterSelectedId.clear();
}
