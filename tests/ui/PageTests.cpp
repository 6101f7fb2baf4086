// Pages and panels on the real game: what a page shows and hides, the count of running clips, the time
// scale, the back key, and the game's start on its level list, pressed through touch input.
#include "audio/AudioAssistant.h"
#include "core/LevelProfile.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "lab/ButtonPress.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"
#include "ui/CPanel.h"
#include "ui/ScoreStar.h"
#include "ui/UIAssistant.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk;
using Testing::GameWorld;

namespace {

UIAssistant& ui() {
    return *UIAssistant::main;
}
// Looks at the panel's own switch, not at its parents'. A panel that does not exist reads as off,
// so names in checks that expect "off" must be spelt with care.
bool On(const std::string& panel) {
    const CPanel* p = ui().FindPanel(panel);
    return p && p->gameObject().activeSelf();
}
// uiAnimation counts the panel clips now running. Page changes are dropped while it is above zero,
// so tests wait here before they change the page or press a button.
bool AtRest(GameWorld& w) {
    return w.RunUntil([] { return CPanel::uiAnimation == 0; }, 600);
}
// A tap on the button, as a finger would, once the interface is at rest.
void Press(GameWorld& w, const std::string& name) {
    ASSERT_TRUE(AtRest(w));
    std::string error;
    ASSERT_TRUE(w.Press(name, error)) << error;
}
// Key down and key up go into separate steps, so the game sees the press and the release in
// different frames.
void PressKey(GameWorld& w, Engine::KeyCode key) {
    w.world.input().Push(Engine::InputEvent::KeyDown(key));
    w.world.Step();
    w.world.input().Push(Engine::InputEvent::KeyUp(key));
    w.world.Step();
}
// A level that ends by time, so that timeLeft shows whether play is running or frozen. The test of
// the offered extras changes its limitation to moves for one of its cases.
LevelProfile TimeLevel() {
    return GameWorld::Level({"...."}, {{"colorCount", 3},
                                       {"limitation", "Time"},
                                       {"limit", 30},
                                       {"firstStarScore", 1000},
                                       {"thirdStarScore", 2000},
                                       {"board", {{"chips", {"1121"}}}}});
}

TEST(Pages, APageShowsExactlyItsPanelsAndTellsItsListenersOnce) {
    GameWorld w;
    EXPECT_EQ(ui().GetCurrentPage(), "LevelList") << "the default page";
    std::vector<std::string> heard;
    // Added after the game has started, so the default page's own showing is not heard.
    UIAssistant::onShowPage.AddListener([&](const std::string& page) { heard.push_back(page); });
    const int mapMusic = w.audioLog().Count("MusicMap");

    ui().ShowPage("LevelSelectedPopup");
    ASSERT_TRUE(AtRest(w));
    // The level list stays on beneath the pop-up and its shade, as it belongs to this page too.
    EXPECT_TRUE(On("LevelList") && On("Dim") && On("LevelSelectedPopup"));
    EXPECT_FALSE(On("TopBar") || On("Pause") || On("YouWin"));

    ui().ShowPage("LevelSelectedPopup");
    ui().ShowPage("NoSuchPage");
    EXPECT_EQ(heard, std::vector<std::string>{"LevelSelectedPopup"})
        << "the same page again, or none, is nothing";
    ui().ShowPage("LevelList");
    ASSERT_TRUE(AtRest(w));
    w.RunSeconds(1);
    EXPECT_EQ(ui().previousPage, "LevelSelectedPopup");
    // Compared with the count taken before the pop-up was opened: going back to the map must not
    // start its music a second time.
    EXPECT_EQ(w.audioLog().Count("MusicMap"), mapMusic) << "the map's music is already playing";
    EXPECT_FALSE(On("Dim") || On("LevelSelectedPopup"));
}

TEST(Pages, APageChangeDuringAPanelClipIsDropped) {
    GameWorld w;
    ui().ShowPage("LevelSelectedPopup");
    ASSERT_GT(CPanel::uiAnimation, 0) << "the pop-up and its shade animate";
    ui().ShowPage("NotEnoughLifes");
    // The request is dropped, not kept for later: once the clips have ended, the page has to be
    // asked for again, as is done below.
    EXPECT_EQ(ui().GetCurrentPage(), "LevelSelectedPopup");
    EXPECT_FALSE(On("NotEnoughLifes"));

    ASSERT_TRUE(AtRest(w));
    ui().ShowPage("NotEnoughLifes");
    EXPECT_EQ(ui().GetCurrentPage(), "NotEnoughLifes");
    // Lists only the changes that took effect, so the dropped request does not appear in between.
    EXPECT_EQ(w.shownPages(), (std::vector<std::string>{"LevelSelectedPopup", "NotEnoughLifes"}));
}

TEST(Pages, HidingWaitsForTheHideClipUnlessThereIsNoneOrItIsImmediate) {
    GameWorld w;
    CPanel& popup = *ui().FindPanel("Pause"); // hides with a clip
    CPanel& bar = *ui().FindPanel("TopBar");  // has no clips
    // The second argument asks for the change at once, without playing a clip. Both panels are
    // shown this way so that the hiding below starts from the same state.
    for (CPanel* p : {&popup, &bar})
        p->SetVisible(true, true);
    ASSERT_TRUE(AtRest(w));

    bar.SetVisible(false, false);
    EXPECT_FALSE(bar.gameObject().activeSelf()) << "no hide clip: off at once";
    popup.SetVisible(false, false);
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "on while its clip plays";
    EXPECT_EQ(popup.currentClip, "PopupHide");
    ASSERT_TRUE(AtRest(w));
    EXPECT_FALSE(popup.gameObject().activeSelf()) << "off when the clip ends";

    popup.SetVisible(true, true);
    EXPECT_FLOAT_EQ(popup.transform().localScale.x, 1) << "shown at the end pose of its show clip";
    popup.SetVisible(false, true);
    // At once means the clip's end pose without the clip, and it is the clip's end that switches a
    // panel off. So the object stays on, at half size, and nothing is added to the count of
    // running clips.
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "hiding at once only poses the clip's end";
    EXPECT_FLOAT_EQ(popup.transform().localScale.x, 0.5f);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST(Pages, IgnoredAndFrozenPanelsKeepTheirState) {
    GameWorld w;
    ui().ShowPage("Store"); // leaves the level list as it is
    ASSERT_TRUE(AtRest(w));
    EXPECT_TRUE(On("LevelList") && On("Store"));

    // The store page has switched the shade on. Frozen, it is passed over by the next page change,
    // though the level list would hide it.
    ui().FreezPanel("Dim", true);
    ui().ShowPage("LevelList");
    ASSERT_TRUE(AtRest(w));
    EXPECT_TRUE(On("Dim")) << "frozen";
    EXPECT_FALSE(On("Store"));

    // Switched off by hand, since the frozen panel would not follow a page. Only a page that has
    // to switch it on again ends the freeze, so afterwards it is hidden like the others.
    ui().FindPanel("Dim")->gameObject().SetActive(false);
    ui().ShowPage("LevelSelectedPopup"); // switches it on again, which thaws it
    ASSERT_TRUE(AtRest(w));
    EXPECT_FALSE(ui().FindPanel("Dim")->freez);
    ui().ShowPage("LevelList");
    ASSERT_TRUE(AtRest(w));
    EXPECT_FALSE(On("Dim"));
}

TEST(Pages, APanelSwitchedOffMidClipStopsCounting) {
    GameWorld w;
    ui().ShowPage("LevelSelectedPopup");
    // One clip for the pop-up and one for its shade. Both objects are then switched off before
    // either clip can end by itself.
    ASSERT_EQ(CPanel::uiAnimation, 2);
    ui().FindPanel("Dim")->gameObject().SetActive(false);
    ui().FindPanel("LevelSelectedPopup")->gameObject().SetActive(false);
    EXPECT_EQ(CPanel::uiAnimation, 0) << "or no page could ever change again";
    // Tests the count by its effect: a clip still counted would make this page change be dropped.
    ui().ShowPage("LevelList");
    EXPECT_EQ(ui().GetCurrentPage(), "LevelList");
}

TEST(Pages, APageWithTimeScaleZeroFreezesPlayWhileItsPanelsAnimate) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(TimeLevel()));
    ASSERT_TRUE(AtRest(w));
    ui().ShowPage("Pause");
    const CPanel& pause = *ui().FindPanel("Pause");
    // No frame has run since the page was asked for, so the clip's first pose is set right away
    // and the panel does not flash at full size.
    EXPECT_LT(pause.transform().localScale.x, 1) << "its clip has begun";
    const double gameTime = w.world.time().time;
    const float timeLeft = SessionAssistant::main->timeLeft;

