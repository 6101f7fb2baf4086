// Broken content, as an author or a damaged download leaves it: `zelk-lab check` names each problem in one
// exact line and exits 1, and the game refuses to start on it with the same lines and without opening the
// player's store. Every case breaks one file of a copy of the shipped data folder.
#include "engine/SqliteStore.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Zelk::Testing::TempFolder;

// Each case copies the shipped data folder to a scratch place, breaks one thing in the copy and
// runs the lab program's check on it as a separate process, comparing its stdout with the expected
// lines. In a build with the desktop game, the game is started on the same copy and must refuse
// with those lines and leave the store's bytes alone. Small factories return the functions that do
// the breaking, which run only after the copy exists. Start collects a run's output, with the
// copy's path written DATA so the expected texts hold in whatever folder it lies. Two further
// tests cover the place of the data option and content that earns only a warning.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file, or creates it if its folder exists. Binary mode keeps every byte as
// given, which the cases with ill-formed UTF-8 and a byte-order mark need.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Adds an entry to a JSON list file of the folder.
void Append(const fs::path& file, const nlohmann::json& entry) {
    // The file must already hold a list: push_back throws on an object. The other entries are
    // kept, so only the added one can be at fault.
    nlohmann::json list = nlohmann::json::parse(Read(file));
    list.push_back(entry);
    Write(file, list.dump(1));
}

// What one run of a program leaves behind. An exit of -1 means that it did not end by a normal
// exit, and no test expects that value.
struct Outcome {
    int exit = -1;
    std::vector<std::string> out; // stdout lines, the data folder's path written DATA
    std::string err;              // the data folder's path written DATA
};

// The text with the data folder's path written DATA.
std::string Shown(std::string text, const std::string& folder) {
    // Searches from the start after each replacement until none is left. The folder must therefore
    // not be empty nor be found inside the word DATA itself, or the loop would never end.
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "DATA");
    return text;
}

// A newline at the end adds no empty last line, and empty text gives an empty list, so a run that
// printed nothing compares equal to no lines. Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& shown) {
    std::istringstream in(shown);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs a command through the shell and waits for it. The command must already carry its own
// quoting; only the two redirections are added here.
Outcome Start(const std::string& command, const fs::path& scratch, const fs::path& data) {
    // The names are fixed, so a later run in the same scratch folder overwrites the earlier
    // output. That is harmless here because both files are read into the Outcome before Start
    // returns.
    const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
    const std::string line = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(line.c_str());
    Outcome r;
    // std::system gives a wait status and not the exit code itself, so the code has to be unpacked
    // before it can be compared with 0 or 1.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Stdout is compared line by line, so it is split; stderr stays one text, in which the tests
    // search for pieces.
    r.out = Lines(Shown(Read(out), data.string()));
    r.err = Shown(Read(err), data.string());
    return r;
}

// One way to break the data folder, with what the check must then print.
struct Case {
    // Also becomes the test's name, with everything but letters and digits turned to underscores.
    // Two cases must still differ after that, as GoogleTest refuses repeated names.
    const char* name;
    // Gets the copied data folder and a folder beside it, for the cases in which a link leads out
    // of the data.
    std::function<void(const fs::path& data, const fs::path& outside)> breakIt;
    std::vector<std::string> errors; // the check's lines, in order
    // Lines of content that a broken file drags along (templates naming clips that are gone): the check's
    // first lines are then the ones above and the rest are not compared.
    bool more = false;
};

// Relative to the data folder, and so always joined to the copy's path before use.
const fs::path kLevel = "levels/001.json";

// Level 1 is replaced by this one, so the messages' lines and columns do not follow the shipped level.
const std::string kBaseLevel = R"({
  "comment": "A small level",
  "width": 4, "height": 3, "colorCount": 4, "limit": 20,
  "board": {"cells": ["GGGG", "....", "...."]}
})";

// The base level with one field changed (null removes it).
std::function<void(const fs::path&, const fs::path&)> Level(const char* field, nlohmann::json value) {
    // The field and value are captured by copy, because the function runs long after this call has
    // returned. Writing the level out again changes its layout, so cases whose message gives a
    // line and column use LevelText instead. As null means removal, a field that is present but
    // null cannot be made here.
    return [field, value](const fs::path& data, const fs::path&) {
        nlohmann::json level = nlohmann::json::parse(kBaseLevel);
        if (value.is_null())
            level.erase(field);
        else
            level[field] = value;
        Write(data / kLevel, level.dump(1));
    };
}

