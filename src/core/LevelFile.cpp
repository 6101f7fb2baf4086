/*
 * Turns level files, whose boards are drawn as rows of characters, into LevelProfile values, and a
 * level index into a numbered table of them. A Reader handles one file: it reads the plain fields,
 * then the legend, then the board layer by layer, then teleports and walls, and last checks
 * whether the level can be won. Later steps lean on what earlier ones stored, so their order
 * matters. Errors withhold the profile, while warnings travel beside it. Parse serves a text, Load
 * a single file and LoadLevelIndex the whole set.
 */
#include "core/LevelFile.h"

#include "core/CellTable.h"
#include "core/JsonChecker.h"
#include "engine/Resources.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <fstream>
#include <set>
#include <sstream>

namespace Zelk {

using nlohmann::json;

namespace {

// What one character of the chips layer puts into a cell. Colour 0 leaves the choice to Field,
// which draws a random colour for it; 1 to 6 are designed colours and -1 is none.
struct ChipCode {
    std::string chip; // empty: no chip
    std::int32_t color = 0;
};
struct BlockCode {
    std::string type; // empty: no blocker
    std::int32_t level = 0;
};

// The characters of one layer, in the order messages list them.
template <class T> class Legend {
public:
    Legend(std::initializer_list<std::pair<char, T>> entries) : entries_(entries) {}

    // Gives nullptr for a character the layer does not know. The pointer leads into the entries,
    // so it must not be kept across a Set, which may move them.
    const T* Find(char c) const {
        for (const auto& e : entries_)
            if (e.first == c)
                return &e.second;
        return nullptr;
    }
    // Replaces the meaning of a known character or adds a new one at the end, so a character
    // occurs once and Expected lists it once.
    void Set(char c, T value) {
        for (auto& e : entries_)
            if (e.first == c) {
                e.second = std::move(value);
                return;
            }
        entries_.emplace_back(c, std::move(value));
    }
    std::string Expected() const {
        std::string out = "expected one of:";
        // A bare space would be invisible in the message, so it is spelled out as a word.
        for (const auto& e : entries_)
            out += e.first == ' ' ? std::string(" space") : fmt::format(" {}", e.first);
        return out;
    }

private:
    std::vector<std::pair<char, T>> entries_;
};

// None is a place on the grid without a cell. Generator is a cell too, with its generator flag
// set.
enum class CellCode { Cell, Generator, None };

Legend<CellCode> CellLegend() {
    return {{'.', CellCode::Cell}, {'G', CellCode::Generator}, {'-', CellCode::None}, {' ', CellCode::None}};
}

// Arrows for the straight sides; the diagonals sit where they are on a numeric keypad.
Legend<Side> GravityLegend() {
    return {{'.', Side::Bottom},   {'v', Side::Bottom},     {'^', Side::Top},
            {'<', Side::Left},     {'>', Side::Right},      {'7', Side::TopLeft},
            {'9', Side::TopRight}, {'1', Side::BottomLeft}, {'3', Side::BottomRight}};
}

// Both '.' and '0' give a SimpleChip of colour 0, while '-' gives a cell with an empty chip name.
// These are the starting meanings; a level's own legend may replace them, except for '.'.
Legend<ChipCode> ChipLegend() {
    return {{'.', {"SimpleChip", 0}},     {'0', {"SimpleChip", 0}}, {'1', {"SimpleChip", 1}},
            {'2', {"SimpleChip", 2}},     {'3', {"SimpleChip", 3}}, {'4', {"SimpleChip", 4}},
            {'5', {"SimpleChip", 5}},     {'6', {"SimpleChip", 6}}, {'-', {"", 0}},
            {'S', {"Stone", 0}},          {'D', {"Sugar", 0}},      {'B', {"SimpleBomb", 0}},
            {'X', {"CrossBomb", 0}},      {'C', {"ColorBomb", 0}},  {'H', {"RainbowHeart", 0}},
            {'U', {"UltraColorBomb", 0}}, {'L', {"Ladybird", 0}}};
}

// '.' keeps what the chips layer says; '-' is no colour at all.
Legend<std::optional<std::int32_t>> ColorLegend() {
    // An empty optional and 0 are different things here: '.' leaves the colour alone, '0' sets it
    // back to 0, for which Field draws a random one. A -1 passes through Field unchanged, since
    // only colours above 0 are shifted and only those from 0 up are masked.
    return {
        {'.', std::nullopt}, {'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'-', -1}};
}

Legend<BlockCode> BlockLegend() {
    return {{'.', {"", 0}},      {'1', {"Block", 1}},  {'2', {"Block", 2}},
            {'3', {"Block", 3}}, {'B', {"Branch", 1}}, {'W', {"Weed", 1}}};
}

Legend<std::int32_t> JellyLegend() {
    return {{'.', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4},
            {'5', 5}, {'6', 6}, {'7', 7}, {'8', 8}, {'9', 9}};
}

Legend<std::string> JamLegend() {
    return {{'.', ""}, {'A', "Jam A"}};
}

Legend<bool> ExitLegend() {
    return {{'.', false}, {'E', true}};
}

std::string ShowChar(char c) {
    // The cast keeps bytes above 0x7f from being negative where char is signed. Unprintable bytes
    // appear as hex, so a tab reads '\x09'; a UTF-8 letter in a row is seen byte by byte and
    // reported that way.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f ? fmt::format("'{}'", c) : fmt::format("'\\x{:02x}'", u);
}

// Board coordinates as all messages name them.
std::string At(int2 c) {
    return fmt::format("({}, {})", c.x, c.y);
}

// Reads one level file and is then used up: Read moves the cells and the profile out of it. The
// `known` flags record which earlier parts were sound, so that later checks neither rely on a
// missing board nor repeat its error in other words.
class Reader {
public:
    Reader(std::string prefix, int levelNumber) : check_(std::move(prefix)), levelNumber_(levelNumber) {}

    LevelFile::Result Read(std::string_view text) {
        const auto doc = check_.ParseText(text);
        if (doc && check_.IsObject(*doc, "(file)"))
            ReadLevel(*doc);
        // The cells go into the profile in their board order.
        for (auto& [position, cell] : cells_)
            profile_.slots->push_back(std::move(cell));
        LevelFile::Result result;
        result.errors = check_.TakeErrors();
        result.warnings = check_.TakeWarnings();
        // Only errors hold the profile back. A level with warnings alone is still delivered, and
        // the caller gets both lists either way.
        if (result.errors.empty())
            result.profile = std::move(profile_);
        return result;
    }

private:
    // The order of the steps is needed. Colour warnings compare with colorCount and layer warnings
    // with the target, so both are read before the board. The legend must be complete before rows
    // are decoded, teleports and walls look cells up, and CheckPlayable uses the flags the layers
    // raised.
    void ReadLevel(const json& d) {
        static constexpr std::array<std::string_view, 20> fields{"comment",
                                                                 "levelID",
                                                                 "width",
                                                                 "height",
                                                                 "colorCount",
                                                                 "targetColorCount",
                                                                 "targetSugarDropsCount",
                                                                 "firstStarScore",
                                                                 "secondStarScore",
                                                                 "thirdStarScore",
                                                                 "stonePortion",
                                                                 "target",
                                                                 "limitation",
                                                                 "limit",
                                                                 "ai_difficult",
                                                                 "countOfEachTargetCount",
                                                                 "board",
                                                                 "teleports",
                                                                 "walls",
                                                                 "legend"};
        // An unknown field is an error rather than being skipped, so a misspelt optional field
        // cannot quietly leave its default in place. "level" gets a message of its own because the
        // number comes from the caller, not from the file.
        for (const auto& [key, value] : d.items()) {
            if (key == "level")
                check_.Error(key, "unknown field (a level's number is its place in levels/index.json)");
            else if (std::find(fields.begin(), fields.end(), key) == fields.end())
                check_.Error(key, fmt::format("unknown field (expected one of {})", fmt::join(fields, ", ")));
        }
        profile_.level = levelNumber_;
        // The comment is checked for being text and then dropped; the profile does not carry it.
        if (d.contains("comment"))
            check_.String(d["comment"], "comment");

        // When a size is missing or wrong, its flag stays false and rows are not measured against
        // it. One bad width thus gives one error, not one more for each row.
        widthKnown_ = ReadSize(d, "width", profile_.width);
        heightKnown_ = ReadSize(d, "height", profile_.height);
        ReadInt(d, "levelID", profile_.levelID, INT32_MIN, INT32_MAX);
        ReadInt(d, "colorCount", profile_.colorCount, 1, 6);
        ReadInt(d, "targetColorCount", profile_.targetColorCount, 0, INT32_MAX);
        ReadInt(d, "targetSugarDropsCount", profile_.targetSugarDropsCount, 0, INT32_MAX);
        ReadInt(d, "firstStarScore", profile_.firstStarScore, 0, INT32_MAX);
        ReadInt(d, "secondStarScore", profile_.secondStarScore, 0, INT32_MAX);
        ReadInt(d, "thirdStarScore", profile_.thirdStarScore, 0, INT32_MAX);
        ReadInt(d, "limit", profile_.limit, 1, INT32_MAX);
        if (d.contains("stonePortion"))
            if (auto v = check_.Number(d["stonePortion"], "stonePortion", 0, 1))
                profile_.stonePortion = *v;
        if (d.contains("ai_difficult"))
            if (auto v = check_.Number(d["ai_difficult"], "ai_difficult", -1e6, 1e6))
                profile_.ai_difficult = *v;
        ReadTarget(d);
        ReadLimitation(d);
        ReadTargetCounts(d);
        ReadLegend(d);
        ReadBoard(d);
        ReadTeleports(d);
        ReadWalls(d);
        CheckPlayable();
    }

    void ReadInt(const json& d, const char* name, std::int32_t& field, std::int64_t min, std::int64_t max) {
        // A missing field and a bad value both leave the profile's default. The bad value has also
        // recorded an error, so that default never reaches a delivered profile.
        if (d.contains(name))
            if (auto v = check_.Int(d[name], name, min, max))
                field = *v;
    }

    // Width and height are required: the rows are checked against them.
    bool ReadSize(const json& d, const char* name, std::int32_t& field) {
        if (!d.contains(name)) {
            check_.Error(name, fmt::format("expected a whole number from 1 to {}, found nothing",
                                           LevelProfile::maxSize));
            return false;
        }
        const auto v = check_.Int(d[name], name, 1, LevelProfile::maxSize);
        field = v.value_or(field);
        return v.has_value();
    }

    void ReadTarget(const json& d) {
        if (!d.contains("target"))
            return;
        const auto name = check_.String(d["target"], "target");
        if (!name)
            return;
        if (auto t = FieldTargets::Parse(*name))
            profile_.target = *t;
        else
            check_.Error("target", fmt::format("unknown name {} (expected one of {})",
                                               JsonChecker::Describe(d["target"]),
                                               fmt::join(FieldTargets::names, ", ")));
    }

    void ReadLimitation(const json& d) {
        if (!d.contains("limitation"))
            return;
        const auto name = check_.String(d["limitation"], "limitation");
        if (!name)
            return;
        if (auto l = Limitations::Parse(*name))
            profile_.limitation = *l;
        else
            check_.Error("limitation", fmt::format("unknown name {} (expected one of {})",
                                                   JsonChecker::Describe(d["limitation"]),
                                                   fmt::join(Limitations::names, ", ")));
    }

    void ReadTargetCounts(const json& d) {
        const char* field = "countOfEachTargetCount";
        if (!d.contains(field) || !check_.IsArray(d[field], field))
            return;
        const json& list = d[field];
        // The list must have its full length, since the position in it decides the colour: element
        // i belongs to designed colour i + 1.
        if (list.size() != LevelProfile::colorTargets) {
            check_.Error(
                field, fmt::format("expected a list of {} whole numbers (one per designed colour), found {}",
                                   LevelProfile::colorTargets, list.size()));
            return;
        }
        // Each element is checked on its own, so several bad ones are reported in one pass.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto v = check_.Int(list[i], JsonChecker::Index(field, i), 0, INT32_MAX))
                (*profile_.countOfEachTargetCount)[i] = *v;
    }

    // A legend key is one visible character; '.' always keeps its meaning of "the usual here".
    std::optional<char> LegendKey(const std::string& key, const std::string& field) {
        // The size counts bytes, so a letter outside ASCII, which takes two or more in UTF-8, is
        // refused. The lower bound is exclusive and so keeps out the space.
        const bool visible = key.size() == 1 && key[0] > 0x20 && key[0] < 0x7f;
        if (!visible) {
            check_.Error(field, fmt::format("expected a single visible character as the key, found {}",
                                            JsonChecker::Describe(json(key))));
            return std::nullopt;
        }
        if (key[0] == '.') {
            check_.Error(field, "'.' always stands for the layer's usual content and cannot be redefined");
            return std::nullopt;
        }
        return key[0];
    }

    void ReadLegend(const json& d) {
        if (!d.contains("legend") || !check_.IsObject(d["legend"], "legend"))
            return;
        const json& legend = d["legend"];
        for (const auto& [layer, entries] : legend.items()) {
            const std::string field = JsonChecker::Join("legend", layer);
            // The other layers keep their fixed characters; their values are sides, numbers or
            // switches rather than names.
            if (layer != "chips" && layer != "blocks" && layer != "jam") {
                check_.Error(field, "unknown layer (a legend may add characters to chips, blocks and jam)");
                continue;
            }
            if (!check_.IsObject(entries, field))
                continue;
            for (const auto& [key, value] : entries.items()) {
                const std::string at = JsonChecker::Join(field, key);
                const auto c = LegendKey(key, at);
                if (!c)
                    continue;
                // Additions go into this reader's own legends and end with it. An entry "S":
                // "RainbowHeart" under chips makes S a RainbowHeart in this level, while the next
                // file starts again with S as Stone.
                if (layer == "chips") {
                    if (auto code = ReadChipEntry(value, at))
                        chips_.Set(*c, *code);
                } else if (layer == "blocks") {
                    if (auto code = ReadBlockEntry(value, at))
                        blocks_.Set(*c, *code);
                } else if (auto name = NonEmptyName(value, at)) {
                    jams_.Set(*c, *name);
                }
            }
        }
    }

    std::optional<std::string> NonEmptyName(const json& v, const std::string& field) {
        // The name is checked only for being text that is not empty. Whether the chip catalogue
        // has such a kind is not tested here.
        if (v.is_string() && !v.get_ref<const std::string&>().empty())
            return v.get<std::string>();
        check_.Error(field, fmt::format("expected a name, found {}", JsonChecker::Describe(v)));
        return std::nullopt;
    }

    // "RainbowHeart", or {"chip": "SimpleBomb", "color": 2}.
    std::optional<ChipCode> ReadChipEntry(const json& v, const std::string& field) {
        if (v.is_string()) {
            auto name = NonEmptyName(v, field);
            // The short form leaves the colour at 0, the same as the built-in letters do.
            return name ? std::optional<ChipCode>(ChipCode{std::move(*name), 0}) : std::nullopt;
        }
        if (!v.is_object()) {
            check_.Error(
                field,
                fmt::format("expected a chip kind name or an object with \"chip\" and \"color\", found {}",
                            JsonChecker::Describe(v)));
            return std::nullopt;
        }
        check_.OnlyFields(v, field, {"chip", "color"});
        ChipCode code;
        // Kept as a flag instead of returning at the first problem, so a wrong chip and a wrong
        // colour in one entry are both reported.
        bool ok = true;
        if (v.contains("chip")) {
            const auto name = NonEmptyName(v["chip"], JsonChecker::Join(field, "chip"));
            ok &= name.has_value();
            code.chip = name.value_or("");
        } else {
            check_.Error(JsonChecker::Join(field, "chip"), "expected a chip kind name, found nothing");
            ok = false;
        }
        if (v.contains("color")) {
            // Zero and -1 are allowed besides the colours 1 to 6, with the same meaning as '0' and
            // '-' in the colors layer.
            const auto id = JsonChecker::WholeNumber(v["color"]);
            if (!id || *id < -1 || *id > 6) {
                check_.Error(JsonChecker::Join(field, "color"),
                             fmt::format("expected a colour id from -1 to 6, found {}",
                                         JsonChecker::Describe(v["color"])));
                ok = false;
            } else {
                code.color = static_cast<std::int32_t>(*id);
            }
        }
        return ok ? std::optional<ChipCode>(code) : std::nullopt;
    }

    // "Weed", or {"block": "Block", "level": 3}.
    std::optional<BlockCode> ReadBlockEntry(const json& v, const std::string& field) {
        if (v.is_string()) {
            auto name = NonEmptyName(v, field);
            return name ? std::optional<BlockCode>(BlockCode{std::move(*name), 1}) : std::nullopt;
        }
        if (!v.is_object()) {
            check_.Error(
                field,
                fmt::format("expected a blocker name or an object with \"block\" and \"level\", found {}",
                            JsonChecker::Describe(v)));
            return std::nullopt;
        }
        check_.OnlyFields(v, field, {"block", "level"});
        // A blocker that is named has at least level 1, so a missing "level" counts as 1. The 0 of
        // a default BlockCode belongs to "no blocker".
        BlockCode code{"", 1};
        bool ok = true;
        if (v.contains("block")) {
            const auto name = NonEmptyName(v["block"], JsonChecker::Join(field, "block"));
            ok &= name.has_value();
            code.type = name.value_or("");
        } else {
            check_.Error(JsonChecker::Join(field, "block"), "expected a blocker name, found nothing");
            ok = false;
        }
        if (v.contains("level")) {
            const auto level = check_.Int(v["level"], JsonChecker::Join(field, "level"), 1, 99);
            ok &= level.has_value();
            code.level = level.value_or(1);
        }
        return ok ? std::optional<BlockCode>(code) : std::nullopt;
    }

    // The rows of one layer, top row first, or nothing when the layer's shape is wrong.
    std::optional<std::vector<std::string>> ReadRows(const json& board, const std::string& layer) {
        const std::string field = JsonChecker::Join("board", layer);
        const json& v = board[layer];
        if (!v.is_array()) {
            check_.Error(field,
                         fmt::format("expected a list of rows (texts), found {}", JsonChecker::Describe(v)));
            return std::nullopt;
        }
        std::vector<std::string> rows;
        bool ok = true;
        for (std::size_t r = 0; r < v.size(); ++r) {
            const std::string rowField = fmt::format("{} row {}", field, r + 1);
            if (!v[r].is_string()) {
                check_.Error(rowField, fmt::format("expected a text, found {}", JsonChecker::Describe(v[r])));
                // The bad row is not added to `rows`, which would move the rows after it up by
                // one. The flag therefore makes the whole layer be given up, though the remaining
                // rows are still checked for type and length.
                ok = false;
                continue;
            }
            rows.push_back(v[r].get<std::string>());
            // A row of the wrong length is reported, and its characters are still checked.
            if (widthKnown_ && rows.back().size() != static_cast<std::size_t>(profile_.width))
                check_.Error(rowField, fmt::format("expected {} characters (the width), found {}",
                                                   profile_.width, rows.back().size()));
        }
        // Rows are numbered from the bottom by their total count, so one row too few or too many
        // would shift every cell of the layer. That is why a wrong height drops the layer, while a
        // wrong row length is only reported.
        if (heightKnown_ && v.size() != static_cast<std::size_t>(profile_.height)) {
            check_.Error(field,
                         fmt::format("expected {} rows (the height), found {}", profile_.height, v.size()));
            return std::nullopt;
        }
        return ok ? std::optional(std::move(rows)) : std::nullopt;
    }

    // Rows run top first: the first row of a layer is the top row of the board.
    static int2 CellOf(std::size_t row, std::size_t column, std::size_t rowCount) {
        // Turns the downward row count into an upward y. With 9 rows, row 0 becomes y = 8 and row
        // 8 becomes y = 0; the column is x as it stands.
        return {static_cast<std::int32_t>(column), static_cast<std::int32_t>(rowCount - 1 - row)};
    }

    // Calls `apply(cell, code, position, rowField)` for each cell of a layer whose character is known.
    // Where the board has no cell only '.' and a space may stand.
    template <class T, class Apply>
    void ForEachCell(const json& board, const std::string& layer, const Legend<T>& legend, Apply apply) {
        // Every layer handled here may be left out; its cells then keep what they had.
        if (!board.contains(layer))
            return;
        const auto rows = ReadRows(board, layer);
        if (!rows)
            return;
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const std::string rowField = fmt::format("board.{} row {}", layer, r + 1);
            const std::string& row = (*rows)[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                const int2 position = CellOf(r, c, rows->size());
                const char ch = row[c];
                // When the cells layer could not be read there is nothing to apply to, but the
                // characters are still looked up, so one pass also reports unknown characters in
                // the other layers.
                SlotSettings* cell = cellsKnown_ ? cells_.Find(position) : nullptr;
                if (cellsKnown_ && !cell) {
                    // The layer's own legend is not asked here, so even '-' is refused where there
                    // is no cell, although the chips legend knows it.
                    if (ch != '.' && ch != ' ')
                        check_.Error(rowField,
                                     fmt::format("{} at {} needs a cell, but the cells layer has none there",
                                                 ShowChar(ch), At(position)));
                    continue;
                }
                // On a real cell a space is unknown, because only the cells legend lists it and a
                // level's legend cannot add it.
                const T* code = legend.Find(ch);
                if (!code) {
                    check_.Error(rowField, fmt::format("unknown character {} at {} ({})", ShowChar(ch),
                                                       At(position), legend.Expected()));
                    continue;
                }
                // Without a cell the code was looked up only for checking.
                if (cell)
                    apply(*cell, *code, position, rowField);
            }
        }
    }

    void ReadBoard(const json& d) {
        if (!d.contains("board")) {
            check_.Error("board", "expected an object with the layers of the board, found nothing");
            return;
        }
        const json& board = d["board"];
        if (!check_.IsObject(board, "board"))
            return;
        check_.OnlyFields(board, "board",
                          {"cells", "gravity", "chips", "colors", "blocks", "jelly", "jam", "exits"});
        if (!board.contains("cells")) {
            check_.Error("board.cells", "expected the rows of the board's cells, found nothing");
        } else if (const auto rows = ReadRows(board, "cells")) {
            // The cells must come first: this fills the table that the other layers, teleports and
            // walls look positions up in.
            ReadCells(*rows);
        }
        if (cellsKnown_)
            for (auto& [position, cell] : cells_)
                cell.chip = "SimpleChip"; // the usual content of a cell when no chips layer says otherwise

        ForEachCell(board, "gravity", GravityLegend(),
                    [](SlotSettings& s, Side side, int2, const std::string&) { s.gravity = side; });
        // The chips layer must run before the colors layer, as it writes the colour as well as the
        // chip. Run the other way round, it would wipe the colours set by hand.
        ForEachCell(board, "chips", chips_,
                    [&](SlotSettings& s, const ChipCode& code, int2 at, const std::string& f) {
                        s.chip = code.chip;
                        s.color_id = code.color;
                        WarnAboveColorCount(code.color, at, f);
                    });
        ForEachCell(
            board, "colors", ColorLegend(),
            [&](SlotSettings& s, const std::optional<std::int32_t>& color, int2 at, const std::string& f) {
                if (!color)
                    return;
                // Overrides the colour from the chips layer: a 'B' there and a '2' here give a
                // SimpleBomb of colour 2.
                s.color_id = *color;
                WarnAboveColorCount(*color, at, f);
            });
        ForEachCell(board, "blocks", blocks_,
                    [&](SlotSettings& s, const BlockCode& code, int2, const std::string&) {
                        s.block_type = code.type;
                        s.block_level = code.level;
                        // Compares the type, not the character, so a legend entry that names
                        // "Block" counts too, while Branch and Weed do not count towards the Block
                        // target.
                        hasBlock_ |= code.type == "Block";
                    });
        ForEachCell(board, "jelly", JellyLegend(),
                    [&](SlotSettings& s, std::int32_t level, int2, const std::string&) {
                        s.jelly_level = level;
                        hasJelly_ |= level > 0;
                    });
        ForEachCell(board, "jam", jams_,
                    [&](SlotSettings& s, const std::string& jam, int2, const std::string&) {
                        s.jam = jam;
                        hasJam_ |= !jam.empty();
                    });
        ForEachCell(board, "exits", ExitLegend(), [&](SlotSettings& s, bool exit, int2, const std::string&) {
            // An exit is stored as a "SugarDrop" tag on the cell rather than in a field of its
            // own.
            if (exit)
                s.tags.push_back("SugarDrop");
            hasExit_ |= exit;
        });

        // These run after all layers, when the flags are final. Blocks have no such check, so
        // blockers may stand on a level with any target without a warning.
        WarnUnusedLayer(hasJelly_, FieldTarget::Jelly, "board.jelly", "jelly");
        WarnUnusedLayer(hasJam_, FieldTarget::Jam, "board.jam", "jam");
        WarnUnusedLayer(hasExit_, FieldTarget::SugarDrop, "board.exits", "sugar drop exits");
    }

    void ReadCells(const std::vector<std::string>& rows) {
        const Legend<CellCode> legend = CellLegend();
        bool ok = true;
        std::vector<std::pair<int2, CellCode>> found;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const int2 position = CellOf(r, c, rows.size());
                const CellCode* code = legend.Find(rows[r][c]);
                if (!code) {
                    check_.Error(fmt::format("board.cells row {}", r + 1),
                                 fmt::format("unknown character {} at {} ({})", ShowChar(rows[r][c]),
                                             At(position), legend.Expected()));
                    // A single unknown character leaves cellsKnown_ false and the table empty.
                    // Building the board without that cell would make other layers and teleports
                    // report errors that have nothing to do with their own content.
                    ok = false;
                } else if (*code != CellCode::None) {
                    found.emplace_back(position, *code);
                }
            }
        if (!ok)
            return;
        // Cells are listed row by row from the bottom, each row from the left: the order every pass over
        // the board follows.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            // The rows were read from the top, so sorting by y and then x turns them round. A full
            // 2 by 2 board ends up as (0, 0), (1, 0), (0, 1), (1, 1).
            return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
        });
        for (const auto& [position, code] : found) {
            SlotSettings s(position);
            s.generator = code == CellCode::Generator;
            // Add refuses a position beyond the largest board. Such a position takes a row longer
            // than the width, or a width or height that was itself refused, so an error is on
            // record and no profile comes out.
            cells_.Add(position, std::move(s));
        }
        cellsKnown_ = true;
        // Asked only when both sizes are sound; otherwise the size error already explains the
        // trouble.
        if (cells_.empty() && widthKnown_ && heightKnown_)
            check_.Error("board.cells", "expected at least one cell, found none");
    }

