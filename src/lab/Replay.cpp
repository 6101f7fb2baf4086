/*
 * Records a bot's play of a level as input per frame plus periodic snapshots of the board, and
 * plays that input back to find the first snapshot that differs. Recording hooks the world's input
 * and frame callbacks, and the result goes to JSON and back through a strict reader that throws on
 * the first problem. Playback builds a fresh world from the same level, seed and frame time and
 * feeds it the stored input. Both directions take their snapshots with the same function, which
 * reads the current global board and session, so it must run while the world in question is alive.
 */
#include "lab/Replay.h"

#include "engine/JsonValues.h"
#include "engine/TextFile.h"
#include "lab/BoardState.h"
#include "lab/Bot.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace Zelk::Lab {

namespace {

using json = nlohmann::json;
using Engine::InputEvent;
using Engine::KeyCode;

// Written by ToJson and demanded by FromJson, so changing it makes existing replays unreadable.
constexpr const char* kFormat = "zelk-replay";

// Used in both directions: TypeName turns a type into its name when writing, and Reader::Event
// turns the name back into a type. The names are part of the file format, so renaming one breaks
// recorded replays.
constexpr std::array<std::pair<InputEvent::Type, const char*>, 10> kTypes{{
    {InputEvent::Type::MouseDown, "MouseDown"},
    {InputEvent::Type::MouseUp, "MouseUp"},
    {InputEvent::Type::MouseMove, "MouseMove"},
    {InputEvent::Type::MouseWheel, "MouseWheel"},
    {InputEvent::Type::TouchBegan, "TouchBegan"},
    {InputEvent::Type::TouchMoved, "TouchMoved"},
    {InputEvent::Type::TouchEnded, "TouchEnded"},
    {InputEvent::Type::KeyDown, "KeyDown"},
    {InputEvent::Type::KeyUp, "KeyUp"},
    {InputEvent::Type::Resize, "Resize"},
}};

// The position in this list is the numeric value of the KeyCode: EventJson indexes it with the
// enum value and Reader::Event casts the index back. The order must therefore follow the enum, so
// "Escape" at index 1 stands for the KeyCode of value 1.
constexpr std::array<const char*, 12> kKeys{"None",   "Escape",    "Back", "F1",    "F11", "Space",
                                            "Return", "Backspace", "Left", "Right", "Up",  "Down"};

const char* TypeName(InputEvent::Type t) {
    for (const auto& [type, name] : kTypes)
        if (type == t)
            return name;
    // Reached by a type that is not in kTypes. The reader knows no such name, so a replay holding
    // it is refused on loading.
    return "?";
}

bool IsMouse(InputEvent::Type t) {
    return t == InputEvent::Type::MouseDown || t == InputEvent::Type::MouseUp ||
           t == InputEvent::Type::MouseMove;
}
bool IsTouch(InputEvent::Type t) {
    return t == InputEvent::Type::TouchBegan || t == InputEvent::Type::TouchMoved ||
           t == InputEvent::Type::TouchEnded;
}
bool IsKey(InputEvent::Type t) {
    return t == InputEvent::Type::KeyDown || t == InputEvent::Type::KeyUp;
}

// Writes just the fields that matter for the event's type. Reader::Event asks for fields under the
// same conditions, so a field added here must be added there and to its list of known names too.
nlohmann::ordered_json EventJson(const InputEvent& e) {
    nlohmann::ordered_json j;
    j["type"] = TypeName(e.type);
    if (IsMouse(e.type) || IsTouch(e.type)) {
        j["x"] = e.position.x;
        j["y"] = e.position.y;
    }
    // A move carries no button, and the reader does not ask for one.
    if (IsMouse(e.type) && e.type != InputEvent::Type::MouseMove)
        j["button"] = e.button;
    if (IsTouch(e.type))
        j["finger"] = e.fingerId;
    if (e.type == InputEvent::Type::MouseWheel)
        j["wheel"] = e.wheel;
    // at() throws std::out_of_range for a key beyond the table instead of writing a wrong name.
    if (IsKey(e.type))
        j["key"] = kKeys.at(static_cast<std::size_t>(e.key));
    if (e.type == InputEvent::Type::Resize) {
        j["width"] = e.width;
        j["height"] = e.height;
    }
    return j;
}

// Reads a replay, every field checked; a problem names the file, the entry and the field.
class Reader {
public:
    explicit Reader(std::string fileName) : file_(std::move(fileName)) {}

