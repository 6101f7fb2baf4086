// Showing pages by name and telling the listeners.
#include "support/TestWorld.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

using namespace Zelk;

namespace {

// Checks the page logic of UIAssistant alone, in a bare TestWorld with a single component and no
// panels. The listeners and CPanel::uiAnimation are static and outlive a test, so SetUp clears
// them before adding the recording listener, and TearDown removes that listener because it points
// into the fixture.
struct PageTest : ::testing::Test {
    Testing::TestWorld w;
    UIAssistant* ui = nullptr;
    std::vector<std::string> heard;

    void SetUp() override {
        UIAssistant::onShowPage.clear();
        CPanel::uiAnimation = 0;
        ui = w.world.CreateObject("UI")->AddComponent<UIAssistant>();
        UIAssistant::onShowPage.push_back([this](const std::string& page) { heard.push_back(page); });
    }
    void TearDown() override { UIAssistant::onShowPage.clear(); }
};

TEST_F(PageTest, ShowingAPageTellsTheListenersOnceAndRemembersThePreviousOne) {
    EXPECT_EQ(UIAssistant::main, ui);
    ui->ShowPage("LevelList");
    ui->ShowPage("LevelSelectedPopup");
    ui->ShowPage("LevelSelectedPopup"); // already shown: nothing happens
    EXPECT_EQ(heard, (std::vector<std::string>{"LevelList", "LevelSelectedPopup"}));
    EXPECT_EQ(ui->shownPages, heard);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelSelectedPopup");
    EXPECT_EQ(ui->previousPage, "LevelList");
}

TEST_F(PageTest, PageChangesDuringAPanelAnimationAreDropped) {
    ui->ShowPage("LevelList");
    // There are no panels here to animate, so a running clip is imitated by setting the count by
    // hand.
    CPanel::uiAnimation = 1;
    ui->ShowPage("Store");
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
    CPanel::uiAnimation = 0;
    ui->ShowPage("Store");
    EXPECT_EQ(heard, (std::vector<std::string>{"LevelList", "Store"}));
}

TEST_F(PageTest, AListenerMaySubscribeAnotherWhileBeingCalled) {
    // Each call adds one more listener while the list is being walked. The one added during
    // "Field" is first called for "Pause"; the one added during "Pause" is not called at all, so
    // "late Pause" is heard once.
    UIAssistant::onShowPage.push_back([this](const std::string&) {
        UIAssistant::onShowPage.push_back([this](const std::string& p) { heard.push_back("late " + p); });
    });
    ui->ShowPage("Field");
    ui->ShowPage("Pause");
    EXPECT_EQ(heard, (std::vector<std::string>{"Field", "Pause", "late Pause"}));
}

// Uses no fixture, since its SetUp would clear the very state that a new world has to reset.
TEST(UiRegistrationResets, ANewWorldStartsWithoutPageListenersOrRunningPanels) {
    RegisterUiComponents();
    {
        Testing::TestWorld w;
        w.world.CreateObject("UI")->AddComponent<UIAssistant>();
        UIAssistant::onShowPage.push_back([](const std::string&) {});
        UIAssistant::onScreenResize.AddListener([] {});
        CPanel::uiAnimation = 2;
    }
    Testing::TestWorld w;
    EXPECT_EQ(UIAssistant::main, nullptr);
    EXPECT_TRUE(UIAssistant::onShowPage.empty());
    EXPECT_EQ(UIAssistant::onScreenResize.listenerCount(), 0u);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

} // namespace