    w.RunSeconds(2);
    EXPECT_EQ(CPanel::uiAnimation, 0) << "the clip ran to its end in real time";
    EXPECT_FLOAT_EQ(pause.transform().localScale.x, 1);
    // Compared exactly, as with a time scale of zero neither the game's time nor the level's may
    // move at all, though two seconds of frames were run.
    EXPECT_EQ(w.world.time().time, gameTime);
    EXPECT_EQ(SessionAssistant::main->timeLeft, timeLeft);

    Press(w, "Pause/Resume");
    EXPECT_EQ(ui().GetCurrentPage(), "Field");
    w.RunSeconds(2);
    EXPECT_LT(SessionAssistant::main->timeLeft, timeLeft) << "the field page sets time going again";
}

TEST(Pages, TheBackKeyFromTheInLevelPageOpensPauseAndFromPauseResumes) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(TimeLevel()));
    ASSERT_TRUE(AtRest(w));
    PressKey(w, Engine::KeyCode::Escape);
    EXPECT_EQ(ui().GetCurrentPage(), "Pause");
    // Pressed while the pop-up's clip is running, so the page change it asks for is dropped. After
    // the rest below, the other back key does what this one could not.
    PressKey(w, Engine::KeyCode::Escape);
    EXPECT_EQ(ui().GetCurrentPage(), "Pause") << "the pause pop-up is still moving";
    ASSERT_TRUE(AtRest(w));
    PressKey(w, Engine::KeyCode::Back);
    EXPECT_EQ(ui().GetCurrentPage(), "Field");
}

