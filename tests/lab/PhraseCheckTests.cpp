// zelk-lab check against the phrase files: a key that a label or a component uses and no file has.
#include "engine/Content.h"
#include "engine/Resources.h"
#include "game/GameStart.h"
#include "game/PhraseCheck.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Zelk;

namespace {

// Builds small data folders by hand and compares the error lines of the phrase check with what
// each folder lacks. Both tests write JSON and XML below a fresh TempFolder, load that folder once
// as Content and once as a PhraseBook, and collect errors in one ContentReport. The book has to be
// read before CheckPhrases, which takes it as an argument. Write creates the parent folders first,
// because an ofstream creates a file but no directories.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(PhraseCheck, NamesEveryMissingKeyMissingFileAndBrokenFile) {
    GameStart::RegisterAll();
    Testing::TempFolder data;
    // Level asks for the phrase field_level, while Fixed carries plain text and no localized flag.
    // The check must therefore leave "not a key" alone instead of looking it up as a key.
    Write(data.path() / "prefabs" / "hud.json", R"([
      {"name": "Hud", "children": [
        {"name": "Level", "components": [{"type": "Text"},
          {"type": "DinaLabel", "fields": {"localized": true, "key": "field_level"}}]},
        {"name": "Fixed", "components": [{"type": "Text"},
          {"type": "DinaLabel", "fields": {"text": "not a key"}}]}]}])");
    // Each offered language stands for one state: English has a readable file, German has no file
    // at all, and French has a file that cannot be parsed.
    Write(data.path() / "scenes" / "game.json", R"([{"name": "LocalizationAssistant", "components": [
      {"type": "LocalizationAssistant", "fields": {"languages": ["English", "German", "French"]}}]}])");
    // English has the label's key but none of the keys the label class makes up itself.
    Write(data.path() / "languages" / "English.xml", R"(<p><phrase k="field_level" v="Level {n}"/></p>)");
    Write(data.path() / "languages" / "French.xml", "<p>\n<phrase k='field_level' v='Niveau'>\n</p>");

    const Engine::Content content{Engine::Resources(data.path())};
    ContentReport report;
    // Reading writes into the same error list as the check that follows, so the assertions see the
    // lines of both steps together.
    const PhraseBook book = ReadPhraseBook(Engine::Resources(data.path()), data.path(), report.errors);
    CheckPhrases(content, book, data.path(), report);
    // The lines are joined so that one search covers the whole report. The line break after each
    // keeps a match from running across two errors.
    std::string all;
    for (const std::string& line : report.errors)
        all += line + "\n";
    const std::string english = (data.path() / "languages" / "English.xml").generic_string();
    // The text ends at "(used by ", which leaves open which user of the key is named.
    EXPECT_NE(all.find(english + ": no phrase for key 'targetmodename_Jelly' (used by "), std::string::npos)
        << all;
    EXPECT_NE(all.find(english + ": no phrase for key 'full'"), std::string::npos) << all;
    // The search covers the lines of all languages, so the missing German file and the broken
    // French one must not lead to a line about this key either.
    EXPECT_EQ(all.find("'field_level'"), std::string::npos) << all;
    EXPECT_EQ(all.find("not a key"), std::string::npos) << all;
    EXPECT_NE(all.find("offers German, but there is no phrase file"), std::string::npos) << all;
    EXPECT_NE(all.find("French.xml:3: not a well-formed phrase document"), std::string::npos) << all;
    EXPECT_EQ(all.find("French.xml: no phrase"), std::string::npos) << all; // one line for a broken file
}

// Two offered languages say the same things: a key only one has is named in the other, and so is a
// placeholder the translation drops or adds; the first offered language is the original.
TEST(PhraseCheck, LanguagesAreComparedKeyByKeyAndPlaceholderByPlaceholder) {
    GameStart::RegisterAll();
    Testing::TempFolder data;
    Write(data.path() / "scenes" / "game.json", R"([{"name": "LocalizationAssistant", "components": [
      {"type": "LocalizationAssistant", "fields": {"languages": ["English", "German"]}}]}])");
    // Both languages get this block unchanged, so it adds no difference between them. It has to be
    // there because the test compares the full error list: the test above shows that a file
    // without 'full' or 'targetmodename_Jelly' gets a line for each.
    const std::string made = R"(<phrase key="full" text="Full"/>
      <phrase key="targetmodename_None" text="x"/><phrase key="targetmodename_Jelly" text="x"/>
      <phrase key="targetmodename_Block" text="x"/><phrase key="targetmodename_Color" text="x"/>
      <phrase key="targetmodename_SugarDrop" text="x"/><phrase key="targetmodename_Jam" text="x"/>
      <phrase key="targetdescription_None" text="{0}"/><phrase key="targetdescription_Jelly" text="{0}"/>
      <phrase key="targetdescription_Block" text="{0}"/><phrase key="targetdescription_Color" text="x"/>
      <phrase key="targetdescription_SugarDrop" text="{0}"/><phrase key="targetdescription_Jam" text="x"/>
      <phrase key="limitationdescription_Moves" text="{0}"/><phrase key="limitationdescription_Time" text="{0}"/>)";
    // The braces phrase has spaces inside its braces. Its words differ between the two languages,
    // yet it must give no error, so such text does not count as a placeholder.
    Write(data.path() / "languages" / "English.xml", "<p>" + made + R"(
      <phrase key="only_english" text="Hello"/>
      <phrase key="field_of" text="{n} of {total}"/>
      <phrase key="braces" text="{ not a placeholder }"/></p>)");
    // {n} agrees with the English text, but {gesamt} stands where English has {total}. This one
    // changed name gives two errors, one for the placeholder dropped and one for the placeholder
    // added.
    Write(data.path() / "languages" / "German.xml", "<p>" + made + R"(
      <phrase key="only_german" text="Hallo"/>
      <phrase key="field_of" text="{n} von {gesamt}"/>
      <phrase key="braces" text="{ kein Platzhalter }"/></p>)");

    const Engine::Content content{Engine::Resources(data.path())};
    ContentReport report;
    const PhraseBook book = ReadPhraseBook(Engine::Resources(data.path()), data.path(), report.errors);
    CheckPhrases(content, book, data.path(), report);
    const std::string english = (data.path() / "languages" / "English.xml").generic_string();
    const std::string german = (data.path() / "languages" / "German.xml").generic_string();
    // Comparing the whole vector fixes the order as well as the text: missing keys come before
    // placeholder differences, and an extra line fails the test just as a lost one does.
    EXPECT_EQ(
        report.errors,
        (std::vector<std::string>{
            german + ": no phrase for key 'only_english' (" + english + " has it)",
            english + ": no phrase for key 'only_german' (" + german + " has it)",
            german + ": key 'field_of': the text \"{n} von {gesamt}\" drops the placeholder {total} of " +
                english,
            german + ": key 'field_of': the placeholder {gesamt} is not in the text of " + english +
                ", so nothing fills it"}));
}

} // namespace