// The base level with one piece of its text replaced.
std::function<void(const fs::path&, const fs::path&)> LevelText(std::string from, std::string to) {
    return [from, to](const fs::path& data, const fs::path&) {
        std::string text = kBaseLevel;
        text.replace(text.find(from), from.size(), to);
        Write(data / kLevel, text);
    };
}

// Puts the given text in place of the whole file. It also serves to add a file, such as a broken
// template beside the shipped ones, as long as the folder exists.
std::function<void(const fs::path&, const fs::path&)> File(fs::path name, std::string text) {
    return [name, text](const fs::path& data, const fs::path&) { Write(data / name, text); };
}

// Changes one piece of a shipped file and leaves the rest as it is, for faults that matter only
// among otherwise good entries.
std::function<void(const fs::path&, const fs::path&)> Edit(fs::path name, std::string from, std::string to) {
    return [name, from, to](const fs::path& data, const fs::path&) {
        std::string text = Read(data / name);
        const auto at = text.find(from);
        // Shipped content may change. If the piece is gone, the case fails here with the file's
        // name, instead of running on data that was never broken.
        ASSERT_NE(at, std::string::npos) << name << " no longer holds " << from;
        Write(data / name, text.replace(at, from.size(), to));
    };
}

// Balanced brackets, so Nested(2) is [[]]. The text is valid JSON, and with a depth of 200 only
// the limit of 100 levels can refuse it.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Every complaint about the first level starts with this, followed by the field and the problem.
const std::string L1 = "DATA/levels/001.json: level 1: ";