    // Never returns, which lets the checks below go straight on to use the value after calling it.
    // The message reads like "a.json: inputs[3].events[0]: x: missing".
    [[noreturn]] void Fail(const std::string& entry, const std::string& field,
                           const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}: {}: {}", file_, entry, field, what));
    }

    // Returns a reference into the given object, so the parsed document must outlive its use.
    const json& Field(const json& object, const std::string& entry, const char* name) const {
        const auto it = object.find(name);
        if (it == object.end())
            Fail(entry, name, "missing");
        return *it;
    }
    // Refuses unknown names, so a misspelt optional field such as "continue" is reported rather
    // than quietly ignored.
    void OnlyFields(const json& object, const std::string& entry,
                    std::initializer_list<std::string_view> known) const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Fail(entry, it.key(), "not a field of a replay");
    }
    std::int64_t Integer(const json& v, const std::string& entry, const char* field, std::int64_t min,
                         std::int64_t max) const {
        if (!v.is_number_integer())
            Fail(entry, field, fmt::format("expected a whole number, found {}", v.dump()));
        // An unsigned value above max is replaced by max + 1 before the range check, because
        // converting a huge one to a signed number could wrap below zero or into the range. With
        // max 2, 18446744073709551615 becomes 3 and is refused, while the message still shows the
        // number as written. This needs max to be below the largest int64.
        const std::int64_t value =
            v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                ? max + 1
                : v.get<std::int64_t>();
        if (value < min || value > max)
            Fail(entry, field, fmt::format("expected {} … {}, found {}", min, max, v.dump()));
        return value;
    }
    float Coordinate(const json& v, const std::string& entry, const char* field) const {
        if (!v.is_number())
            Fail(entry, field, fmt::format("expected a number, found {}", v.dump()));
        const double d = v.get<double>();
        // The size limit is checked on the double, before the narrowing to float. The wheel's
        // movement goes through here as well.
        if (!std::isfinite(d) || std::abs(d) > 1e6)
            Fail(entry, field, fmt::format("expected a screen position in pixels, found {}", v.dump()));
        return static_cast<float>(d);
    }
    std::string String(const json& v, const std::string& entry, const char* field) const {
        if (!v.is_string())
            Fail(entry, field, fmt::format("expected a text, found {}", v.dump()));
        return v.get<std::string>();
    }

    InputEvent Event(const json& v, const std::string& entry) const {
        if (!v.is_object())
            Fail(entry, "events", "expected an object per event");
        InputEvent e;
        const std::string type = String(Field(v, entry, "type"), entry, "type");
        bool found = false;
        // Searches by name, the reverse of TypeName. The flag is needed because e.type already
        // holds some default value, which can't tell a match from a miss.
        for (const auto& [t, name] : kTypes)
            if (type == name) {
                e.type = t;
                found = true;
            }
        if (!found)
            Fail(entry, "type", fmt::format("unknown input event \"{}\"", type));
        if (IsMouse(e.type) || IsTouch(e.type)) {
            e.position.x = Coordinate(Field(v, entry, "x"), entry, "x");
            e.position.y = Coordinate(Field(v, entry, "y"), entry, "y");
        }
        if (IsMouse(e.type) && e.type != InputEvent::Type::MouseMove)
            e.button = static_cast<int>(Integer(Field(v, entry, "button"), entry, "button", 0, 2));
        if (IsTouch(e.type))
            e.fingerId = static_cast<int>(Integer(Field(v, entry, "finger"), entry, "finger", 0, 9));
        if (e.type == InputEvent::Type::MouseWheel)
            e.wheel = Coordinate(Field(v, entry, "wheel"), entry, "wheel");
        if (IsKey(e.type)) {
            const std::string key = String(Field(v, entry, "key"), entry, "key");
            const auto k = std::find(kKeys.begin(), kKeys.end(), key);
            if (k == kKeys.end())
                Fail(entry, "key", fmt::format("unknown key \"{}\"", key));
            // The index in kKeys becomes the enum value, the inverse of the lookup in EventJson.
            e.key = static_cast<KeyCode>(k - kKeys.begin());
        }
        if (e.type == InputEvent::Type::Resize) {
            e.width = static_cast<int>(Integer(Field(v, entry, "width"), entry, "width", 16, 16384));
            e.height = static_cast<int>(Integer(Field(v, entry, "height"), entry, "height", 16, 16384));
        }
        // The list covers the fields of all event types together, so it catches unknown names but
        // not a known field that this type doesn't use.
        OnlyFields(v, entry, {"type", "x", "y", "button", "finger", "wheel", "key", "width", "height"});
        return e;
    }