// The store opened from a level (a booster or an extra the player is short of) closes on the back key,
// back to the level, and the level's own pause button does not take the key as well.
TEST(Pages, TheBackKeyOnTheStoreOpenedFromALevelGoesBackToTheLevel) {
    GameWorld w;
    ASSERT_TRUE(w.PlayLevel(TimeLevel()));
    ASSERT_TRUE(AtRest(w));
    ui().ShowPage("Store");
    ASSERT_TRUE(AtRest(w));
    PressKey(w, Engine::KeyCode::Escape);
    ASSERT_TRUE(AtRest(w));
    // Had the level's pause button taken the same key press, the page would now be Pause.
    EXPECT_EQ(ui().GetCurrentPage(), "Field");
    EXPECT_TRUE(ui().FindPanel("PauseButton")->gameObject().activeSelf())
        << "the level's pause button is back";
}

// Out of moves or time: the offer shows the one extra that fits the level, with how many the player owns,
// and taking it plays on.
TEST(Pages, TheOfferOfExtrasFitsTheLevelAndCountsWhatThePlayerOwns) {
    // One case for each kind of limit: the profile item that pays for the extra, the button that
    // must be offered, and the one that must not be.
    struct Case {
        Limitation limitation;
        const char* item;
        const char* offered; // the button's path in the panel
        const char* other;
    };
    for (const Case& c : {Case{Limitation::Moves, "move", "MovesOffer/AddMoves", "AddTime"},
                          Case{Limitation::Time, "time", "TimeOffer/AddTime", "AddMoves"}}) {
        SCOPED_TRACE(c.item);
        GameWorld w;
        LevelProfile level = TimeLevel();
        level.limitation = c.limitation;
        ASSERT_TRUE(w.PlayLevel(level));
        ProfileAssistant::main->local_profile->SetItemCount(c.item, 2);
        SessionAssistant& s = *SessionAssistant::main;
        // Both are emptied, so the same lines end the level whichever of the two limits it has.
        s.movesCount = 0;
        s.timeLeft = 0;
        ASSERT_TRUE(w.RunUntil([] { return ui().GetCurrentPage() == "NoMoreMoves"; }, 600));
        ASSERT_TRUE(AtRest(w));
        std::string error;
        // Looks the button up without its panel's path, so it would be found wherever it could be
        // pressed.
        EXPECT_FALSE(Lab::ButtonPress::Find(w.world, c.other, error)) << "the other extra is not offered";
        const Engine::Transform* count =
            ui().FindPanel("NoMoreMoves")->transform().Find(std::string(c.offered) + "/Count/Number");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->gameObject().GetComponent<Engine::Text>()->text, "2");

        Press(w, c.offered);
        EXPECT_EQ(ui().GetCurrentPage(), "Field");
        EXPECT_EQ(ProfileAssistant::main->local_profile->GetItemCount(c.item), 1);
        // From zero, five moves are exactly five. The fifteen seconds may already have begun to
        // run down after the press, hence more than 14.
        EXPECT_TRUE(s.movesCount == 5 || s.timeLeft > 14) << "five moves or fifteen seconds more";
    }
}

