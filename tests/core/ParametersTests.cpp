// The tuning record and its file.
#include "CoreWorld.h"
#include "core/GameData.h"
#include "core/ParametersFile.h"
#include "core/ProjectParameters.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Zelk;

namespace {

// The file is read twice, once as plain JSON and once through GameData, and the two are compared
// field by field. A field the loader skipped would keep its default and differ from any other
// authored value.
TEST(ShippedParameters, TheFileSetsEveryFieldAndTheServiceWakesWithIt) {
    std::ifstream in(ZELK_DATA_DIR "/config/parameters.json");
    // A missing or malformed file makes parse throw, which fails the test here.
    const nlohmann::json file = nlohmann::json::parse(in);
    const GameParameters& p = GameData::Load(ZELK_DATA_DIR).parameters;

    // Every field is authored, so nothing ships on a default by accident.
    for (const char* name : {"square_combination", "chip_acceleration", "chip_max_velocity", "swap_duration",
                             "refilling_time", "dailyreward_hour", "lifes_limit", "slot_offset",
                             "music_volume_max", "ios_AppID", "spinWheelRewards", "feedbacks"})
        EXPECT_TRUE(file.contains(name)) << name;
    EXPECT_EQ(p.square_combination, file["square_combination"].get<bool>());
    EXPECT_FLOAT_EQ(p.chip_acceleration, file["chip_acceleration"].get<float>());
    EXPECT_FLOAT_EQ(p.chip_max_velocity, file["chip_max_velocity"].get<float>());
    EXPECT_FLOAT_EQ(p.swap_duration, file["swap_duration"].get<float>());
    EXPECT_EQ(p.refilling_time, file["refilling_time"].get<int>());
    EXPECT_EQ(p.dailyreward_hour, file["dailyreward_hour"].get<int>());
    EXPECT_EQ(p.lifes_limit, file["lifes_limit"].get<int>());
    EXPECT_FLOAT_EQ(p.slot_offset, file["slot_offset"].get<float>());
    EXPECT_FLOAT_EQ(p.music_volume_max, file["music_volume_max"].get<float>());
    EXPECT_EQ(p.ios_AppID, file["ios_AppID"].get<std::string>());
    // These are ASSERTs because the loop indexes both lists by the same i, and a difference in
    // length would read past the end of one of them.
    ASSERT_EQ(p.spinWheelRewards.size(), file["spinWheelRewards"].size());
    // The list may be longer than the wheel, but never shorter.
    ASSERT_GE(p.spinWheelRewards.size(), GameParameters::wheelSectors);
    for (std::size_t i = 0; i < p.spinWheelRewards.size(); ++i) {
        // The shipped file has to write icon, items and probability for every sector so that they
        // can be read here, although the parser accepts a sector without them.
        const auto& f = file["spinWheelRewards"][i];
        EXPECT_EQ(p.spinWheelRewards[i].icon, f["icon"].get<std::string>());
        EXPECT_EQ(p.spinWheelRewards[i].items, f["items"].get<std::vector<std::string>>());
        EXPECT_EQ(p.spinWheelRewards[i].probability, f["probability"].get<int>());
    }
    ASSERT_EQ(p.feedbacks.size(), file["feedbacks"].size());
    // The service check further down reads feedbacks[0], so an empty list has to stop the test
    // here.
    ASSERT_FALSE(p.feedbacks.empty());
    for (std::size_t i = 0; i < p.feedbacks.size(); ++i) {
        EXPECT_EQ(p.feedbacks[i].text, file["feedbacks"][i]["text"].get<std::string>());
        EXPECT_EQ(p.feedbacks[i].audioClipName, file["feedbacks"][i]["audioClipName"].get<std::string>());
    }

    Testing::CoreWorld w;
    // The service is added after the data is loaded and must carry the same values. A few fields
    // of different kinds stand for the rest.
    auto* service = w.Add<ProjectParameters>("Parameters");
    EXPECT_EQ(ProjectParameters::main, service);
    EXPECT_EQ(service->spinWheelRewards.size(), p.spinWheelRewards.size());
    EXPECT_EQ(service->feedbacks[0].text, p.feedbacks[0].text);
    EXPECT_FLOAT_EQ(service->slot_offset, p.slot_offset);
}

// An empty object is valid input. The minimum of eight wheel sectors applies only when the list is
// given, so leaving it out yields an empty list and no error.
TEST(ParametersFormat, DefaultsForWhatIsLeftOut) {
    const auto r = ParametersFile::Parse("{}", "p.json");
    ASSERT_TRUE(r.errors.empty());
    const GameParameters& v = r.values;
    EXPECT_TRUE(v.square_combination);
    EXPECT_FLOAT_EQ(v.chip_acceleration, 20);
    EXPECT_FLOAT_EQ(v.chip_max_velocity, 17);
    EXPECT_FLOAT_EQ(v.swap_duration, 0.2f);
    EXPECT_EQ(v.refilling_time, 30);
    EXPECT_EQ(v.dailyreward_hour, 10);
    EXPECT_EQ(v.lifes_limit, 5);
    EXPECT_FLOAT_EQ(v.slot_offset, 0.7f);
    EXPECT_FLOAT_EQ(v.music_volume_max, 0.4f);
    EXPECT_EQ(v.ios_AppID, "");
    EXPECT_TRUE(v.spinWheelRewards.empty());
    EXPECT_TRUE(v.feedbacks.empty());
}

// Each case compares the complete list of messages, so wording, number and order all count. Field
// errors are collected rather than stopping at the first, and they come in the record's field
// order: in the second case square_combination is written third but reported first.
TEST(ParametersFormat, RefusesWhatCannotBeUsed) {
    // This is the shortest wheel allowed, with eight sectors. Six are empty objects, which shows
    // that every part of a sector can be left out.
    const std::string eight =
        R"([{"items": ["life:1"]}, {}, {}, {}, {}, {}, {}, {"icon": "x", "items": ["seed:20"], "probability": 3}])";
    struct Case {
        std::string text;
        std::vector<std::string> errors;
    };
    // Faults in the JSON itself, such as 1e309 or a repeated key, give one message and no field
    // checks. Column 17 is where that number starts, after the brace, the 13 characters of the
    // quoted name, the colon and the space. In the case with nine sectors the first eight weights
    // add up to 0, and the ninth's 9 does not help because only the first eight count.
    const Case cases[] = {
        {R"({"lifes": 5})",
         {"p.json: lifes: unknown field (expected one of square_combination, chip_acceleration, "
          "chip_max_velocity, "
          "swap_duration, refilling_time, dailyreward_hour, lifes_limit, slot_offset, music_volume_max, "
          "ios_AppID, "
          "spinWheelRewards, feedbacks)"}},
        {R"({"dailyreward_hour": 24, "slot_offset": 0, "square_combination": 1, "ios_AppID": 5})",
         {"p.json: square_combination: expected true or false, found 1",
          "p.json: dailyreward_hour: expected a whole number from 0 to 23, found 24",
          "p.json: slot_offset: expected a number from 0.1 to 10, found 0",
          "p.json: ios_AppID: expected a text, found 5"}},
        // Values that read but break play: a chip that never arrives, a distance that overflows the renderer.
        {R"({"chip_max_velocity": 1e-30, "chip_acceleration": 1e9, "swap_duration": 60, "slot_offset": 1e29})",
         {"p.json: chip_acceleration: expected a number from 1 to 2000, found 1000000000.0",
          "p.json: chip_max_velocity: expected a number from 1 to 200, found 1e-30",
          "p.json: swap_duration: expected a number from 0.05 to 2, found 60",
          "p.json: slot_offset: expected a number from 0.1 to 10, found 1e+29"}},
        {R"({"slot_offset": 1e309})",
         {"p.json: JSON: not valid JSON: the number 1e309 at line 1, column 17 is out of range"}},
        {R"({"lifes_limit": 20, "lifes_limit": 5})",
         {"p.json: JSON: key 'lifes_limit' is given twice in one object"}},
        {R"({"spinWheelRewards": [{"items": ["life:1"]}]})",
         {"p.json: spinWheelRewards: expected 8 sectors or more, found 1"}},
        {R"({"spinWheelRewards": [{"items": ["life", ":1", "seed:x", "a;b:1"], "probability": -1}, {}, {}, {}, {}, {}, {}, {}]})",
         {"p.json: spinWheelRewards[0].probability: expected a whole number 0 or more, found -1",
          R"(p.json: spinWheelRewards[0].items[0]: expected an item and a count as "id:count", found "life")",
          R"(p.json: spinWheelRewards[0].items[1]: expected an item and a count as "id:count", found ":1")",
          R"(p.json: spinWheelRewards[0].items[2]: expected an item and a count as "id:count", found "seed:x")",
          R"(p.json: spinWheelRewards[0].items[3]: expected an item and a count as "id:count", found "a;b:1")"}},
        {R"({"spinWheelRewards": [{"probability": 0}, {"probability": 0}, {"probability": 0}, {"probability": 0},
             {"probability": 0}, {"probability": 0}, {"probability": 0}, {"probability": 0}, {"probability": 9}]})",
         {"p.json: spinWheelRewards: expected the first 8 probabilities to add up to 1 … 2147483647, found "
          "0"}},
        {R"({"feedbacks": [{"text": "Good", "sound": "x"}, "Great"]})",
         {"p.json: feedbacks[0].sound: unknown field (expected one of text, audioClipName)",
          R"(p.json: feedbacks[1]: expected an object, found "Great")"}},
        {"[]", {"p.json: (file): expected an object, found a list"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParametersFile::Parse(c.text, "p.json").errors, c.errors) << c.text;

    const auto wheel = ParametersFile::Parse(R"({"spinWheelRewards": )" + eight + "}", "p.json");
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(wheel.errors.empty()) << wheel.errors.front();
    // Sector 1 is an empty object, so this is the default. With seven weights of 1 and one of 3
    // the wheel adds up to 10, which meets the rule that the sum is at least 1.
    EXPECT_EQ(wheel.values.spinWheelRewards[1].probability, 1) << "a sector's weight is 1 unless set";
    EXPECT_EQ(wheel.values.spinWheelRewards[7].items, std::vector<std::string>{"seed:20"});
}

TEST(ProjectParametersService, WakesWithTheDefaultsWhenNoDataIsLoaded) {
    // The process may have loaded the shipped data already; either way the service must wake cleanly.
    Testing::CoreWorld w;
    auto* service = w.Add<ProjectParameters>("Parameters");
    EXPECT_EQ(ProjectParameters::main, service);
    // TryGet gives null when nothing has been loaded. Loaded data outlives a single test, so the
    // expected value depends on which tests ran earlier in this process.
    const GameData* data = GameData::TryGet();
    EXPECT_EQ(service->lifes_limit, data ? data->parameters.lifes_limit : 5);
    // main and service are the same object, so a change made at run time is visible through main
    // at once.
    service->lifes_limit = 8; // readers take the value when they use it
    EXPECT_EQ(ProjectParameters::main->lifes_limit, 8);
}

} // namespace