private:
    std::string file_;
};

} // namespace

// Reads global state rather than a world passed in. FromJson also calls it, just to learn which
// fields a checkpoint has and of what type.
Replay::Checkpoint Replay::Take() {
    Checkpoint c = BoardState::Counters();
    // Without a session the two fields still get a value of the usual type, 0 and false, so the
    // shape of a checkpoint stays the same.
    const SessionAssistant* s = SessionAssistant::main;
    c["lastMovementId"] = s ? s->lastMovementId : 0;
    c["isPlaying"] = s && s->isPlaying;
    // Only a hash of each layer is kept: a mismatch tells which layer differs, not which cell. The
    // hash covers the layer's JSON text, so a change to how a layer is written out also makes
    // older checkpoints differ.
    for (const char* layer : {"board", "blockers", "jelly", "jam"})
        c[layer] = Hex(Fnv1a(BoardState::Layer(layer).dump()));
    return c;
}

std::string Replay::ContentHash(const std::filesystem::path& dataDir) {
    // The desktop's own files: pictures and sounds change nothing a headless game does.
    static const std::array<std::string_view, 4> skipped{"art.json", "audio.json", "sprites", "audio"};
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file())
            continue;
        const std::string rel = std::filesystem::relative(entry.path(), dataDir).generic_string();
        // The first part of the path decides, so "audio/a.json" is skipped but "levels/audio.json"
        // is not. For a file directly in the folder find gives npos, and the whole name is
        // compared.
        const std::string first = rel.substr(0, rel.find('/'));
        if (std::find(skipped.begin(), skipped.end(), first) != skipped.end())
            continue;
        files.emplace_back(rel, entry.path());
    }
    // The order in which a directory is iterated is unspecified, so without sorting the same files
    // could give different hashes.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv1a("");
    for (const auto& [rel, path] : files) {
        const std::string text = Engine::ReadTextFile(path).value_or("");
        hash = Fnv1a(rel, hash);
        // The zero byte marks where the path ends and, below, where the content ends. Without it,
        // path "ab" with content "c" would hash the same as path "a" with content "bc".
        hash = Fnv1a(std::string_view("\0", 1), hash);
        hash = Fnv1a(text, hash);
        hash = Fnv1a(std::string_view("\0", 1), hash);
    }
    return "fnv1a64:" + Hex(hash);
}

// The replay's rulesVersion is not set here because its default is already this build's. The
// callbacks hold a reference to the local replay, which is declared before the world and so
// outlives it.
Replay Replay::Record(const Engine::Content& content, const std::filesystem::path& dataDir,
                      const LabLevel& level, std::uint64_t seed, double temperature) {
    Replay r;
    r.contentHash = ContentHash(dataDir);
    r.level = level;
    r.seed = seed;
    r.frameTime = LabWorld::kFrameTime;
    LabWorld w(content, level, seed, r.frameTime);
    // A play that breaks the board's rules is recorded whole, so its replay shows the breach.
    w.checkBoard = BoardChecks::Off;
    // Keyed by frame number, the same number RunReplay looks up before each step.
    w.onInput = [&r](std::int64_t frame, const FrameInput& input) { r.inputs[frame] = input; };
    w.onFrame = [&r](std::int64_t frame) {
        // With kCheckpointFrames at 60, snapshots are taken at frames 60, 120, 180 and so on.
        if (frame % kCheckpointFrames == 0)
            r.checkpoints[frame] = Take();
    };
    Bot bot(seed, temperature);
    bot.Play(w);
    r.frames = w.frame();
    // Has to be read before the function returns, while the world still exists.
    r.finalState = w.State(level, seed);
    return r;
}

