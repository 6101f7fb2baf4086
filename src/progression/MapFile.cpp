/*
 * Turns the text of a map file into MapSettings, or into a list of errors when something in it is
 * wrong. MapFile::Parse makes a Reader for one call; the Reader walks the JSON from the top-level
 * settings down to the pieces, their slots and decorations. The helpers share one JsonChecker that
 * gathers errors, so reading goes on past a bad field and one run can report several mistakes.
 * Settings are read before pieces, because the bounds check of a piece needs the map's width. The
 * filled settings are handed out only if no error was gathered.
 */
#include "progression/MapFile.h"

#include "core/JsonChecker.h"
#include "engine/FieldReader.h"
#include "engine/JsonValues.h"

#include <fmt/format.h>
#include <set>
#include <stdexcept>

namespace Zelk {

using nlohmann::json;

namespace {

// Far beyond any map a designer would draw; numbers past these are typing mistakes.
constexpr double kMaxMapSize = 100000;
constexpr double kMaxPieceHeight = 1000;
constexpr double kMaxCoordinate = 1000;
// Caps the reading loops for both slots and decorations of one piece.
constexpr std::size_t kMaxSlots = 1000;

// Serves a single parse: Read takes the gathered errors out of check_ at the end.
class Reader {
public:
    Reader(const std::string& file, const Engine::ContentNames* names) : check_(file), names_(names) {}

    MapFile::Result Read(std::string_view text) {
        MapFile::Result result;
        std::optional<json> root = check_.ParseText(text);
        if (root && check_.IsObject(*root, "map")) {
            MapSettings map;
            ReadMap(*root, map);
            // Half-read settings stay local and are dropped here on any error, so a caller never
            // gets a map in which a default stands in for a bad value. This test has to come
            // before TakeErrors below.
            if (!check_.HasErrors())
                result.value = std::move(map);
        }
        result.errors = check_.TakeErrors();
        return result;
    }

private:
    // Only `pieces` is required. An absent setting keeps the value MapSettings starts with, and so
    // does a number that fails its range check, through value_or. The contains tests matter:
    // operator[] on a const json object must not be given a missing key.
    void ReadMap(const json& root, MapSettings& map) {
        check_.OnlyFields(root, "",
                          {"comment", "mapSize", "friction", "spawnOffset", "roadColor", "roadEdgeColor",
                           "roadWidth", "viewHeight", "sideColor", "pieces"});
        if (root.contains("mapSize"))
            map.mapSize = check_.Number(root["mapSize"], "mapSize", 1, kMaxMapSize).value_or(map.mapSize);
        if (root.contains("friction"))
            map.friction = check_.Number(root["friction"], "friction", 0, 1e6).value_or(map.friction);
        if (root.contains("spawnOffset"))
            map.spawnOffset =
                check_.Number(root["spawnOffset"], "spawnOffset", 0, 1).value_or(map.spawnOffset);
        if (root.contains("roadColor"))
            Colour(root["roadColor"], "roadColor", map.roadColor);
        if (root.contains("roadEdgeColor"))
            Colour(root["roadEdgeColor"], "roadEdgeColor", map.roadEdgeColor);
        if (root.contains("roadWidth"))
            map.roadWidth = check_.Number(root["roadWidth"], "roadWidth", 0.01, 10).value_or(map.roadWidth);
        if (root.contains("viewHeight"))
            map.viewHeight =
                check_.Number(root["viewHeight"], "viewHeight", 1, 1000).value_or(map.viewHeight);
        if (root.contains("sideColor"))
            Colour(root["sideColor"], "sideColor", map.sideColor);
        if (!root.contains("pieces")) {
            check_.Error("pieces", "a map needs its list of pieces, bottom to top");
            return;
        }
        const json& pieces = root["pieces"];
        if (!check_.IsArray(pieces, "pieces"))
            return;
        if (pieces.empty())
            check_.Error("pieces", "a map needs at least one piece");
        std::set<std::string> seen;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            MapPiece piece;
            // ReadPiece returns false only for an entry that is not an object. A piece with other
            // faults is still added, which lets its name take part in the duplicate check.
            if (ReadPiece(pieces[i], i, map.mapSize, piece)) {
                if (!seen.insert(piece.name).second)
                    check_.Error(Where(i, piece.name, "name"), "another piece has this name");
                map.pieces.push_back(std::move(piece));
            }
        }
    }