TEST(Pages, EveryPageShownSavesTheProfile) {
    GameWorld w;
    ProfileAssistant::main->local_profile->current_level = 3;
    // Changing the profile in memory stores nothing by itself. The key appears only with the page
    // shown next, and without a frame in between.
    EXPECT_FALSE(w.world.store().HasKey(UserProfileUtils::kCurrentLevel));
    ui().ShowPage("Store");
    EXPECT_EQ(w.world.store().GetInt(UserProfileUtils::kCurrentLevel, 0), 3);
}

TEST(Pages, AScreenSizeChangeIsToldOnce) {
    GameWorld w;
    int told = 0;
    UIAssistant::onScreenResize.AddListener([&] { ++told; });
    // The second size repeats the first, so three events make two changes. Frames run after each
    // one, so they are taken up one by one and not merged.
    for (const auto& [width, height] : {std::pair{800, 600}, {800, 600}, {600, 800}}) {
        w.world.input().Push(Engine::InputEvent::Resize(width, height));
        w.RunFrames(2);
    }
    EXPECT_EQ(told, 2);
}

// What a new player meets: the list of levels, the chosen level's pop-up, the level, the win page and the
// next level; only open levels can be chosen.
TEST(Pages, TheGameStartsOnTheLevelListAndPlaysTheChosenLevelToItsEnd) {
    GameWorld w;
    std::string error;
    EXPECT_FALSE(Lab::ButtonPress::Find(w.world, "Level2", error)) << "level 2 is not open yet";
    // When a button is not found, the error lists those that can be pressed, which shows here that
    // level 1 is open while level 2 is not.
    EXPECT_NE(error.find("Map/Meadow/Buttons/Slot1/Level1"), std::string::npos) << error;

    Press(w, "Level1");
    EXPECT_EQ(ui().GetCurrentPage(), "LevelSelectedPopup");
    EXPECT_EQ(LevelProfile::main->level, 1);
    Press(w, "Play");
    ASSERT_TRUE(w.RunUntilBuilt());
    EXPECT_EQ(w.shownPages(), (std::vector<std::string>{"LevelSelectedPopup", "Loading", "Field"}));

    SessionAssistant& s = *SessionAssistant::main;
    // Just above the first threshold, so that the level is won with a single star, and then the
    // moves are emptied to end it.
    s.score = LevelProfile::main->firstStarScore + 1;
    s.movesCount = 0;
    ASSERT_TRUE(w.RunUntil([] { return ui().GetCurrentPage() == "YouWin"; }, 3000));
    EXPECT_EQ(ProfileAssistant::main->local_profile->current_level, 2) << "the next level is open";
    // The stars fill after the win page has come up, so they are read only once that has had time
    // to happen.
    w.RunSeconds(1);
    std::vector<bool> stars;
    for (const char* star : {"Star1", "Star2", "Star3"})
        stars.push_back(ui().FindPanel("YouWin")
                            ->transform()
                            .Find(std::string("Stars/") + star)
                            ->gameObject()
                            .GetComponent<ScoreStar>()
                            ->filled);
    EXPECT_EQ(stars, (std::vector<bool>{true, false, false}))
        << "one star for a score above the first threshold";
    Press(w, "YouWin/Next");
    ASSERT_TRUE(w.RunUntil([] { return ui().GetCurrentPage() == "LevelSelectedPopup"; }, 600));
    EXPECT_EQ(LevelProfile::main->level, 2);
    Press(w, "LevelSelectedPopup/Close");
    EXPECT_EQ(ui().GetCurrentPage(), "LevelList");
    ASSERT_TRUE(AtRest(w));
    // The same lookup that failed at the start now succeeds, because winning level 1 moved the
    // profile on to level 2.
    EXPECT_TRUE(Lab::ButtonPress::Find(w.world, "Level2", error)) << error;
}

