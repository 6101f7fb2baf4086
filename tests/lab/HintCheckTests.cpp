// The first-time hints against the levels: a level that first brings something no hint names is refused
// by zelk-lab check and by the game's start alike.
#include "engine/ContentProblems.h"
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

TEST(HintCheck, ALevelBringingWhatNoHintNamesIsRefusedByTheCheckAndTheGame) {
    GameStart::RegisterAll();
    TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::copy(ZELK_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = data / "config" / "hints.json";
    nlohmann::json hints = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& hint : hints["hints"]) {
        if (hint["id"] == "weed")
            continue; // level 4 brings weeds unexplained
        if (hint["id"] == "jelly")
            hint["level"] = 3; // jelly comes at level 2
        if (hint["id"] == "block")
            hint["elements"].push_back("Vine"); // nothing a board holds
        if (hint["id"] == "jam")
            hint["picture"] = "Marmalade";
        kept.push_back(hint);
    }
    hints["hints"] = kept;
    std::ofstream(file) << hints.dump(2);

    const Lab::CheckReport report = Lab::CheckContent(data);
    EXPECT_THAT(report.errors, Contains(AllOf(HasSubstr("level 4 is the first to bring Weed"),
                                              HasSubstr("no hint of"), HasSubstr("hints.json"))));
    EXPECT_THAT(report.errors, Contains(AllOf(HasSubstr("hint 1 (jelly): level: Jelly is named at level 3"),
                                              HasSubstr("level 2 brings it first"))));
    EXPECT_THAT(report.errors,
                Contains(HasSubstr("(block): elements: \"Vine\" is nothing a board can hold")));
    EXPECT_THAT(report.errors, Contains(HasSubstr("(jam): picture: no sprite \"Marmalade\"")));
    EXPECT_THROW(GameStart::LoadContent(data), Engine::ContentError);

    // A hint whose phrases a language lacks is named with the file.
    std::ofstream(data / "languages" / "German.xml") << "<phrases/>";
    EXPECT_THAT(Lab::CheckContent(data).errors,
                Contains(AllOf(HasSubstr("German.xml"), HasSubstr("no phrase \"hint_bomb_title\""))));
}

} // namespace
} // namespace Zelk::Testing