// Builds the whole list: levels first, then the index, the game's tables, templates and scenes,
// then the faults of reading files, and last those that need the desktop game. Unless a case sets
// more, its errors are the check's entire stdout, so a message added to the check for the same
// fault must be added here too.
std::vector<Case> Cases() {
    const auto outside = [](const fs::path& data, const fs::path& out) {
        // The linked file is a valid level, so nothing but where it lies can be the reason for the
        // refusal.
        Write(out / "secret.json", kBaseLevel);
        // The old file has to go first: create_symlink fails when the name is already taken.
        fs::remove(data / kLevel);
        fs::create_symlink(out / "secret.json", data / kLevel);
    };
    // Rows in the messages count from 1 at the top, while cells count from (0, 0) at the bottom
    // left: the x in "GGGx" is in row 1 and at (3, 2) on a board three high. Sizes are exact: the
    // 2 MB clip list is 2097152 spaces and two brackets, so 2097154 bytes.
    std::vector<Case> cases{
        // Levels.
        {"level: a wrong type",
         Level("width", "4"),
         {L1 + "width: expected a whole number from 1 to 12, found \"4\""}},
        {"level: a missing field",
         Level("board", nullptr),
         {L1 + "board: expected an object with the layers of the board, found nothing"}},
        {"level: size 0", Level("height", 0), {L1 + "height: expected a whole number from 1 to 12, found 0"}},
        {"level: size 13",
         Level("width", 13),
         {L1 + "width: expected a whole number from 1 to 12, found 13"}},
        {"level: size -1",
         Level("width", -1),
         {L1 + "width: expected a whole number from 1 to 12, found -1"}},
        {"level: rows of unequal length",
         LevelText("\"....\"]", "\"...\"]"),
         {L1 + "board.cells row 3: expected 4 characters (the width), found 3"}},
        {"level: an unknown character",
         LevelText("\"GGGG\"", "\"GGGx\""),
         {L1 + "board.cells row 1: unknown character 'x' at (3, 2) (expected one of: . G - space)"}},
        {"level: NaN",
         LevelText("\"limit\": 20", "\"limit\": NaN"),
         {L1 + "JSON: not valid JSON: parse error at line 3, column 54: syntax error while parsing value - "
               "invalid literal; last read: '\"limit\": N'"}},
        {"level: 1e309",
         LevelText("\"width\": 4", "\"width\": 1e309"),
         {L1 + "JSON: not valid JSON: the number 1e309 at line 3, column 12 is out of range"}},
        {"level: deep nesting",
         LevelText("\"A small level\"", Nested(200)),
         {L1 + "JSON: nested more than 100 levels deep"}},
        {"level: a 50 MB file",
         [](const fs::path& data, const fs::path&) {
             // Starts from a good level, so the file's size is its one planned fault.
             Write(data / kLevel, kBaseLevel);
             // 50 << 20 is 52428800, the figure in the expected line. The added part reads as zero
             // bytes, and no 50 MB text has to be built in memory.
             fs::resize_file(data / kLevel, 50u << 20);
         },
         {L1 + "file: expected a file of at most 1048576 bytes, found 52428800"}},
        {"level: not UTF-8",
         LevelText("A small", "A \xff small"),
         {L1 + "JSON: not valid JSON: parse error at line 2, column 17: syntax error while parsing value - "
               "invalid string: ill-formed UTF-8 byte; last read: '\"A \xff'"}},
        {"level: an empty file",
         File(kLevel, ""),
         {L1 + "JSON: not valid JSON: parse error at line 1, column 1: syntax error while parsing value - "
               "unexpected end of input; expected '[', '{', or a literal"}},
        {"level: repeated keys",
         LevelText("\"limit\": 20", "\"limit\": 20, \"limit\": 5"),
         {L1 + "JSON: key 'limit' is given twice in one object"}},
        {"level: an unknown target",
         Level("target", "Jely"),
         {L1 + "target: unknown name \"Jely\" (expected one of None, Jelly, Block, Color, SugarDrop, Jam)"}},
        {"level: a legend colour out of range",
         Level("legend", {{"chips", {{"R", {{"chip", "SimpleChip"}, {"color", 7}}}}}}),
         {L1 + "legend.chips.R.color: expected a colour id from -1 to 6, found 7"}},
        {"level: a cell no chip ever reaches",
         LevelText("\"....\", \"....\"", "\". ..\", \" .  \""),
         {L1 +
          "board.cells: cell (1, 0) is never refilled once emptied: no chip reaches it by falling, sliding "
          "into shadow, a teleport or a generator"}},
        {"level: a link out of the data folder",
         outside,
         {L1 + "file: refused: the name leads outside the data folder"}},
        // The level index.
        {"index: an entry leading outside",
         File("levels/index.json", R"(["../../outside.json"])"),
         {"DATA/levels/index.json: level 1: file name: expected the name of a .json file in levels/ "
          "(letters, "
          "digits, '.', '_', '-'), found \"../../outside.json\""}},
        {"index: an empty list",
         File("levels/index.json", "[]"),
         {"DATA/levels/index.json: (file): expected a list of level file names, found an empty list"}},
        {"index: 1e309",
         File("levels/index.json", R"(["001.json", 1e309])"),
         {"DATA/levels/index.json: JSON: not valid JSON: the number 1e309 at line 1, column 14 is out of "
          "range"}},
        // The tables of the game.
        {"parameters: an offset that overflows the renderer",
         File("config/parameters.json", R"({"slot_offset": 1e29})"),
         {"DATA/config/parameters.json: slot_offset: expected a number from 0.1 to 10, found 1e+29"}},
        {"parameters: a speed that never ends a play",
         File("config/parameters.json", R"({"chip_max_velocity": 1e-30})"),
         {"DATA/config/parameters.json: chip_max_velocity: expected a number from 1 to 200, found 1e-30"}},
        {"parameters: repeated keys",
         File("config/parameters.json", R"({"lifes_limit": 5, "lifes_limit": 50})"),
         {"DATA/config/parameters.json: JSON: key 'lifes_limit' is given twice in one object"}},
        {"chip infos: 1e309",
         File("config/chipInfos.json",
              R"([{"name": "SimpleChip", "contentName": "SimpleChip", "color": 1e309}])"),
         {"DATA/config/chipInfos.json: JSON: not valid JSON: the number 1e309 at line 1, column 63 is out of "
          "range"}},
        {"chip infos: an empty name",
         Edit("config/chipInfos.json", "{\"name\": \"Sugar\"", "{\"name\": \"\""),
         {"DATA/config/chipInfos.json: entry 3: name: a chip kind needs its chip-type name"}},
        {"match shapes: an unknown kind",
         Edit("config/combinations.json", "\"SimpleBomb\"", "\"SimpelBomb\""),
         {"DATA/config/combinations.json: entry 1: chip: \"SimpelBomb\" is not in the chip catalogue "
          "(config/chipInfos.json)"}},
        {"mixes: not JSON",
         File("config/mixes.json", "{\"mixes\": [}"),
         {"DATA/config/mixes.json: JSON: not valid JSON: parse error at line 1, column 12: syntax error "
          "while "
          "parsing value - unexpected '}'; expected '[', '{', or a literal"}},
        {"sounds: a list for the table",
         File("config/audio.json", R"({"sounds": []})"),
         {"DATA/config/audio.json: field sounds: expected an object of sound names, got an empty list"}},
        // Templates, clips, sprites, scenes.
        {"prefab: an unknown component",
         File("prefabs/broken.json", R"([{"name": "Broken", "components": [{"type": "Sprit"}]}])"),
         {"DATA/prefabs/broken.json: prefab Broken: components[0]: unknown component type 'Sprit'"}},
        {"prefab: an unknown field",
         File(
             "prefabs/broken.json",
             R"([{"name": "Broken", "components": [{"type": "SpriteRenderer", "fields": {"sprit": "Stone"}}]}])"),
         {"DATA/prefabs/broken.json: prefab Broken: component SpriteRenderer: unknown field 'sprit'"}},
        {"clip: a broken curve",
         [](const fs::path& data, const fs::path&) {
             // The first key is good and the second has a text for its time, hence scale[1],
             // counted from 0. The leading number 0 also makes these nested braces a JSON list:
             // pairs that all began with a string would have become an object.
             Append(data / "clips.json",
                    {{"name", "Broken"}, {"length", 1}, {"scale", {{0, {1, 1}}, {"x", {1}}}}});
         },
         {"DATA/clips.json: clip Broken: field scale[1]: time: expected a number, got string \"x\""}},
        // The templates then name clips and sprites that are gone; only the first line is compared.
        {"clips: a 2 MB list",
         File("clips.json", "[" + std::string(2u << 20, ' ') + "]"),
         {"DATA/clips.json: expected a file of at most 1048576 bytes, found 2097154"},
         true},
        {"sprites: not a list",
         File("sprites.json", R"({"Stone": 1})"),
         {"DATA/sprites.json: expected a list of sprite names, got an object"},
         true},
        {"scene: empty",
         File("scenes/game.json", "[]"),
         {"DATA/scenes/game.json: the game scene has no ContentAssistant (no level can be played without it)",
          "DATA/scenes/game.json: the game scene has no SessionAssistant (no level can be played without it)",
          "DATA/scenes/game.json: the game scene has no FieldAssistant (no level can be played without it)"}},
        // Not JSON: said once, by the file's own name, and not again as a scene that is not there.
        {"scene: not JSON",
         File("scenes/game.json", R"({"broken": )"),
         {"DATA/scenes/game.json: not valid JSON: parse error at line 1, column 12: syntax error while "
          "parsing "
          "value - unexpected end of input; expected '[', '{', or a literal"}},
        {"scene: an unknown template",
         File("scenes/game.json", R"(["GameCamra"])"),
         {"DATA/scenes/game.json: object #0: unknown prefab 'GameCamra'"},
         true},
    };
    // Every table the game reads comes in through the one content reader: a link out of the folder, a file
    // past the size cap or a folder in a file's place is refused, and named, whichever table it is.
    const auto linkOut = [](fs::path name) {
        // The name is captured by copy, as the function outlives the call that made it.
        return [name](const fs::path& data, const fs::path& out) {
            // The shipped content itself goes outside, so it would load well if the link were
            // followed. Only the last part of the name is used, because the outside folder has no
            // config, ui or languages folder in it.
            fs::copy_file(data / name, out / name.filename());
            fs::remove(data / name);
            fs::create_symlink(out / name.filename(), data / name);
        };
    };
    // Grows the shipped file to 52428800 bytes, the size that the shared message ending below
    // names.
    const auto huge = [](fs::path name) {
        return [name](const fs::path& data, const fs::path&) { fs::resize_file(data / name, 50u << 20); };
    };
    // The endings shared by the expected lines. A line is put together from the path, the reason
    // and, for some tables, what the game needs the file for, so a change to one wording is made
    // in one place.
    const std::string out = ": refused: the name leads outside the data folder";
    const std::string big = ": expected a file of at most 1048576 bytes, found 52428800";
    const std::string map = "; the game needs its level map";
    const std::string store = "; the store's catalogue and products live there";
    const std::string ads = "; the advertising settings live there";
    const std::string german = "; the phrases of German live there";
    // A page's message also says which index asked for it, after the reason.
    const std::string pause = " (listed in DATA/ui/index.json)";
    // Kept apart from the first list because its cases use the two helpers and the endings above.
    const std::vector<Case> tables{
        {"map: a link out of the data folder", linkOut("map.json"), {"DATA/map.json" + out + map}},
        {"store: a link out of the data folder",
         linkOut("config/store.json"),
         {"DATA/config/store.json" + out + store}},
        {"ads: a link out of the data folder",
         linkOut("config/ads.json"),
         {"DATA/config/ads.json" + out + ads}},
        {"page: a link out of the data folder",
         linkOut("ui/Pause.json"),
         {"DATA/ui/Pause.json: file" + out + pause},
         true},
        {"phrases: a link out of the data folder",
         linkOut("languages/German.xml"),
         {"DATA/languages/German.xml" + out + german}},
        // The score bubble's template would be gone while everything else loads.
        {"prefab: a link out of the data folder",
         linkOut("prefabs/effects.json"),
         {"DATA/prefabs/effects.json" + out},
         true},
        // The sprite list may be left out of a folder, but one that is there and leads outside is named.
        {"sprites: a link out of the data folder",
         linkOut("sprites.json"),
         {"DATA/sprites.json" + out},
         true},
        {"map: a 50 MB file", huge("map.json"), {"DATA/map.json" + big + map}},
        {"store: a 50 MB file", huge("config/store.json"), {"DATA/config/store.json" + big + store}},
        {"ads: a 50 MB file", huge("config/ads.json"), {"DATA/config/ads.json" + big + ads}},
        {"page: a 50 MB file", huge("ui/Pause.json"), {"DATA/ui/Pause.json: file" + big + pause}, true},
        {"phrases: a 50 MB file", huge("languages/German.xml"), {"DATA/languages/German.xml" + big + german}},
        {"map: broken",
         File("map.json", "{\"pieces\": 2}"),
         {"DATA/map.json: pieces: expected a list, found 2"}},
        {"store: broken",
         File("config/store.json", "[1, 2]"),
         {"DATA/config/store.json: (file): expected an object, found a list"}},
        {"ads: broken",
         File("config/ads.json", "{"),
         {"DATA/config/ads.json: JSON: not valid JSON: parse error at line 1, column 2: syntax error while "
          "parsing "
          "object key - unexpected end of input; expected string literal"}},
        {"page: a folder in its place",
         [](const fs::path& data, const fs::path&) {
             // The name still exists but is no file. It must be reported as a folder, and not as a
             // missing page.
             fs::remove(data / "ui" / "Pause.json");
             fs::create_directory(data / "ui" / "Pause.json");
         },
         {"DATA/ui/Pause.json: file: cannot be read: it is a folder, not a file" + pause},
         true},
        {"ads: a policy address with a space",
         Edit("config/ads.json", "example.org/privacy", "example.org/privacy policy"),
         {"DATA/config/ads.json: policyUrl: expected an http:// or https:// address without spaces or "
          "control "
          "characters, found \"https://zelk.example.org/privacy policy\""}},
    };
    // From here on the tables run through the same test as the rest.
    cases.insert(cases.end(), tables.begin(), tables.end());
#ifdef ZELK_GAME_PROGRAM
    // A clip of the sound table is made from the desktop game's recipes (or a WAV), so only a build with the
    // desktop game checks it.
    cases.push_back(
        {"sounds: an unknown clip",
         Edit("config/audio.json", "\"Buy\": [\"Buy\"]", "\"Buy\": [\"Buyy\"]"),
         {"DATA/config/audio.json: sound Buy: clip 0: \"Buyy\" is neither a recipe of DATA/audio.json "
          "nor a WAV of DATA/audio; the game would play nothing"}});
    // What only the desktop game reads, so only a build with the desktop game checks it.
    cases.push_back(
        {"art: not an object",
         File("art.json", "[]"),
         {"DATA/art.json: expected an object with palette, silhouettes and rules, got an empty list"}});
    cases.push_back({"sound recipes: not an object",
                     File("audio.json", "[]"),
                     {"DATA/audio.json: expected an object with sampleRate and clips, got an empty list"}});
#endif
    // With the desktop game built in, the list is longer by the cases just added; otherwise those
    // files are not checked at all.
    return cases;
}