    // Builds the place named in an error. Index 2, name "Forest" and field "height" give
    // "pieces[2] (Forest).height"; without a name it is "pieces[2].height", and an empty field
    // leaves the piece part alone.
    static std::string Where(std::size_t i, const std::string& name, std::string_view field) {
        const std::string piece =
            name.empty() ? fmt::format("pieces[{}]", i) : fmt::format("pieces[{}] ({})", i, name);
        return field.empty() ? piece : fmt::format("{}.{}", piece, field);
    }

    bool ReadPiece(const json& entry, std::size_t i, float mapSize, MapPiece& piece) {
        if (!check_.IsObject(entry, Where(i, "", "")))
            return false;
        // The name is read ahead of the field checks so that their messages can carry it. The
        // is_string test keeps get from throwing on a number or null.
        if (entry.contains("name") && entry["name"].is_string())
            piece.name = entry["name"].get<std::string>();
        const std::string at = Where(i, piece.name, "");
        check_.OnlyFields(entry, at,
                          {"name", "height", "picture", "background", "previousConnector", "nextConnector",
                           "slots", "decorations"});
        if (!entry.contains("name") || !entry["name"].is_string() || piece.name.empty())
            check_.Error(Where(i, "", "name"), "a piece needs a name (text)");

        // A height that fails its check becomes 0, which the 0.5 minimum rules out as a real
        // height. The tests for height > 0 further down then skip the bounds checks, so one bad
        // height does not bring an error for each point.
        if (!entry.contains("height"))
            check_.Error(Where(i, piece.name, "height"), "a piece needs its height in world units");
        else
            piece.height =
                check_.Number(entry["height"], Where(i, piece.name, "height"), 0.5, kMaxPieceHeight)
                    .value_or(0);
        if (entry.contains("picture"))
            piece.picture = Sprite(entry["picture"], Where(i, piece.name, "picture"));
        if (entry.contains("background"))
            piece.background = Sprite(entry["background"], Where(i, piece.name, "background"));

        // Points are measured from the piece's bottom middle, so x runs to either side of 0: a
        // mapSize of 1024 gives 1024 / 200 = 5.12, that is x from -5.12 to 5.12.
        const float halfWidth = mapSize / 200;
        // By default the road enters at the bottom middle and leaves at the top middle: for height
        // 12, (0, 0) and (0, 12). These must be set before the calls to Point, which leaves its
        // target untouched when it fails.
        piece.previousConnector = {0, 0};
        piece.nextConnector = {0, piece.height};
        if (entry.contains("previousConnector"))
            Point(entry["previousConnector"], Where(i, piece.name, "previousConnector"),
                  piece.previousConnector);
        if (entry.contains("nextConnector"))
            Point(entry["nextConnector"], Where(i, piece.name, "nextConnector"), piece.nextConnector);
        if (piece.height > 0) {
            Inside(piece.previousConnector, piece, halfWidth, Where(i, piece.name, "previousConnector"));
            Inside(piece.nextConnector, piece, halfWidth, Where(i, piece.name, "nextConnector"));
            // Equal heights are refused too.
            if (piece.nextConnector.y <= piece.previousConnector.y)
                check_.Error(Where(i, piece.name, "nextConnector"),
                             "the top connector must lie above the bottom one");
        }

        if (entry.contains("slots")) {
            const std::string field = Where(i, piece.name, "slots");
            const json& slots = entry["slots"];
            if (check_.IsArray(slots, field)) {
                // Too many slots give one error, and the loop stops at the cap instead of checking
                // the rest.
                if (slots.size() > kMaxSlots)
                    check_.Error(field, fmt::format("at most {} slots fit a piece", kMaxSlots));
                for (std::size_t k = 0; k < slots.size() && k < kMaxSlots; ++k) {
                    Engine::Vector2 p;
                    const std::string slotField = JsonChecker::Index(field, k);
                    if (Point(slots[k], slotField, p)) {
                        if (piece.height > 0)
                            Inside(p, piece, halfWidth, slotField);
                        piece.slots.push_back(p);
                    }
                }
            }
        }

        if (entry.contains("decorations")) {
            const std::string field = Where(i, piece.name, "decorations");
            const json& list = entry["decorations"];
            if (check_.IsArray(list, field))
                for (std::size_t k = 0; k < list.size() && k < kMaxSlots; ++k) {
                    const std::string d = JsonChecker::Index(field, k);
                    const json& item = list[k];
                    if (!check_.IsObject(item, d))
                        continue;
                    check_.OnlyFields(item, d, {"sprite", "at", "scale"});
                    MapDecoration decoration;
                    // Skipping the item here also protects the two lookups below, which need both
                    // keys to exist.
                    if (!item.contains("sprite") || !item.contains("at")) {
                        check_.Error(d, "a decoration needs a sprite and where it stands (at)");
                        continue;
                    }
                    decoration.sprite = Sprite(item["sprite"], JsonChecker::Join(d, "sprite"));
                    // Inside is not called for decorations, so one may stand beyond the piece's
                    // edges, within the coordinate limit that Point applies.
                    Point(item["at"], JsonChecker::Join(d, "at"), decoration.at);
                    if (item.contains("scale"))
                        decoration.scale =
                            check_.Number(item["scale"], JsonChecker::Join(d, "scale"), 0.01, 100)
                                .value_or(1);
                    piece.decorations.push_back(std::move(decoration));
                }
        }
        return true;
    }

