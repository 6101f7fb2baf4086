// zelk-lab check on power-up content: what the game would quietly skip at play is named before it ships.
#include "game/GameStart.h"
#include "lab/ContentCheck.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace Zelk::Testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

// Damages a copy of the shipped data in two places and looks for the errors CheckContent gives.
// ReadJson parses a config file, the test edits the value in memory, and WriteJson replaces the
// file before the check runs. The single renamed template is expected to show up in three errors,
// the wrong mix in one.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
    std::ofstream(file) << value.dump(2);
}

TEST(PowerupCheck, AKindWithoutTemplatesAndAMixRunByTheWrongKindAreNamed) {
    GameStart::RegisterAll();
    TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::copy(ZELK_DATA_DIR, data, std::filesystem::copy_options::recursive);

    // The ladybird is made from a template nobody wrote; the simple bomb is asked to run the cross mix.
    nlohmann::json infos = ReadJson(data / "config" / "chipInfos.json");
    // The loop variable is a reference, so the edit lands in infos; a copy would leave the written
    // file unchanged.
    for (nlohmann::json& info : infos)
        if (info["name"] == "Ladybird")
            info["contentName"] = "Beetle";
    WriteJson(data / "config" / "chipInfos.json", infos);
    nlohmann::json mixes = ReadJson(data / "config" / "mixes.json");
    // The first mix is replaced as a whole. It sits at index 0, but the error counts from 1 and
    // says "entry 1".
    mixes[0] = {{"pair", {{"a", "SimpleBomb"}, {"b", "SimpleBomb"}}}, {"function", "CrossMix"}};
    WriteJson(data / "config" / "mixes.json", mixes);

    const Lab::CheckReport report = Lab::CheckContent(data);
    // AllOf inside Contains asks for one line that holds all the parts. The changed name Beetle
    // appears there joined with a colour, as BeetleRed.
    EXPECT_THAT(report.errors, Contains(AllOf(HasSubstr("chipInfos.json: entry"), HasSubstr("Ladybird"),
                                              HasSubstr("\"BeetleRed\""))));
    EXPECT_THAT(report.errors,
                Contains(AllOf(HasSubstr("combinations.json"), HasSubstr("leave a Ladybird"))));
    EXPECT_THAT(report.errors, Contains(AllOf(HasSubstr("\"Add a bomb\""), HasSubstr("Ladybird"))));
    EXPECT_THAT(report.errors, Contains(AllOf(HasSubstr("mixes.json: entry 1: function: CrossMix is run by a "
                                                        "CrossBomb"),
                                              HasSubstr("SimpleBombRed"))));
}

} // namespace
} // namespace Zelk::Testing