// Holds nothing: each case makes its own scratch folder in the test's body, so cases share no
// files.
class BrokenContent : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenContent, IsNamedByTheCheckAndRefusedAtStart) {
    const Case& c = GetParam();
    TempFolder scratch("zelk-broken");
    const fs::path data = scratch.path() / "data";
    const fs::path outside = scratch.path() / "outside";
    // Made before the breaking, since a case may write into it. The data folder needs no such
    // step, as the copy creates it.
    fs::create_directories(outside);
    // Every case gets a full copy of its own, so the shipped folder stays whole and one fault
    // never meets another.
    fs::copy(ZELK_DATA_DIR, data, fs::copy_options::recursive);
    // Must come after the copy, which it changes, and before both programs run, so that they read
    // the same broken folder.
    c.breakIt(data, outside);

    const Outcome check =
        Start(std::string(ZELK_LAB_PROGRAM) + " check --data '" + data.string() + "'", scratch.path(), data);
    // The error output is added to a failure, as the stdout lines may not tell why the check ended
    // otherwise.
    EXPECT_EQ(check.exit, 1) << check.err;
    if (c.more) {
        // An ASSERT and not an EXPECT, because the range taken next would run past the end of a
        // shorter output.
        ASSERT_GE(check.out.size(), c.errors.size()) << check.err;
        EXPECT_EQ(std::vector<std::string>(check.out.begin(),
                                           check.out.begin() + static_cast<std::ptrdiff_t>(c.errors.size())),
                  c.errors);
    } else {
        // Compares the full list, so an extra line fails the case just as a missing or reordered
        // one does.
        EXPECT_EQ(check.out, c.errors) << check.err;
    }

#ifdef ZELK_GAME_PROGRAM
    // The player's store holds a profile; the game must stop before it is even opened.
    const fs::path store = scratch.path() / "store.db";
    {
        // The inner block closes the store before its bytes are read and the game is started.
        Engine::SqliteStore s(store);
        s.SetString("Profile_name", "kept");
        s.Save();
    }
    // The raw bytes are kept and not the profile's values, so that even a write which left the
    // values alone would show.
    const std::string before = Read(store);
    // The screenshot is asked for so that its absence can be checked at the end: a game that had
    // gone on to draw would have been told to leave one.
    const Outcome game =
        Start(std::string(ZELK_GAME_PROGRAM) + " --data '" + data.string() + "' --store '" + store.string() +
                  "' --screenshot '" + (scratch.path() / "shot.png").string() + "' --frames 10",
              scratch.path(), data);
    EXPECT_EQ(game.exit, 1);
    // The heading also matters for the loop below, which looks for each line between two newlines
    // and so needs a line before the first one.
    EXPECT_NE(game.err.find("zelk: the game's content in DATA cannot be loaded:"), std::string::npos)
        << game.err;
    // The very lines of the check: one reading of the content, one policy.
    for (const std::string& line : c.errors)
        EXPECT_NE(game.err.find("\n" + line + "\n"), std::string::npos) << line << "\nin:\n" << game.err;
    // Read again after the game has ended and compared byte for byte.
    EXPECT_EQ(Read(store), before) << "the store was touched";
    EXPECT_FALSE(fs::exists(scratch.path() / "shot.png"));
#endif
}