// The settings pop-up of the map: the language menu lists what the game offers with the current language
// chosen, the music button mutes and unmutes and shows it, the volume sliders stand at the stored volumes,
// and the back key closes it.
TEST(Pages, TheSettingsFromTheMapChooseTheLanguageAndTheSound) {
    GameWorld w;
    Press(w, "OpenSettings");
    EXPECT_EQ(ui().GetCurrentPage(), "Settings");
    ASSERT_TRUE(AtRest(w));
    const Engine::Transform& panel = ui().FindPanel("Settings")->transform();
    auto* menu = panel.Find("Language")->gameObject().GetComponent<Engine::Dropdown>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->options.empty());
    EXPECT_EQ(menu->options[static_cast<std::size_t>(menu->value())], "English");
    EXPECT_EQ(menu->captionText->text, "English");
    Press(w, "Settings/Language");
    EXPECT_TRUE(menu->isExpanded()) << "a tap opens the list";
    // Names the row in the opened list, which can be pressed only while the menu is expanded.
    // Picking the language already chosen closes the list and leaves the caption as it was.
    Press(w, "Language/English");
    EXPECT_FALSE(menu->isExpanded()) << "a tap on a row picks it";
    EXPECT_EQ(menu->captionText->text, "English");

    auto* music = panel.Find("Music")->gameObject().GetComponent<Engine::Image>();
    EXPECT_EQ(music->sprite, "ButtonGreen");
    Press(w, "Settings/Music");
    EXPECT_TRUE(AudioAssistant::main->mute);
    // The choice goes to the store with the press itself, so it does not wait for the pop-up to
    // close.
    EXPECT_EQ(w.world.store().GetInt(AudioAssistant::kMuteKey, 0), 1);
    EXPECT_EQ(music->sprite, "ButtonGrey");
    Press(w, "Settings/Music");
    EXPECT_FALSE(AudioAssistant::main->mute);
    EXPECT_EQ(music->sprite, "ButtonGreen");

    const auto volume = [&](const char* slider) {
        return panel.Find(slider)->gameObject().GetComponent<Engine::Slider>()->value();
    };
    // Nothing was stored before, so these are the volumes a new player starts with: music at half,
    // sounds at full.
    EXPECT_FLOAT_EQ(volume("MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(volume("SoundVolume"), 1.0f);

    PressKey(w, Engine::KeyCode::Escape);
    EXPECT_EQ(ui().GetCurrentPage(), "LevelList");
}

} // namespace

