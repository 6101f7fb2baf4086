// The browser's store: every value in one text written to the page's IndexedDB at Save, read back whole;
// a text that cannot be read is kept aside and the game starts afresh.
#include "platform/web/WebStore.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Zelk::Web {
namespace {

struct Page {
    std::vector<std::string> written;
    std::vector<std::string> keptAside;
    bool takes = true;

    WebStore Open(const std::string& stored) {
        return WebStore(
            stored,
            [this](const std::string& text) {
                if (takes)
                    written.push_back(text);
                return takes;
            },
            [this](const std::string& text, const std::string&) { keptAside.push_back(text); });
    }
};

TEST(WebStoreTests, WhatIsSavedReadsBackWithItsKind) {
    Page page;
    WebStore store = page.Open("");
    store.SetString("Profile_inventory", "life:5;seed:120");
    store.SetString("Profile_name", "Zoë \"quoted\" \\ ;:{}");
    store.SetInt("Profile_current_level", -2147483647 - 1);
    store.SetFloat("Music Volume", 0.4f);
    store.SetFloat("SFX Volume", 1e-7f);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(page.written.size(), 1u);

    WebStore again = page.Open(page.written.back());
    EXPECT_TRUE(page.keptAside.empty());
    EXPECT_EQ(again.GetString("Profile_inventory"), "life:5;seed:120");
    EXPECT_EQ(again.GetString("Profile_name"), "Zoë \"quoted\" \\ ;:{}");
    EXPECT_EQ(again.GetInt("Profile_current_level"), -2147483647 - 1);
    EXPECT_EQ(again.GetFloat("Music Volume"), 0.4f);
    EXPECT_EQ(again.GetFloat("SFX Volume"), 1e-7f);
    // A key asked for as another kind reads as not set.
    EXPECT_EQ(again.GetInt("Music Volume", 9), 9);
    EXPECT_FALSE(again.HasKey("Mute"));
}

TEST(WebStoreTests, SavesOnlyWhatChangedAndTriesAgainAfterAFailedWrite) {
    Page page;
    WebStore store = page.Open("");
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(page.written.empty()) << "nothing changed, nothing written";

    page.takes = false;
    store.SetInt("GDPR", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("GDPR"), 1) << "a change the page did not take is still seen";

    page.takes = true;
    EXPECT_TRUE(store.Save());
    ASSERT_EQ(page.written.size(), 1u);
    EXPECT_EQ(page.Open(page.written.back()).GetInt("GDPR"), 1);

    store.DeleteKey("missing");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(page.written.size(), 1u) << "deleting a missing key changes nothing";
    store.DeleteAll();
    EXPECT_TRUE(store.Save());
    ASSERT_EQ(page.written.size(), 2u);
    EXPECT_FALSE(page.Open(page.written.back()).HasKey("GDPR"));
}

TEST(WebStoreTests, AnUnreadableRecordIsKeptAsideAndTheGameStartsAfresh) {
    const std::vector<std::string> broken = {
        "{\"zelk-store\": 1, \"values\": {",                                       // cut off
        "[1, 2]",                                                                  // not an object
        "{\"values\": {}}",                                                        // not ours
        "{\"zelk-store\": 2, \"values\": {}}",                                     // another version
        "{\"zelk-store\": 1, \"values\": []}",                                     // values not a table
        "{\"zelk-store\": 1, \"values\": {\"GDPR\": 1}}",                          // a value without its kind
        "{\"zelk-store\": 1, \"values\": {\"GDPR\": {\"int\": 1, \"float\": 1}}}", // two kinds
        "{\"zelk-store\": 1, \"values\": {\"GDPR\": {\"int\": \"1\"}}}",           // the wrong kind of value
        "{\"zelk-store\": 1, \"values\": {\"GDPR\": {\"int\": 4294967296}}}",      // outside an int
        "{\"zelk-store\": 1, \"values\": {\"GDPR\": {\"int\": 1.5}}}",             // not whole
        "{\"zelk-store\": 1, \"values\": {\"V\": {\"float\": 1e300}}}",            // outside a float
        "{\"zelk-store\": 1, \"values\": {\"V\": {\"bool\": true}}}",              // a kind the store has not
    };
    for (const std::string& text : broken) {
        Page page;
        WebStore store = page.Open(text);
        EXPECT_EQ(page.keptAside, std::vector<std::string>{text}) << text;
        EXPECT_FALSE(store.HasKey("GDPR")) << text;
        store.SetInt("GDPR", 0);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(page.Open(page.written.back()).GetInt("GDPR", 7), 0) << text;
    }
}

} // namespace
} // namespace Zelk::Web
