// zelk-lab check against the phrase files: a key that a label or a component uses and no file has.
#include "engine/Content.h"
#include "engine/Resources.h"
#include "lab/PhraseCheck.h"
#include "session/GameStart.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Zelk;

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(PhraseCheck, NamesEveryMissingKeyMissingFileAndBrokenFile) {
    GameStart::RegisterAll();
    Testing::TempFolder data;
    Write(data.path() / "prefabs" / "hud.json", R"([
      {"name": "Hud", "children": [
        {"name": "Level", "components": [{"type": "Text"},
          {"type": "DinaLabel", "fields": {"localized": true, "key": "field_level"}}]},
        {"name": "Fixed", "components": [{"type": "Text"},
          {"type": "DinaLabel", "fields": {"text": "not a key"}}]}]}])");
    Write(data.path() / "scenes" / "game.json", R"([{"name": "LocalizationAssistant", "components": [
      {"type": "LocalizationAssistant", "fields": {"languages": ["English", "German", "French"]}}]}])");
    // English has the label's key but none of the keys the label class makes up itself.
    Write(data.path() / "languages" / "English.xml", R"(<p><phrase k="field_level" v="Level {n}"/></p>)");
    Write(data.path() / "languages" / "French.xml", "<p>\n<phrase k='field_level' v='Niveau'>\n</p>");

    const Engine::Content content{Engine::Resources(data.path())};
    Lab::CheckReport report;
    Lab::CheckPhrases(content, data.path(), report);
    std::string all;
    for (const std::string& line : report.errors)
        all += line + "\n";
    const std::string english = (data.path() / "languages" / "English.xml").generic_string();
    EXPECT_NE(all.find(english + ": no phrase for key 'targetmodename_Jelly' (used by "), std::string::npos)
        << all;
    EXPECT_NE(all.find(english + ": no phrase for key 'full'"), std::string::npos) << all;
    EXPECT_EQ(all.find("'field_level'"), std::string::npos) << all;
    EXPECT_EQ(all.find("not a key"), std::string::npos) << all;
    EXPECT_NE(all.find("offers German, but there is no phrase file"), std::string::npos) << all;
    EXPECT_NE(all.find("French.xml:3: not a well-formed phrase document"), std::string::npos) << all;
    EXPECT_EQ(all.find("French.xml: no phrase"), std::string::npos) << all; // one line for a broken file
}

} // namespace