    void WarnAboveColorCount(std::int32_t color, int2 at, const std::string& field) {
        // Colours 0 and -1 never warn, as colorCount is at least 1 in a level that loads. A
        // designed 5 with colorCount 4 does. It is only a warning because the cell itself can
        // still start with that colour.
        if (color > profile_.colorCount)
            check_.Warning(
                field,
                fmt::format("designed colour {} at {} is above colorCount {}; new chips never bring it",
                            color, At(at), profile_.colorCount));
    }

    void WarnUnusedLayer(bool present, FieldTarget target, const char* field, const char* what) {
        if (present && profile_.target != target)
            check_.Warning(
                field, fmt::format("{} is only laid out on {} levels, and this level's target is {}", what,
                                   FieldTargets::ToString(target), FieldTargets::ToString(profile_.target)));
    }

    // Accepts coordinates off the board, even negative ones, within the limit. The callers look
    // the cell up and decide what a missing one means: an error for a teleport's start, a warning
    // for its end or for a wall.
    std::optional<int2> ReadCoord(const json& v, const std::string& field) {
        constexpr std::int64_t limit = 1000; // far beyond any board, and far from int2::Null
        if (v.is_array() && v.size() == 2) {
            const auto x = JsonChecker::WholeNumber(v[0]);
            const auto y = JsonChecker::WholeNumber(v[1]);
            if (x && y && *x >= -limit && *x <= limit && *y >= -limit && *y <= limit)
                return int2(static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y));
        }
        check_.Error(field,
                     fmt::format("expected a cell coordinate [x, y] (whole numbers from -{} to {}), found {}",
                                 limit, limit, JsonChecker::Describe(v)));
        return std::nullopt;
    }

    void ReadTeleports(const json& d) {
        if (!d.contains("teleports") || !check_.IsArray(d["teleports"], "teleports"))
            return;
        const json& list = d["teleports"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonChecker::Index("teleports", i);
            if (!check_.IsObject(list[i], at))
                continue;
            check_.OnlyFields(list[i], at, {"from", "to"});
            std::optional<int2> from, to;
            // Both ends are read before either is judged, so an entry with two bad coordinates
            // gives two errors.
            for (const char* end : {"from", "to"}) {
                const std::string field = JsonChecker::Join(at, end);
                if (!list[i].contains(end))
                    check_.Error(field, "expected a cell coordinate [x, y], found nothing");
                else
                    (std::string_view(end) == "from" ? from : to) = ReadCoord(list[i][end], field);
            }
            // Without a known board the shape of the entry has been checked, but nothing can be
            // looked up.
            if (!from || !to || !cellsKnown_)
                continue;
            SlotSettings* cell = cells_.Find(*from);
            if (!cell) {
                check_.Error(JsonChecker::Join(at, "from"),
                             fmt::format("expected a cell of the board, but {} has none", At(*from)));
                continue;
            }
            // A cell holds one teleport, and int2::Null stands for none. A second entry with the
            // same start is an error instead of overwriting the first; several starts may share
            // one end.
            if (cell->teleport != int2::Null) {
                check_.Error(JsonChecker::Join(at, "from"),
                             fmt::format("{} already has a teleport (to {})", At(*from), At(cell->teleport)));
                continue;
            }
            // Stored even when the end has no cell, which is only worth a warning.
            cell->teleport = *to;
            if (!cells_.Contains(*to))
                check_.Warning(
                    JsonChecker::Join(at, "to"),
                    fmt::format("{} has no cell; the teleport is removed when the board is built", At(*to)));
        }
    }

    void ReadWalls(const json& d) {
        if (!d.contains("walls") || !check_.IsObject(d["walls"], "walls"))
            return;
        const json& walls = d["walls"];
        check_.OnlyFields(walls, "walls", {"vertical", "horizontal"});
        for (const char* kind : {"vertical", "horizontal"}) {
            const std::string field = JsonChecker::Join("walls", kind);
            // Either kind may be missing without an error; one that is present must be a list.
            if (!walls.contains(kind) || !check_.IsArray(walls[kind], field))
                continue;
            auto& out =
                std::string_view(kind) == "vertical" ? *profile_.wall_vertical : *profile_.wall_horizontal;
            const json& list = walls[kind];
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string at = JsonChecker::Index(field, i);
                const auto c = ReadCoord(list[i], at);
                if (!c)
                    continue;
                // Kept in the profile whether or not the cell exists, so the warning below does
                // not change the result.
                out.push_back(*c);
                if (cellsKnown_ && !cells_.Contains(*c))
                    check_.Warning(
                        at,
                        fmt::format("{} has no cell; the wall is ignored when the board is built", At(*c)));
            }
        }
    }

    // What the rules accept but makes a level that cannot be won, or is oddly scored.
    void CheckPlayable() {
        // Everything found here is a warning, so an odd or unwinnable level still loads and only
        // its author is told.
        const LevelProfile& p = profile_;
        // Equal neighbours pass: 100, 100, 300 is accepted, while 100, 300, 200 is reported.
        if (!(p.firstStarScore <= p.secondStarScore && p.secondStarScore <= p.thirdStarScore))
            check_.Warning("firstStarScore",
                           fmt::format("expected star scores that do not go down, found {}, {}, {}",
                                       p.firstStarScore, p.secondStarScore, p.thirdStarScore));
        // The layer flags are raised only for real cells. Without a known board they are all
        // false, and each target below would be reported as missing its content.
        if (!cellsKnown_)
            return;
        switch (p.target) {
        case FieldTarget::Jelly:
            if (!hasJelly_)
                check_.Warning("target", "the target is Jelly, but the board has no jelly");
            break;
        case FieldTarget::Block:
            if (!hasBlock_)
                check_.Warning("target", "the target is Block, but the board has no Block");
            break;
        case FieldTarget::Jam:
            if (!hasJam_)
                check_.Warning("target", "the target is Jam, but no cell starts with jam to spread");
            break;
        case FieldTarget::SugarDrop:
            if (!hasExit_)
                check_.Warning("target", "the target is SugarDrop, but the board has no exit");
            if (p.targetSugarDropsCount <= 0)
                check_.Warning("targetSugarDropsCount",
                               "the target is SugarDrop, but no sugar drop is asked for");
            break;
        case FieldTarget::Color: {
            const auto& counts = *p.countOfEachTargetCount;
            if (std::all_of(counts.begin(), counts.end(), [](std::int32_t n) { return n == 0; }))
                check_.Warning("countOfEachTargetCount", "the target is Color, but no chip is asked for");
            // Element i is designed colour i + 1, so starting at colorCount visits exactly the
            // colours above it. With colorCount 4 the first one looked at is element 4, colour 5.
            for (std::size_t i = static_cast<std::size_t>(p.colorCount); i < counts.size(); ++i)
                if (counts[i] > 0)
                    check_.Warning(
                        JsonChecker::Index("countOfEachTargetCount", i),
                        fmt::format("designed colour {} is above colorCount {}; new chips never bring it",
                                    i + 1, p.colorCount));
            break;
        }
        case FieldTarget::None:
            break;
        }
    }

    JsonChecker check_;
    int levelNumber_;
    LevelProfile profile_;
    bool widthKnown_ = false;
    bool heightKnown_ = false;
    bool cellsKnown_ = false;
    // The cells under construction. Layers and teleports find them here by position, and Read
    // moves them into the profile at the end in the order ReadCells added them.
    CellTable<SlotSettings> cells_;
    // Each reader has its own copies of the three legends that a level may extend; the others are
    // built when their layer is read and cannot be changed.
    Legend<ChipCode> chips_ = ChipLegend();
    Legend<BlockCode> blocks_ = BlockLegend();
    Legend<std::string> jams_ = JamLegend();
    bool hasBlock_ = false, hasJelly_ = false, hasJam_ = false, hasExit_ = false;
};