nlohmann::ordered_json Replay::ToJson() const {
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["rulesVersion"] = rulesVersion;
    j["contentHash"] = contentHash;
    // A numbered level is stored as its number alone and looked up again on loading. Another level
    // has its full text carried along, so the replay does not depend on the file still being
    // there.
    if (level.number > 0)
        j["level"] = level.number;
    else
        // The name as the recording called it, so the replay's final state names the level the same way.
        j["level"] = {{"file", level.name}, {"text", level.fileText}};
    j["seed"] = seed;
    j["frameTime"] = frameTime;
    j["frames"] = frames;
    nlohmann::ordered_json in = nlohmann::ordered_json::array();
    for (const auto& [frame, input] : inputs) {
        nlohmann::ordered_json f;
        f["frame"] = frame;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const InputEvent& e : input.events)
            events.push_back(EventJson(e));
        f["events"] = std::move(events);
        // Written only when true; the reader leaves the field at its default when it is absent.
        if (input.continueOffer)
            f["continue"] = true;
        in.push_back(std::move(f));
    }
    j["inputs"] = std::move(in);
    nlohmann::ordered_json checks = nlohmann::ordered_json::array();
    for (const auto& [frame, c] : checkpoints) {
        nlohmann::ordered_json f;
        f["frame"] = frame;
        // The checkpoint's fields are put beside "frame" in one flat object, so a counter must not
        // be called "frame" or it would overwrite the number. FromJson separates them again.
        for (auto it = c.begin(); it != c.end(); ++it)
            f[it.key()] = it.value();
        checks.push_back(std::move(f));
    }
    j["checkpoints"] = std::move(checks);
    j["final"] = finalState;
    return j;
}