// GoogleTest allows only letters, digits and underscores here, so "level: size -1" becomes
// level__size__1. The cast to unsigned char is needed because isalnum is undefined for negative
// values.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContent, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The data folder may be named before the command or after it; both read the same folder.
TEST(DataOption, IsTakenBeforeOrAfterTheCommand) {
    TempFolder scratch("zelk-data");
    const fs::path data = scratch.path() / "data";
    fs::copy(ZELK_DATA_DIR, data, fs::copy_options::recursive);
    const std::string lab = ZELK_LAB_PROGRAM;
    const std::string folder = "'" + data.string() + "'";
    // The seed is the same in both runs, so their output can differ only if the place of the
    // option changes what is read.
    const Outcome before = Start(lab + " --data " + folder + " run 1 --seed 4 --json", scratch.path(), data);
    const Outcome after = Start(lab + " run 1 --seed 4 --json --data " + folder, scratch.path(), data);
    // Both must succeed before the outputs are compared; two runs that failed alike would also
    // print the same.
    EXPECT_EQ(before.exit, 0) << before.err;
    EXPECT_EQ(after.exit, 0) << after.err;
    EXPECT_EQ(before.out, after.out);

    // Broken only now, after both good runs. The single bracket is an unfinished list, and the
    // play command must refuse it too, not just check.
    Write(data / "config" / "parameters.json", "[");
    const Outcome broken = Start(lab + " play 1 --plays 1 --data " + folder, scratch.path(), data);
    EXPECT_EQ(broken.exit, 1);
    // Only the start of the message is looked for; where the parser stopped is left to the cases
    // above.
    EXPECT_NE(broken.err.find("DATA/config/parameters.json: JSON: not valid JSON"), std::string::npos)
        << broken.err;
}

