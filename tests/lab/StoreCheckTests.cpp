// zelk-lab check on the store's content: copies of the shipped data folder with one thing broken.
#include "game/GameStart.h"
#include "lab/ContentCheck.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Zelk::Lab {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;

// Runs the content check on one damaged copy of the shipped data after another, then on the
// shipped data itself. Each case pairs a function that breaks one thing with a part of the error
// line it must cause. The helpers page, store and wheel read a JSON file, pass it to the change of
// the case and write it back, while Offer finds the fields to edit on the store page. The last
// check has to pass, which ties the errors to the damage.
json Read(const fs::path& file) {
    return json::parse(std::ifstream(file));
}

// Opening the stream empties the old file, and the temporary stream closes at the end of the
// statement, so the text is on disk before the check reads it.
void Write(const fs::path& file, const json& doc) {
    std::ofstream(file) << doc.dump(1);
}

// The component of a store offer on the store page.
json& Offer(json& page, const std::string& name) {
    // Searches only the first panel, by the names of the children and then by component type. The
    // result is a reference into page, so assigning to a field changes the document that the
    // caller writes back.
    for (json& child : page["panels"][0]["children"])
        if (child["name"] == "Offers")
            for (json& offer : child["children"])
                if (offer["name"] == name)
                    for (json& c : offer["components"])
                        if (c["type"] == "ZelkStorePurchaser" || c["type"] == "ZelkStorePurchaserIAP")
                            return c["fields"];
    // A renamed offer ends the test with an error here, instead of leaving the data undamaged
    // without notice.
    throw std::runtime_error("no offer " + name);
}

TEST(StoreCheck, NamesEachBrokenPieceOfTheStoresContent) {
    GameStart::RegisterAll();
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> breakIt;
        const char* line; // a part of the error line the check gives
    };
    const auto page = [](const fs::path& data, const std::function<void(json&)>& change) {
        json doc = Read(data / "ui" / "Store.json");
        change(doc);
        Write(data / "ui" / "Store.json", doc);
    };
    const auto store = [](const fs::path& data, const std::function<void(json&)>& change) {
        json doc = Read(data / "config" / "store.json");
        change(doc);
        Write(data / "config" / "store.json", doc);
    };
    // The change sees only the list of wheel sectors, but the whole document is written back, so
    // the other parameters stay in the file.
    const auto wheel = [](const fs::path& data, const std::function<void(json&)>& change) {
        json doc = Read(data / "config" / "parameters.json");
        change(doc["spinWheelRewards"]);
        Write(data / "config" / "parameters.json", doc);
    };
    const std::vector<Case> cases = {
        {"an offer of an unknown item",
         [&](const fs::path& d) { page(d, [](json& p) { Offer(p, "Offer_move")["goodId"] = "moves"; }); },
         "Offer_move: component ZelkStorePurchaser: field goodId: \"moves\" is not an item of"},
        {"a negative price",
         [&](const fs::path& d) { page(d, [](json& p) { Offer(p, "Offer_time")["seedsCount"] = -5; }); },
         "field seedsCount: a price in seeds cannot be below 0, got -5"},
        {"a pack of a product not sold",
         [&](const fs::path& d) { page(d, [](json& p) { Offer(p, "Pack_seeds_small")["sku"] = "gold"; }); },
         "field sku: \"gold\" is not a product of"},
        {"a wheel sector of an unknown item",
         [&](const fs::path& d) { wheel(d, [](json& w) { w[1]["items"][0] = "sead:20"; }); },
         "spinWheelRewards[1]: items[0]: \"sead\" is not an item of"},
        {"wheel weights all zero",
         [&](const fs::path& d) {
             // Each sector is set to 0, so the sum the check takes is 0 instead of 1.
             wheel(d, [](json& w) {
                 for (json& sector : w)
                     sector["probability"] = 0;
             });
         },
         "spinWheelRewards: expected the first 8 probabilities to add up to 1"},
        {"a wheel icon that is no sprite",
         [&](const fs::path& d) { wheel(d, [](json& w) { w[0]["icon"] = "Lfie"; }); },
         "spinWheelRewards[0]: icon: \"Lfie\" is not a sprite"},
        {"an item listed twice",
         [&](const fs::path& d) {
             // The new item goes to the end of the list, and the error names index 12. This holds
             // while the shipped catalogue has 12 items, at 0 to 11; adding an item there moves
             // the expected index to 13.
             store(d, [](json& s) { s["items"].push_back({{"id", "life"}, {"name", "L"}}); });
         },
         "items[12].id: the item \"life\" is listed before"},
        {"an item identifier the inventory cannot hold",
         [&](const fs::path& d) { store(d, [](json& s) { s["items"][0]["id"] = "li:fe"; }); },
         "items[0].id: \"li:fe\" holds ';' or ':'"},
        {"a product without its store name",
         [&](const fs::path& d) { store(d, [](json& s) { s["iaps"][0].erase("sku"); }); },
         "iaps[0].sku: missing"},
        {"a product that gives nothing",
         [&](const fs::path& d) { store(d, [](json& s) { s["iaps"][1].erase("goods"); }); },
         "iaps[1].goods: missing"},
        {"a product's goods of no count",
         [&](const fs::path& d) { store(d, [](json& s) { s["iaps"][0]["goods"]["seed"] = 0; }); },
         "iaps[0].goods.seed: expected a whole number from 1 to 2147483647, got 0"},
        {"a pack that promises other goods than its product gives",
         [&](const fs::path& d) {
             // Only the offer is changed, not the product. The case works as long as the product
             // gives a number of seeds other than 1500.
             page(d, [](json& p) { Offer(p, "Pack_seeds_large")["goodCount"] = 1500; });
         },
         "the offer says 1500 \"seed\", but a purchase of \"seeds_large\" gives"},
        {"a test store product not sold",
         [&](const fs::path& d) { store(d, [](json& s) { s["testStore"]["products"][0]["id"] = "gold"; }); },
         "testStore.products[0].id: \"gold\" is not a product of iaps"},
        {"a catalogue that is not JSON",
         [](const fs::path& d) { std::ofstream(d / "config" / "store.json") << "{\"items\": [}"; },
         "store.json"},
        {"an item without its name phrase",
         [](const fs::path& d) {
             std::ifstream in(d / "languages" / "English.xml");
             std::stringstream text;
             text << in.rdbuf();
             std::string xml = text.str();
             const std::string line = "<phrase key=\"item_move_name\" text=\"Extra moves\"/>";
             // The phrase is cut out as plain text, so it must match the file letter for letter. A
             // failed ASSERT leaves only this lambda; the loop still goes on to the check.
             ASSERT_NE(xml.find(line), std::string::npos);
             xml.erase(xml.find(line), line.size());
             std::ofstream(d / "languages" / "English.xml") << xml;
         },
         "no phrase for key 'item_move_name' (the item \"move\" of"},
        {"no catalogue", [](const fs::path& d) { fs::remove(d / "config" / "store.json"); },
         "the store's catalogue and products live there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the damage of one from showing up in the next.
        Testing::TempFolder folder;
        const fs::path data = folder.path() / "data";
        fs::copy(ZELK_DATA_DIR, data, fs::copy_options::recursive);
        c.breakIt(data);
        const CheckReport report = CheckContent(data);
        EXPECT_FALSE(report.ok());
        // Other error lines may stand beside the expected one, since one broken value can be
        // noticed in several places.
        EXPECT_THAT(report.errors, Contains(HasSubstr(c.line)));
    }
    EXPECT_TRUE(CheckContent(ZELK_DATA_DIR).ok());
}

} // namespace
} // namespace Zelk::Lab