// The order of the checks matters: format and versions come first, then the names of the top-level
// fields, then the values. "frames" has to be known before the inputs and checkpoints, whose frame
// numbers are checked against it.
Replay Replay::FromJson(const std::string& text, const std::string& fileName) {
    const Reader read(fileName);
    std::string why;
    std::optional<json> parsed = Engine::ParseJson(text, why);
    if (!parsed)
        read.Fail("(file)", "(json)", why);
    const json doc = std::move(*parsed);
    if (!doc.is_object())
        read.Fail("(file)", "(file)", "expected a replay object");
    // The document is const, and operator[] on a const object needs the key to exist, so contains
    // must come first.
    if (!doc.contains("format") || doc["format"] != kFormat)
        read.Fail("(file)", "format", fmt::format("expected \"{}\": this is not a zelk-lab replay", kFormat));
    const std::int64_t version = read.Integer(read.Field(doc, "(file)", "version"), "(file)", "version", 0,
                                              std::numeric_limits<int>::max());
    // Before anything else, so that a replay of other rules is named as such even when the rest of its
    // format has moved on since.
    if (version == 1)
        read.Fail("(file)", "rulesVersion",
                  fmt::format("the replay is of format version 1, recorded before replays carried the rules "
                              "version (rules version 0); this zelk-lab plays rules version {}. Seeded play "
                              "has changed since, so it cannot be played back: record it again",
                              Zelk::rulesVersion));
    if (version != kVersion)
        read.Fail("(file)", "version",
                  fmt::format("the replay is of format version {}; this zelk-lab reads version {} only",
                              version, kVersion));
    Replay r;
    r.rulesVersion = static_cast<int>(read.Integer(read.Field(doc, "(file)", "rulesVersion"), "(file)",
                                                   "rulesVersion", 0, std::numeric_limits<int>::max()));
    if (r.rulesVersion != Zelk::rulesVersion)
        read.Fail(
            "(file)", "rulesVersion",
            fmt::format("the replay was recorded under rules version {}; this zelk-lab plays rules "
                        "version {}. Seeded play changed on purpose between them, so it cannot be "
                        "played back: record it again (or replay it with a zelk-lab of rules version {})",
                        r.rulesVersion, Zelk::rulesVersion, r.rulesVersion));
    read.OnlyFields(doc, "(file)",
                    {"format", "version", "rulesVersion", "contentHash", "level", "seed", "frameTime",
                     "frames", "inputs", "checkpoints", "final"});

    r.contentHash = read.String(read.Field(doc, "(file)", "contentHash"), "(file)", "contentHash");
    const json& level = read.Field(doc, "(file)", "level");
    if (level.is_number_integer()) {
        const auto number = read.Integer(level, "(file)", "level", 1, 100000);
        r.level = LabLevel::Resolve(std::to_string(number));
    } else if (level.is_object()) {
        read.OnlyFields(level, "level", {"file", "text"});
        const std::string file = read.String(read.Field(level, "level", "file"), "level", "file");
        const std::string levelText = read.String(read.Field(level, "level", "text"), "level", "text");
        // The level parser's own error is caught and reported again with the replay's file name
        // and the place in it.
        try {
            r.level = LabLevel::FromText(levelText, file);
        } catch (const std::runtime_error& e) {
            read.Fail("level", "text", fmt::format("the level it carries cannot be read:\n{}", e.what()));
        }
    } else {
        read.Fail("(file)", "level", "expected a level number or {\"file\", \"text\"}");
    }
    const json& seed = read.Field(doc, "(file)", "seed");
    // Integer is not used here because a seed may take the whole unsigned 64-bit range:
    // 18446744073709551615 is valid although it does not fit an int64.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        read.Fail("(file)", "seed", fmt::format("expected a whole number 0 or more, found {}", seed.dump()));
    r.seed = seed.get<std::uint64_t>();
    const json& frameTime = read.Field(doc, "(file)", "frameTime");
    // The comparisons are negated so that a value that compares false with everything, as NaN
    // does, is refused too. A frame time of 1/60 passes, and 0.5 does not.
    if (!frameTime.is_number() || !(frameTime.get<double>() >= 1.0 / 1000) ||
        !(frameTime.get<double>() <= 1.0 / 3))
        read.Fail("(file)", "frameTime",
                  fmt::format("expected seconds per frame, 0.001 … 1/3, found {}", frameTime.dump()));
    r.frameTime = frameTime.get<double>();
    // This bounds the frame numbers that follow. Input may go up to frames - 1, since RunReplay
    // looks it up before stepping and stops once the world reaches frames. With frames at 1 the
    // range for input is empty, so a replay that short can hold none.
    r.frames = read.Integer(read.Field(doc, "(file)", "frames"), "(file)", "frames", 1, 100'000'000);

    const json& inputs = read.Field(doc, "(file)", "inputs");
    if (!inputs.is_array())
        read.Fail("(file)", "inputs", "expected a list of frames");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string entry = fmt::format("inputs[{}]", i);
        const json& f = inputs[i];
        if (!f.is_object())
            read.Fail(entry, "(entry)", "expected an object {\"frame\", \"events\"}");
        read.OnlyFields(f, entry, {"frame", "events", "continue"});
        // Frame 0 creates the scene; the player's input starts after it.
        const std::int64_t frame =
            read.Integer(read.Field(f, entry, "frame"), entry, "frame", 1, r.frames - 1);
        // Frames must rise strictly. After 5 and 9, a 7 is refused as out of order and a second 9
        // as a repeat. The map's last key is the highest frame so far.
        if (r.inputs.count(frame) || (!r.inputs.empty() && frame < r.inputs.rbegin()->first))
            read.Fail(entry, "frame", fmt::format("frame {} is out of order or given twice", frame));
        FrameInput input;
        const json& events = read.Field(f, entry, "events");
        if (!events.is_array())
            read.Fail(entry, "events", "expected a list of input events");
        // The nested entry name lets an error point at a single event, such as
        // "inputs[3].events[0]".
        for (std::size_t k = 0; k < events.size(); ++k)
            input.events.push_back(read.Event(events[k], fmt::format("{}.events[{}]", entry, k)));
        if (f.contains("continue")) {
            if (!f["continue"].is_boolean())
                read.Fail(entry, "continue", "expected true or false");
            input.continueOffer = f["continue"].get<bool>();
        }
        r.inputs[frame] = std::move(input);
    }

    const json& checks = read.Field(doc, "(file)", "checkpoints");
    if (!checks.is_array())
        read.Fail("(file)", "checkpoints", "expected a list of checkpoints");
    // The expected fields and their types come from this build's own Take, so a counter added
    // there is demanded here without another list to maintain. Replays recorded before such a
    // change are then refused for the missing field.
    const Checkpoint shape = Take();
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const std::string entry = fmt::format("checkpoints[{}]", i);
        const json& c = checks[i];
        if (!c.is_object())
            read.Fail(entry, "(entry)", "expected an object");
        const std::int64_t frame = read.Integer(read.Field(c, entry, "frame"), entry, "frame", 1, r.frames);
        // Unlike input, a checkpoint may fall on the last frame itself: with 120 frames, both 60
        // and 120 are accepted. Their order in the list does not matter, as the map sorts them.
        if (frame % kCheckpointFrames != 0 || r.checkpoints.count(frame))
            read.Fail(
                entry, "frame",
                fmt::format("expected a multiple of {} given once, found {}", kCheckpointFrames, frame));
        Checkpoint kept;
        for (auto it = shape.begin(); it != shape.end(); ++it) {
            const json& v = read.Field(c, entry, it.key().c_str());
            // The JSON library keeps signed, unsigned and floating-point numbers as separate
            // types, and a 0 built in code may be signed where a parsed 0 is unsigned. Any number
            // is therefore accepted for a number, while text and true or false must match exactly.
            if (v.type() != it.value().type() && !(v.is_number() && it.value().is_number()))
                read.Fail(entry, it.key(),
                          fmt::format("expected {}, found {}", it.value().type_name(), v.dump()));
            // Copied in the order of Take's fields rather than the file's, so RunReplay lists
            // differences in that order.
            kept[it.key()] = v;
        }
        // By now all expected fields are known to be present, so a size other than theirs plus one
        // for "frame" means there is something extra. The loop finds its name for the message.
        if (c.size() != shape.size() + 1)
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "frame" && !shape.contains(it.key()))
                    read.Fail(entry, it.key(), "not a field of a checkpoint");
        r.checkpoints[frame] = std::move(kept);
    }
    // Optional and taken over unchecked. RunReplay does not compare it but returns the final state
    // it reached itself.
    if (doc.contains("final"))
        r.finalState = doc["final"];
    return r;
}