// Every pop-up fits the screen whole on every shape, portrait or landscape from 4:3 to 21:9 (a landscape
// canvas is at least 1080 units tall): each element of its panels lies on the screen, and each button that
// takes taps on the panel in front is one a finger can press there, its way back included.
TEST(Pages, EveryPopUpFitsEveryScreenShapeAndItsButtonsCanBePressed) {
    GameWorld w;
    struct Case {
        const char* page;
        std::vector<const char*> panels; // the page's own panels
        const char* front;               // the one whose buttons take the taps
    };
    // A page can have two panels on at once, and both must fit the screen, but only the buttons of
    // the front one are tried. For YouWinBestScore that is still YouWin, not the best-score panel
    // added to it.
    const Case cases[] = {
        {"SpinWheel", {"SpinWheel"}, "SpinWheel"},
        {"SpinWheelReward", {"SpinWheel", "SpinWheelReward"}, "SpinWheelReward"},
        {"Settings", {"Settings"}, "Settings"},
        {"LevelSelectedPopup", {"LevelSelectedPopup"}, "LevelSelectedPopup"},
        {"NotEnoughLifes", {"NotEnoughLifes"}, "NotEnoughLifes"},
        {"Pause", {"Pause"}, "Pause"},
        {"QuitConfirm", {"QuitConfirm"}, "QuitConfirm"},
        {"NoMoreMoves", {"NoMoreMoves"}, "NoMoreMoves"},
        {"YouWin", {"YouWin"}, "YouWin"},
        {"YouWinBestScore", {"YouWin", "NewBestScore"}, "YouWin"},
        {"YouLose", {"YouLose"}, "YouLose"},
        {"RateIt", {"RateIt"}, "RateIt"},
    };
    for (const auto& [width, height] :
         {std::pair{960, 720}, std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1080},
          std::pair{1680, 720}, std::pair{540, 960}, std::pair{1080, 2400}}) {
        w.world.input().Push(Engine::InputEvent::Resize(width, height));
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", c.page, width, height));
            // Each page is opened from the level list at rest, so a clip or panel left by the case
            // before cannot have its change dropped or alter what is measured.
            ui().ShowPage("LevelList");
            ASSERT_TRUE(AtRest(w));
            ui().ShowPage(c.page);
            ASSERT_TRUE(AtRest(w));
            // Stops the test if the page did not come up, as the measurements below would
            // otherwise be of another page.
            ASSERT_EQ(ui().GetCurrentPage(), c.page);
            std::vector<std::string> buttons;
            for (const char* panel : c.panels) {
                const CPanel* p = ui().FindPanel(panel);
                ASSERT_NE(p, nullptr) << panel;
                for (const auto* rect : p->gameObject().GetComponentsInChildren<Engine::RectTransform>()) {
                    const std::string path = Lab::ButtonPress::PathOf(rect->gameObject());
                    for (const Engine::Vector2 corner : rect->GetScreenCorners()) {
                        // Half a pixel is allowed on each side, for rounding when canvas units are
                        // scaled to the screen.
                        EXPECT_GE(corner.x, -0.5f) << path;
                        EXPECT_LE(corner.x, static_cast<float>(width) + 0.5f) << path;
                        EXPECT_GE(corner.y, -0.5f) << path;
                        EXPECT_LE(corner.y, static_cast<float>(height) + 0.5f) << path;
                    }
                }
                if (std::string(panel) == c.front)
                    for (const auto* button : p->gameObject().GetComponentsInChildren<Engine::Button>())
                        if (button->interactable) // a start-up booster still locked is not
                            buttons.push_back(Lab::ButtonPress::PathOf(button->gameObject()));
            }
            // A panel without a single button to press would have no way back, and the loop below
            // would pass it without checking anything.
            EXPECT_FALSE(buttons.empty());
            for (const std::string& button : buttons) {
                std::string error;
                // Only looks the button up and does not press it, so the page stays open and the
                // next button is tried in the same state.
                EXPECT_TRUE(Lab::ButtonPress::Find(w.world, button, error)) << error;
            }
        }
    }
}