    // Reads [x, y] into `out`, which is written only when both numbers are good. Both are read
    // before either is tested, so a point with two bad coordinates is checked in full.
    bool Point(const json& v, const std::string& field, Engine::Vector2& out) {
        if (!v.is_array() || v.size() != 2) {
            check_.Error(field, fmt::format("expected a point [x, y], found {}", JsonChecker::Describe(v)));
            return false;
        }
        const auto x = check_.Number(v[0], field + "[0]", -kMaxCoordinate, kMaxCoordinate);
        const auto y = check_.Number(v[1], field + "[1]", -kMaxCoordinate, kMaxCoordinate);
        if (!x || !y)
            return false;
        out = {*x, *y};
        return true;
    }

    // The edges count as inside. With halfWidth 5.12 and height 12, (5, 12) passes and (5.2, 3) is
    // an error. It only reports; the caller keeps the point.
    void Inside(Engine::Vector2 p, const MapPiece& piece, float halfWidth, const std::string& field) {
        if (p.x < -halfWidth || p.x > halfWidth || p.y < 0 || p.y > piece.height)
            check_.Error(field,
                         fmt::format("({}, {}) lies outside the piece (x from {} to {}, y from 0 to {})", p.x,
                                     p.y, -halfWidth, halfWidth, piece.height));
    }

    // JsonTo answers with the reason for a failure, or an empty string on success. Reading into a
    // local first keeps the default colour whole if the value is bad.
    void Colour(const json& v, const std::string& field, Engine::Color& out) {
        Engine::Color read;
        if (std::string why = Engine::JsonTo(v, read); !why.empty())
            check_.Error(field, why);
        else
            out = read;
    }

    // An empty name is accepted without a lookup, and without `names_` no name is looked up. An
    // unknown name is still returned, but its error keeps the map from being used.
    std::string Sprite(const json& v, const std::string& field) {
        const auto name = check_.String(v, field);
        if (!name)
            return {};
        if (names_ && !name->empty() && !names_->HasSprite(*name))
            check_.Error(field, fmt::format("unknown sprite '{}' (sprites.json lists the names)", *name));
        return *name;
    }

    JsonChecker check_;
    // May be null. Not owned: the caller's object has to last for the length of the Parse call.
    const Engine::ContentNames* names_;
};

} // namespace

MapFile::Result MapFile::Parse(std::string_view text, const std::string& file,
                               const Engine::ContentNames* names) {
    return Reader(file, names).Read(text);
}

} // namespace Zelk