// A file that cannot be read, or that ReadContentFile turns down under the size limit, ends in the
// same kind of exception as a malformed one, with the file's name in front.
Replay Replay::Load(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    std::string why;
    const std::optional<std::string> text = Engine::ReadContentFile(file, why, kMaxFileSize);
    if (!text)
        throw std::runtime_error(fmt::format("{}: {}", name, why));
    return FromJson(*text, name);
}

// The outcome is declared before the world because the frame callback writes into it by reference.
// Problems in the play are returned as differences, not thrown.
ReplayOutcome RunReplay(const Engine::Content& content, const Replay& replay) {
    ReplayOutcome out;
    LabWorld w(content, replay.level, replay.seed, replay.frameTime);
    w.onFrame = [&](std::int64_t frame) {
        const auto found = replay.checkpoints.find(frame);
        // Once one checkpoint has differed, later ones are not compared, so out.frame and
        // out.diffs describe the first difference alone.
        if (!out.ok || found == replay.checkpoints.end())
            return;
        const Replay::Checkpoint now = Replay::Take();
        for (auto it = found->second.begin(); it != found->second.end(); ++it) {
            // The const lookup needs the key to exist in the fresh snapshot. That holds because
            // stored checkpoints come from Take or were rebuilt by FromJson with exactly its
            // fields.
            const auto& mine = now[it.key()];
            // Numbers are compared by value, so a recorded unsigned 5 equals a replayed signed 5.
            if (mine != it.value())
                out.diffs.push_back(
                    fmt::format("{}: recorded {}, replayed {}", it.key(), it.value().dump(), mine.dump()));
        }
        if (!out.diffs.empty()) {
            out.ok = false;
            out.frame = frame;
        }
    };
    // Frames without recorded input are still stepped, with this empty input, because the game has
    // to advance through every frame to stay in step with the recording.
    static const FrameInput none;
    while (out.ok && w.frame() < replay.frames) {
        const auto found = replay.inputs.find(w.frame());
        w.Step(found == replay.inputs.end() ? none : found->second);
    }
    // After a mismatch this is the state where playback stopped, not the state at the end of the
    // recording.
    out.finalState = w.State(replay.level, replay.seed);
    return out;
}

} // namespace Zelk::Lab