// What the game copes with but an author most likely did not mean: read, with a word on stderr.
struct Oddity {
    // Shown with a failure through the scoped trace, since all of these cases run inside one test.
    const char* name;
    // Has the same form as in Case, so the small writers above serve here as well.
    std::function<void(const fs::path& data, const fs::path& outside)> breakIt;
    // Without the "warning: " in front. An empty list means the content must be read without a
    // word.
    std::vector<std::string> warnings; // the check's warning lines
};

TEST(OddContent, IsReadWithAWord) {
    // One case expects warnings and the other none: a byte-order mark at the start of a level is
    // simply read past.
    const std::vector<Oddity> cases{
        {"legend names the game does not know",
         [](const fs::path& data, const fs::path&) {
             nlohmann::json level = nlohmann::json::parse(kBaseLevel);
             // K and V are given names that the game does not know. The legend itself is well
             // formed, which is why this is a warning and not an error.
             level["legend"] = {{"chips", {{"K", "Bom"}}}, {"blocks", {{"V", "Vine"}}}};
             // K stands at (1, 1) and (0, 0), counted from the bottom left. One warning names both
             // cells, the lower row first.
             level["board"]["chips"] = {"....", ".K..", "K..."};
             // The last row is y = 0, so V is at (3, 0).
             level["board"]["blocks"] = {"....", "....", "...V"};
             Write(data / kLevel, level.dump());
         },
         {L1 +
              "board.chips: chip kind \"Bom\" is not in the chip catalogue (config/chipInfos.json); the game "
              "leaves it out at (0, 0), (1, 1)",
          L1 + "board.blocks: blocker \"Vine\" is not a template of the content (prefabs/); the game leaves "
               "it "
               "out at (3, 0)"}},
        {"a byte-order mark before the level",
         [](const fs::path& data, const fs::path&) { Write(data / kLevel, "\xEF\xBB\xBF" + kBaseLevel); },
         {}},
    };
    for (const Oddity& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew on each pass, so the level written by one case is not there for the next.
        TempFolder scratch("zelk-odd");
        const fs::path data = scratch.path() / "data";
        fs::copy(ZELK_DATA_DIR, data, fs::copy_options::recursive);
        // The scratch folder itself is passed as the outside one, as neither case here uses it.
        c.breakIt(data, scratch.path());
        const Outcome check = Start(std::string(ZELK_LAB_PROGRAM) + " check --data '" + data.string() + "'",
                                    scratch.path(), data);
        // A warning must not turn into a failure: the exit is 0 and stdout, where errors are
        // listed, stays empty.
        EXPECT_EQ(check.exit, 0) << check.err;
        EXPECT_TRUE(check.out.empty());
        std::vector<std::string> warnings;
        // Other lines on stderr are passed over. The prefix is nine characters long, and what
        // follows it is compared with the case's list.
        for (const std::string& line : Lines(check.err))
            if (line.starts_with("warning: "))
                warnings.push_back(line.substr(9));
        // Compared even when nothing is expected, so an unwanted warning fails the case too.
        EXPECT_EQ(warnings, c.warnings);
    }
}

} // namespace