std::string Prefix(const std::string& fileName, int levelNumber) {
    // A number of 0 means the level's number is not known, and messages then say "level ?".
    return levelNumber > 0 ? fmt::format("{}: level {}", fileName, levelNumber)
                           : fmt::format("{}: level ?", fileName);
}

// An index entry names a file directly inside levels/, never a path that leads elsewhere.
bool IsPlainLevelFileName(const std::string& name) {
    // Six characters is the shortest possible name, as in "a.json". Slashes and backslashes fail
    // the character test below, which is what keeps an entry from naming another folder.
    if (name.size() < 6 || name.size() > 255 || !name.ends_with(".json") || name.starts_with("."))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values other than EOF, so the character is made
        // unsigned first.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

} // namespace

LevelFile::Result LevelFile::Parse(std::string_view text, const std::string& fileName, int levelNumber) {
    // A fresh Reader for each text keeps legends, cells and flags of one level out of the next.
    return Reader(Prefix(fileName, levelNumber), levelNumber).Read(text);
}

// Takes the first run of digits in the name without its extension: "level_012b3.json" gives 12. A
// name without digits gives 0, the number Prefix shows as unknown.
int LevelFile::NumberFromFileName(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    const auto first = std::find_if(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    int number = 0;
    for (auto it = first; it != stem.end() && *it >= '0' && *it <= '9'; ++it) {
        number = number * 10 + (*it - '0');
        // Tested after each digit, so the number is at most 1000000 before the next multiplication
        // and cannot overflow an int.
        if (number > 1000000)
            return 0; // not a level number anyone wrote on purpose
    }
    return number;
}

LevelFile::Result LevelFile::Load(const std::filesystem::path& path) {
    const std::string fileName = path.generic_string();
    // A file loaded by itself has no place in an index, so its number is guessed from its name.
    // For levels of the index the place in the list decides and digits in the name are ignored.
    const int number = NumberFromFileName(path);
    std::string why;
    const auto text = Engine::ReadContentFile(path, why, maxFileSize);
    if (!text) {
        Result result;
        result.errors.push_back(fmt::format("{}: file: {}", Prefix(fileName, number), why));
        return result;
    }
    return Parse(*text, fileName, number);
}

LevelFile::IndexResult LevelFile::LoadLevelIndex(const std::filesystem::path& dataDir) {
    // Through the data folder's resources, as every content file: no entry and no link leads outside it.
    std::string why;
    // A failed read leaves its reason in `why` and falls through to the result below, which has
    // one error and no levels.
    if (const auto text = Engine::Resources(dataDir).ReadContent("levels/index.json", why, maxFileSize))
        return ParseLevelIndex(*text, dataDir);
    IndexResult out;
    out.errors.push_back(
        fmt::format("{}: file: {}", (dataDir / "levels" / "index.json").generic_string(), why));
    return out;
}

LevelFile::IndexResult LevelFile::ParseLevelIndex(std::string_view text,
                                                  const std::filesystem::path& dataDir) {
    IndexResult out;
    const std::filesystem::path folder = dataDir / "levels";
    const std::string indexName = (folder / "index.json").generic_string();
    const Engine::Resources data(dataDir);
    std::string why;
    JsonChecker check(indexName);
    const auto doc = check.ParseText(text);
    if (doc && !doc->is_array())
        check.Error("(file)", fmt::format("expected a list of level file names, found {}",
                                          JsonChecker::Describe(*doc)));
    else if (doc && doc->empty())
        check.Error("(file)", "expected a list of level file names, found an empty list");
    out.errors = check.TakeErrors();
    // Past this point `doc` holds a list with at least one entry: a failed parse has recorded an
    // error and returns here too, so the dereferences below are sound.
    if (!out.errors.empty())
        return out;

    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc->size(); ++i) {
        // The number is the entry's place in the list, counted whether or not earlier entries
        // could be read. If the second of three files is broken, the others are still levels 1 and
        // 3.
        const int number = static_cast<int>(i) + 1;
        const json& entry = (*doc)[i];
        if (!entry.is_string() || !IsPlainLevelFileName(entry.get<std::string>())) {
            out.errors.push_back(fmt::format("{}: file name: expected the name of a .json file in levels/ "
                                             "(letters, digits, '.', '_', '-'), found {}",
                                             Prefix(indexName, number), JsonChecker::Describe(entry)));
            continue;
        }
        const std::string name = entry.get<std::string>();
        // A repeated name only warns; the file is read again and becomes a further level with its
        // own number.
        if (!seen.insert(name).second)
            out.warnings.push_back(fmt::format("{}: file name: {} is listed before; it is played twice",
                                               Prefix(indexName, number), JsonChecker::Describe(entry)));
        const std::filesystem::path path = folder / name;
        Result level;
        if (const auto levelText = data.ReadContent("levels/" + name, why, maxFileSize))
            level = Parse(*levelText, path.generic_string(), number);
        else
            level.errors.push_back(fmt::format("{}: file: {}", Prefix(path.generic_string(), number), why));
        // Collected for every file before the caller sees them, so one run names the problems of
        // all levels. Each message already carries its file and level number.
        out.errors.insert(out.errors.end(), level.errors.begin(), level.errors.end());
        out.warnings.insert(out.warnings.end(), level.warnings.begin(), level.warnings.end());
        if (level.profile) {
            // Register turns the 0-based place into place + 1, the same value as `number`. Each
            // place comes up once in this loop, so the number is always free and the result needs
            // no check.
            Level::Register(out.levels, static_cast<int>(i), std::move(*level.profile));
            out.files[number] = path.generic_string();
        }
    }
    return out;
}

} // namespace Zelk
