// zelk-lab: the designers' and testers' tool, headless.
#include "board/RefillMap.h"
#include "board/Slot.h"
#include "core/GameData.h"
#include "core/Level.h"
#include "core/LevelFile.h"
#include "core/LevelProfile.h"
#include "core/Side.h"
#include "core/Utils.h"
#include "engine/BuildInfo.h"
#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "engine/SystemLanguage.h"
#include "engine/TextFile.h"
#include "engine/Time.h"
#include "game/GameStart.h"
#include "lab/ContentCheck.h"
#include "lab/LabLevel.h"
#include "lab/LabWorld.h"
#include "lab/Playtest.h"
#include "lab/PlaytestReport.h"
#include "lab/PlaytestShards.h"
#include "lab/Preview.h"
#include "lab/ProfileReport.h"
#include "lab/Replay.h"
#include "lab/Soak.h"
#include "progression/UserProfileUtils.h"
#include "ui/UIAssistant.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

using Zelk::Lab::LabLevel;
using Zelk::Lab::LabWorld;

// Level files on their own, as an author checks a level before it goes into the index.
int RunCheckFiles(const std::vector<std::filesystem::path>& files) {
    int problems = 0;
    for (const std::filesystem::path& file : files) {
        Zelk::LevelFile::Result result = Zelk::LevelFile::Load(file);
        if (result.profile)
            for (std::string& e :
                 Zelk::RefillMap::Problems(*result.profile, fmt::format("{}: level {}", file.generic_string(),
                                                                        result.profile->level)))
                result.errors.push_back(std::move(e));
        for (const std::string& w : result.warnings)
            fmt::print(stderr, "warning: {}\n", w);
        for (const std::string& e : result.errors)
            fmt::print("{}\n", e);
        problems += static_cast<int>(result.errors.size());
    }
    if (problems > 0) {
        fmt::print(stderr, "{} problem{}\n", problems, problems == 1 ? "" : "s");
        return 1;
    }
    fmt::print(stderr, "{} level file{} read cleanly\n", files.size(), files.size() == 1 ? "" : "s");
    return 0;
}

int RunCheck(const std::filesystem::path& data) {
    const Zelk::Lab::CheckReport report = Zelk::Lab::CheckContent(data);
    for (const std::string& w : report.warnings)
        fmt::print(stderr, "warning: {}\n", w);
    for (const std::string& e : report.errors)
        fmt::print("{}\n", e);
    if (!report.ok()) {
        fmt::print(stderr, "{} problem{} in {}\n", report.errors.size(), report.errors.size() == 1 ? "" : "s",
                   data.generic_string());
        return 1;
    }
    fmt::print(stderr, "{}: all content loads ({} warning{})\n", data.generic_string(),
               report.warnings.size(), report.warnings.size() == 1 ? "" : "s");
    return 0;
}

// One scripted swap: the chip at (x, y) (x to the right, y up, 0-based) pushed towards a side.
struct SwapArg {
    Zelk::int2 cell;
    Zelk::Side side = Zelk::Side::Null;
};

std::optional<SwapArg> ParseSwap(const std::string& text, std::string& why) {
    int x = 0, y = 0;
    char side[16] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%15[A-Za-z]%c", &x, &y, side, &tail) != 3) {
        why = fmt::format("--swap {}: expected X,Y,SIDE such as 3,4,Right", text);
        return std::nullopt;
    }
    const std::string name = side;
    for (const Zelk::Side s : {Zelk::Side::Top, Zelk::Side::Bottom, Zelk::Side::Right, Zelk::Side::Left}) {
        const char* names[] = {"", "Top", "Bottom", "Right", "Left"};
        const std::string n = names[static_cast<int>(s)];
        std::string lower = n;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == n || name == lower)
            return SwapArg{{x, y}, s};
    }
    why = fmt::format("--swap {}: SIDE is Top, Bottom, Right or Left", text);
    return std::nullopt;
}

// One scripted tap on the cell at (x, y).
std::optional<Zelk::int2> ParseTap(const std::string& text, std::string& why) {
    int x = 0, y = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) != 2) {
        why = fmt::format("--tap {}: expected X,Y such as 3,4", text);
        return std::nullopt;
    }
    return Zelk::int2{x, y};
}

const char* SideName(Zelk::Side s) {
    switch (s) {
    case Zelk::Side::Top:
        return "Top";
    case Zelk::Side::Bottom:
        return "Bottom";
    case Zelk::Side::Right:
        return "Right";
    case Zelk::Side::Left:
        return "Left";
    default:
        return "?";
    }
}

// Loads the content once; a broken data folder stops every command with its problems.
const Engine::Content* Load(const std::filesystem::path& data) {
    try {
        return &Zelk::GameStart::LoadContent(data);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: the content in {} cannot be loaded:\n{}\n", data.generic_string(),
                   e.what());
        return nullptr;
    }
}

std::optional<LabLevel> Resolve(const std::string& spec) {
    try {
        return LabLevel::Resolve(spec);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return std::nullopt;
    }
}

// The levels named, or every shipped level when none is.
std::optional<std::vector<LabLevel>> ResolveAll(std::vector<std::string> specs) {
    if (specs.empty())
        for (const auto& [number, profile] : Zelk::Level::all())
            specs.push_back(std::to_string(number));
    std::vector<LabLevel> levels;
    for (const std::string& spec : specs) {
        std::optional<LabLevel> level = Resolve(spec);
        if (!level)
            return std::nullopt;
        levels.push_back(std::move(*level));
    }
    return levels;
}

// Indented JSON with every board row on one line, so a board reads as a board.
std::string StateJson(const nlohmann::ordered_json& state) {
    std::string out = "{\n";
    bool first = true;
    for (auto it = state.begin(); it != state.end(); ++it) {
        out += first ? "" : ",\n";
        first = false;
        out += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
        const auto& v = it.value();
        if (v.is_array() && !v.empty() && v.front().is_array()) {
            out += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i)
                out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
    }
    return out + "\n}";
}

// A power-up shows its colour followed by its letter in the level format's chips layer (the line bombs by
// the direction of their rays); a plain chip by its colour alone.
std::string PowerupMark(std::string_view kind) {
    static const std::pair<std::string_view, std::string_view> marks[] = {
        {"SimpleBomb", "B"}, {"CrossBomb", "X"},    {"LineBombH", "-"},      {"LineBombV", "|"},
        {"ColorBomb", "C"},  {"RainbowHeart", "H"}, {"UltraColorBomb", "U"}, {"Ladybird", "L"},
    };
    for (const auto& [name, mark] : marks)
        if (kind == name)
            return std::string(mark);
    return " ";
}

void PrintState(nlohmann::ordered_json state, bool json) {
    if (json) {
        fmt::print("{}\n", StateJson(state));
        return;
    }
    fmt::print("level {}  seed {}  after {} frames\n", state["level"].dump(), state["seed"].dump(),
               state["frames"].dump());
    fmt::print(
        "score {}  stars {}  moves left {}  time left {}  swaps {}  matches {}  playing {}  target {}\n",
        state["score"].dump(), state["stars"].dump(), state["movesCount"].dump(), state["timeLeft"].dump(),
        state["swapEvent"].dump(), state["matchCount"].dump(), state["isPlaying"].dump(),
        state["reachedTheTarget"].get<bool>() ? "reached" : "not reached");
    const auto& blockers = state["blockers"];
    for (std::size_t y = 0; y < state["board"].size(); ++y) {
        const auto& row = state["board"][y];
        std::string line;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::string c = row[x].get<std::string>();
            const auto colon = c.find(':');
            std::string shown = c.empty() ? "." : c == "#" ? " " : c.substr(0, 1);
            // A cell a blocker fills shows the blocker in lower case (w a weed, b a block), apart from the
            // colours' capitals.
            const std::string blocker =
                y < blockers.size() && x < blockers[y].size() ? blockers[y][x].get<std::string>() : "";
            if (c.empty() && !blocker.empty() && blocker != "#")
                shown =
                    std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(blocker[0]))));
            std::string mark = " ";
            if (colon != std::string::npos) {
                shown = c.substr(colon + 1, 1);
                mark = PowerupMark(std::string_view(c).substr(0, colon));
            }
            line += shown + mark;
        }
        fmt::print("  {}\n", line);
    }
    fmt::print("pages: {}\nsounds: {}\n", fmt::join(state["pages"].get<std::vector<std::string>>(), ", "),
               fmt::join(state["sounds"].get<std::vector<std::string>>(), ", "));
    if (state.contains("profile"))
        fmt::print("profile: {}\n", state["profile"].dump());
    if (state.contains("labels") && !state["labels"].empty()) {
        fmt::print("labels:\n");
        for (auto it = state["labels"].begin(); it != state["labels"].end(); ++it)
            fmt::print("  {}: {}\n", it.key(), it.value().get<std::string>());
    }
}

// --now and --store as the run, play and profile commands take them.
struct StartingPoint {
    std::string now;
    std::filesystem::path store;
    std::string language; // the device's language, by its English name

    std::optional<Engine::DateTime> Moment(bool& ok) const {
        ok = true;
        if (now.empty())
            return std::nullopt;
        std::optional<Engine::DateTime> moment = Engine::DateTime::Parse(now, Engine::DateTimeKind::Local);
        if (!moment) {
            fmt::print(stderr,
                       "zelk-lab: --now {}: expected a local date and time such as 2026-12-24T09:30:00\n",
                       now);
            ok = false;
        }
        return moment;
    }
};

// One step of `run`, in command-line order.
struct Step {
    enum class Kind { Swap, Tap, Press, Wait, Shot } kind;
    std::string text;
};

int RunScenario(const Engine::Content& content, const std::filesystem::path& data,
                const std::string& levelSpec, bool startMenu, std::uint64_t seed,
                const std::vector<Step>& steps, std::optional<int> frames, int width, int height, bool json,
                const StartingPoint& progress) {
    std::vector<std::optional<SwapArg>> swaps;
    std::vector<Zelk::int2> taps;
    for (const Step& step : steps) {
        std::string why;
        if (step.kind == Step::Kind::Swap) {
            swaps.push_back(ParseSwap(step.text, why));
            if (swaps.back())
                continue;
        } else if (step.kind == Step::Kind::Tap) {
            const std::optional<Zelk::int2> tap = ParseTap(step.text, why);
            if (tap) {
                taps.push_back(*tap);
                continue;
            }
        } else {
            continue;
        }
        fmt::print(stderr, "zelk-lab: {}\n", why);
        return 1;
    }
    LabLevel level;
    if (!startMenu) {
        const std::optional<LabLevel> resolved = Resolve(levelSpec);
        if (!resolved)
            return 1;
        level = *resolved;
    }
    // A swap aims at the board it will meet: the given level, or the one chosen on the menu by then.
    auto outside = [](const SwapArg& s, const Zelk::LevelProfile& profile) {
        if (s.cell.x >= 0 && s.cell.y >= 0 && s.cell.x < profile.width && s.cell.y < profile.height)
            return false;
        fmt::print(stderr,
                   "zelk-lab: --swap {},{},{}: the board is {} × {} (x 0 … {}, y 0 … {} from the bottom)\n",
                   s.cell.x, s.cell.y, SideName(s.side), profile.width, profile.height, profile.width - 1,
                   profile.height - 1);
        return true;
    };
    if (level.profile)
        for (const auto& s : swaps)
            if (outside(*s, *level.profile))
                return 1;

    bool ok = true;
    Zelk::Lab::LabSetup setup{progress.Moment(ok), nullptr};
    if (!ok)
        return 1;
    // The tester's own store: read at the start, written on every page the run shows, as the game does.
    if (!progress.store.empty())
        setup.store = std::make_unique<Engine::SqliteStore>(progress.store);
    setup.startMenu = startMenu;
    if (!progress.language.empty()) {
        const auto language = Engine::SystemLanguages::Parse(progress.language);
        if (!language) {
            fmt::print(
                stderr,
                "zelk-lab: --language {}: expected a language by its English name (English, German, ...)\n",
                progress.language);
            return 1;
        }
        setup.systemLanguage = *language;
    }
    LabWorld w(content, level, seed, LabWorld::kFrameTime, width, height, std::move(setup));
    if (!startMenu) {
        if (!w.RunUntilBuilt()) {
            fmt::print(stderr, "zelk-lab: the board of level {} was not built\n", level.name);
            return 1;
        }
        w.RunUntilIdle();
    } else {
        w.Step();
    }
    std::size_t swapAt = 0;
    std::size_t tapAt = 0;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Kind::Swap: {
            const SwapArg s = *swaps[swapAt++];
            if (startMenu && Zelk::LevelProfile::main && outside(s, *Zelk::LevelProfile::main))
                return 1;
            if (w.everBuilt() || !startMenu)
                w.RunUntilIdle();
            if (!w.Idle()) {
                fmt::print(stderr, "zelk-lab: --swap {},{},{} skipped: {}\n", s.cell.x, s.cell.y,
                           SideName(s.side),
                           w.everBuilt() ? "the level no longer takes swaps" : "no level is being played");
                continue;
            }
            // The hand takes the drag only once it is ready for it; before that a drag is an ordinary swap.
            if (Zelk::UIAssistant::main && Zelk::UIAssistant::main->GetCurrentPage() == "Booster")
                w.AwaitAim(s.cell);
            w.Drag(s.cell, s.side);
            break;
        }
        case Step::Kind::Tap: {
            const Zelk::int2 cell = taps[tapAt++];
            if (w.everBuilt())
                w.RunUntilIdle();
            w.AwaitAim(cell);
            if (!Zelk::Slot::GetSlot(cell)) {
                fmt::print(stderr, "zelk-lab: --tap {},{} skipped: no cell of a board being played there\n",
                           cell.x, cell.y);
                continue;
            }
            w.Tap(cell);
            break;
        }
        case Step::Kind::Press: {
            std::string error;
            if (!w.Press(step.text, error)) {
                fmt::print(stderr, "zelk-lab: --press {}: {}\n", step.text, error);
                return 1;
            }
            break;
        }
        case Step::Kind::Wait:
            w.Wait(std::stod(step.text));
            break;
        case Step::Kind::Shot: {
            const std::string error = Zelk::Lab::Preview::Shot(content, data, w.world, step.text);
            if (!error.empty()) {
                fmt::print(stderr, "zelk-lab: --shot {}: {}\n", step.text, error);
                return 1;
            }
            fmt::print(stderr, "picture after {} frames written to {}\n", w.frame(), step.text);
            break;
        }
        }
    }
    if (frames) {
        for (int i = 0; i < *frames; ++i)
            w.Step();
    } else {
        // A level chosen on the way is played up to the player's first move, as a given level is.
        if (!w.everBuilt() && Zelk::UIAssistant::main &&
            Zelk::UIAssistant::main->GetCurrentPage() == "Loading")
            w.RunUntilBuilt();
        if (w.everBuilt())
            w.RunUntilIdle();
    }
    PrintState(w.State(level, seed), json);
    return 0;
}

bool ParseSize(const std::string& size, int& width, int& height) {
    char x = 0;
    if (std::sscanf(size.c_str(), "%d%c%d", &width, &x, &height) != 3 || (x != 'x' && x != 'X') ||
        width < 64 || height < 64 || width > 8192 || height > 8192) {
        fmt::print(stderr, "zelk-lab: --size wants WIDTHxHEIGHT between 64 and 8192, such as 540x960\n");
        return false;
    }
    return true;
}

// The command line as a shell would take it back, for the report to say what made it.
std::string CommandLine(int argc, char** argv) {
    std::string out = "zelk-lab";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool plain =
            !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789-_=./,:+%@") == std::string_view::npos;
        out += " ";
        if (plain) {
            out += arg;
            continue;
        }
        out += "'";
        for (const char c : arg)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += "'";
    }
    return out;
}

class Progress {
public:
    Progress() : tty_(isatty(fileno(stderr)) != 0), started_(std::chrono::steady_clock::now()) {}

    void operator()(int done, int total) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double rate = elapsed > 0 ? done / elapsed : 0;
        const double left = rate > 0 ? (total - done) / rate : 0;
        const std::string line =
            fmt::format("{}/{} plays  {:.1f} plays/s  {:.0f} s left", done, total, rate, left);
        if (tty_) {
            fmt::print(stderr, "\r{:<60}", line);
            if (done == total)
                fmt::print(stderr, "\n");
        } else if (done == total || elapsed - lastPrinted_ >= 2) {
            // Into a log, a line every two seconds rather than a redraw.
            fmt::print(stderr, "{}\n", line);
            lastPrinted_ = elapsed;
        }
        std::fflush(stderr);
    }

private:
    bool tty_;
    std::chrono::steady_clock::time_point started_;
    double lastPrinted_ = -100;
};

// What play and merge print, and where.
struct PlayOutput {
    bool json = false;
    bool timing = true;             // the wall-clock figures
    std::filesystem::path shardOut; // play: the shard file (--out)
    std::filesystem::path report;   // the designers' page (--report)
    Zelk::Lab::ReportRun run;       // what the page says it measured
};

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        fmt::print(stderr, "zelk-lab: {} cannot be written\n", path.generic_string());
        return false;
    }
    return true;
}

// Exit 3 naming the first play that did not end.
int Unfinished(const std::vector<Zelk::Lab::LevelPlays>& results, const Zelk::Lab::PlaytestOptions& options) {
    for (const Zelk::Lab::LevelPlays& level : results)
        for (const Zelk::Lab::PlayResult& play : level.plays)
            if (!play.finished) {
                const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(play.play);
                fmt::print(
                    stderr,
                    "zelk-lab: level {}, seed {}: the play did not end within {} frames; `zelk-lab record "
                    "{} --seed {} --out FILE` keeps it for a closer look\n",
                    level.level.name, seed, Zelk::Lab::Bot::kMaxFrames, level.level.name, seed);
                return 3;
            }
    return 0;
}

int Report(const std::vector<Zelk::Lab::LevelPlays>& results, const Zelk::Lab::PlaytestOptions& options,
           const nlohmann::ordered_json& profile, const PlayOutput& output) {
    if (!output.report.empty()) {
        if (!WriteFile(output.report, Zelk::Lab::PlaytestReport::Html(results, options, output.run)))
            return 1;
        fmt::print(stderr, "the report is in {}\n", output.report.generic_string());
    }
    if (output.json) {
        nlohmann::ordered_json report =
            Zelk::Lab::Playtest::Json(results, options, output.timing, output.run);
        report["profile"] = profile;
        fmt::print("{}\n", report.dump(2));
    } else
        fmt::print("{}", Zelk::Lab::Playtest::Table(results, options, output.timing));
    return Unfinished(results, options);
}

int RunPlay(const Engine::Content& content, const std::filesystem::path& data, std::vector<std::string> specs,
            Zelk::Lab::PlaytestOptions options, PlayOutput output, const StartingPoint& start) {
    bool ok = true;
    const std::optional<Engine::DateTime> now = start.Moment(ok);
    if (!ok)
        return 1;
    // Plays run side by side, so each starts from a copy of the stored progress and none writes it back.
    Engine::MemoryStore stored;
    if (!start.store.empty()) {
        if (!std::filesystem::exists(start.store)) {
            fmt::print(stderr, "zelk-lab: --store {}: there is no store there\n",
                       start.store.generic_string());
            return 1;
        }
        Engine::SqliteStore file(start.store);
        Zelk::Lab::StoredProgress::Read(file).WriteInto(stored);
    }
    const Zelk::Lab::StoredProgress progress = Zelk::Lab::StoredProgress::Read(stored);
    options.setup = [progress, now] {
        Zelk::Lab::LabSetup setup{now, std::make_unique<Engine::MemoryStore>()};
        progress.WriteInto(*setup.store);
        return setup;
    };
    const std::optional<std::vector<LabLevel>> levels = ResolveAll(std::move(specs));
    if (!levels)
        return 1;
    Progress progressLine;
    const auto results = Zelk::Lab::Playtest::Run(content, *levels, options, std::ref(progressLine));
    // The profile every play started from.
    Engine::TimeState time;
    Engine::Clock clock(time);
    if (now)
        clock.SetMoment(*now);
    const nlohmann::ordered_json profile = Zelk::Lab::ProfileReport::Json(
        Zelk::UserProfileUtils::Read(stored, clock, Zelk::GameData::Get().parameters.dailyreward_hour)
            .profile,
        clock);
    output.run.contentHash = Zelk::Lab::Replay::ContentHash(data);
    output.run.data = data.generic_string();
    if (!output.shardOut.empty() || options.shards > 1) {
        const Zelk::Lab::PlaytestShard shard{output.run.contentHash, options, profile, results,
                                             output.run.build};
        const std::string text = shard.ToJson().dump(1) + "\n";
        if (output.shardOut.empty())
            fmt::print("{}", text);
        else if (!WriteFile(output.shardOut, text))
            return 1;
        return Unfinished(results, options);
    }
    return Report(results, options, profile, output);
}

int RunMerge(const std::vector<std::filesystem::path>& files, PlayOutput output, bool each, bool anyBuild) {
    std::vector<Zelk::Lab::PlaytestShard> shards;
    std::vector<std::string> names;
    for (const std::filesystem::path& file : files) {
        names.push_back(file.generic_string());
        const std::optional<std::string> text = Engine::ReadTextFile(file);
        if (!text) {
            fmt::print(stderr, "zelk-lab: {}: cannot be read\n", file.generic_string());
            return 1;
        }
        shards.push_back(Zelk::Lab::PlaytestShard::FromJson(*text, file.generic_string()));
    }
    Zelk::Lab::PlaytestShard merged = Zelk::Lab::PlaytestShard::Merge(shards, names, anyBuild);
    merged.options.each = each;
    output.run.contentHash = merged.contentHash;
    output.run.build = merged.build; // the build that played, not the one merging
    output.run.data = "the shards' (" + fmt::format("{}", fmt::join(names, ", ")) + ")";
    return Report(merged.levels, merged.options, merged.profile, output);
}

int RunRecord(const Engine::Content& content, const std::filesystem::path& data, const std::string& spec,
              std::uint64_t seed, double temperature, const std::filesystem::path& out) {
    const std::optional<LabLevel> level = Resolve(spec);
    if (!level)
        return 1;
    const Zelk::Lab::Replay replay = Zelk::Lab::Replay::Record(content, data, *level, seed, temperature);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << replay.ToJson().dump(1) << "\n";
    file.close();
    if (!file) {
        fmt::print(stderr, "zelk-lab: {} cannot be written\n", out.generic_string());
        return 1;
    }
    fmt::print(stderr, "level {}, seed {}: {} frames, {} inputs, score {} — written to {}\n", level->name,
               seed, replay.frames, replay.inputs.size(), replay.finalState["score"].dump(),
               out.generic_string());
    return 0;
}

std::string Kilobytes(std::int64_t bytes) {
    return fmt::format("{:.1f}", static_cast<double>(bytes) / 1024);
}

int RunSoak(const Engine::Content& content, const std::filesystem::path& data, std::vector<std::string> specs,
            const Zelk::Lab::SoakOptions& options, const std::filesystem::path& replayOut) {
    const std::optional<std::vector<LabLevel>> levels = ResolveAll(std::move(specs));
    if (!levels)
        return 1;
    Progress progressLine;
    const Zelk::Lab::SoakReport report =
        Zelk::Lab::Soak::Run(content, *levels, options, std::ref(progressLine));
    if (const auto& b = report.breach) {
        fmt::print(stderr, "zelk-lab: soak: level {}, seed {}, frame {}: the board breaks its rules:\n  {}\n",
                   b->level, b->seed, b->frame, fmt::join(b->breaches, "\n  "));
        // The play again, recorded whole with the checks off, so its replay shows the breach.
        if (RunRecord(content, data, (*levels)[b->levelIndex].name, b->seed, options.temperature,
                      replayOut) == 0)
            fmt::print(stderr, "`zelk-lab replay {}` plays it again\n", replayOut.generic_string());
        return 4;
    }
    const auto perLevel = levels->empty() ? 0 : report.plays / static_cast<int>(levels->size());
    fmt::print("{} plays over {} levels ({} each, seeds {} to {}, temperature {}): {} won, {} frames, every "
               "check held\n\n",
               report.plays, levels->size(), perLevel, options.seed,
               options.seed + static_cast<std::uint64_t>(std::max(0, perLevel - 1)), options.temperature,
               report.wins, report.frames);
    fmt::print("heap of one world (KB), playing each level alone before the soak and after it:\n");
    fmt::print("{:<10} {:>10} {:>10} {:>10}   {:>10} {:>10} {:>10}\n", "level", "at start", "at end", "left",
               "at start", "at end", "left");
    for (std::size_t i = 0; i < report.first.size() && i < report.last.size(); ++i) {
        const auto& f = report.first[i];
        const auto& l = report.last[i];
        fmt::print("{:<10} {:>10} {:>10} {:>10}   {:>10} {:>10} {:>10}\n", f.level, Kilobytes(f.atStart),
                   Kilobytes(f.atEnd), Kilobytes(f.leftOver), Kilobytes(l.atStart), Kilobytes(l.atEnd),
                   Kilobytes(l.leftOver));
    }
    fmt::print("\nheap in use: {} KB before the first world, {} KB after the last\n",
               Kilobytes(report.heapBefore), Kilobytes(report.heapAfter));
    return 0;
}

int RunReplayFile(const Engine::Content& content, const std::filesystem::path& data,
                  const std::filesystem::path& file, bool json) {
    Zelk::Lab::Replay replay;
    try {
        replay = Zelk::Lab::Replay::Load(file);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return 2;
    }
    const std::string hash = Zelk::Lab::Replay::ContentHash(data);
    if (replay.contentHash != hash) {
        fmt::print(stderr,
                   "zelk-lab: {} was recorded with other content (content hash {}; {} has {}), so it cannot "
                   "reproduce the session. Replay it with the data folder it was recorded with (--data).\n",
                   file.generic_string(), replay.contentHash, data.generic_string(), hash);
        return 2;
    }
    const Zelk::Lab::ReplayOutcome outcome = Zelk::Lab::RunReplay(content, replay);
    if (!outcome.ok) {
        fmt::print(
            stderr, "zelk-lab: {}: the replay goes another way by frame {} (frame {} still matched):\n",
            file.generic_string(), outcome.frame, outcome.frame - Zelk::Lab::Replay::kCheckpointFrames);
        for (const std::string& d : outcome.diffs)
            fmt::print(stderr, "  {}\n", d);
        return 1;
    }
    // Compared without key order: the file's copy went through a reader that sorts keys.
    if (!replay.finalState.is_null() &&
        nlohmann::json::parse(replay.finalState.dump()) != nlohmann::json::parse(outcome.finalState.dump()))
        fmt::print(stderr,
                   "zelk-lab: warning: every checkpoint matched, but the final state differs from the "
                   "recorded one\n");
    PrintState(outcome.finalState, json);
    return 0;
}

// Prints a stored profile, or sets fields of it first.
int RunProfile(const std::filesystem::path& file, const std::vector<std::string>& sets,
               const StartingPoint& start) {
    bool ok = true;
    const std::optional<Engine::DateTime> now = start.Moment(ok);
    if (!ok)
        return 1;
    if (!std::filesystem::exists(file)) {
        fmt::print(stderr, "zelk-lab: {}: there is no store there\n", file.generic_string());
        return 1;
    }
    // Local times are the player's: this machine's time zone, unless --now sets the clock.
    Engine::TimeState time;
    Engine::Clock clock(time);
    if (now)
        clock.SetMoment(*now);
    else
        clock.UseSystemClock();
    Engine::SqliteStore store(file);
    // A store that can only be read still shows; it cannot be edited.
    if (!store.persistent() && !(store.readOnly() && sets.empty())) {
        fmt::print(stderr, "zelk-lab: {}: the store cannot be {} (see the message above)\n",
                   file.generic_string(), store.readOnly() ? "written" : "opened");
        return 1;
    }
    for (const std::string& set : sets) {
        const std::string error = Zelk::Lab::ProfileReport::Set(store, clock, set);
        if (!error.empty()) {
            fmt::print(stderr, "zelk-lab: {}; nothing was changed\n", error);
            return 1;
        }
    }
    if (!sets.empty() && !store.Save()) {
        fmt::print(stderr, "zelk-lab: {}: the change cannot be saved\n", file.generic_string());
        return 1;
    }
    const Zelk::UserProfileUtils::Reading r =
        Zelk::UserProfileUtils::Read(store, clock, Zelk::GameData::Get().parameters.dailyreward_hour);
    nlohmann::ordered_json j = Zelk::Lab::ProfileReport::Json(r.profile, clock);
    j["first_pass"] = store.GetInt("FirstPass") == 1;
    if (!r.problems.empty())
        j["problems"] = r.problems;
    fmt::print("{}\n", j.dump(2));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "zelk-lab: check Zelk's content, run scripted swaps, let a bot play levels, record and replay "
        "sessions, render previews. Everything runs headless at a fixed frame time of 1/60 s: the "
        "same inputs give the same output."};
    app.require_subcommand(1);
    std::filesystem::path data = Engine::FindDataFolder();
    app.add_option("--data", data, "The game's data folder (before or after the command)")
        ->capture_default_str();
    // Options a command does not know go up to zelk-lab itself, so `run 1 --data DIR` reads as well as
    // `--data DIR run 1`. Set before the commands are added: they take it on.
    app.fallthrough();

    CLI::App* check = app.add_subcommand(
        "check",
        "Load every content file the game loads; one line per problem (FILE: ENTRY: FIELD: message)");
    check->add_option("--data", data, "Data folder to check")->capture_default_str();
    std::vector<std::filesystem::path> checkFiles;
    check->add_option("LEVEL_FILE", checkFiles,
                      "Check only these level files (read as the game reads a level)");

    const std::string levelHelp =
        "A level: its number in data/levels/index.json, or the path of a level file";
    std::string level;
    std::uint64_t seed = 1;
    bool json = false;

    CLI::App* run = app.add_subcommand(
        "run", "Build a level (or start on the menu), then take the steps --swap, --tap, --press, --wait and "
               "--shot in "
               "the order given, through touch input as a player would, and print the state");
    run->add_option("LEVEL", level, levelHelp + " (not with --start menu)");
    run->add_option("--seed", seed, "Seed of the world's random numbers")->capture_default_str();
    std::string startOn = "level";
    run->add_option("--start", startOn,
                    "level: the LEVEL is chosen and built at once; menu: start as the game does, on its "
                    "default page")
        ->check(CLI::IsMember({"level", "menu"}))
        ->capture_default_str();
    std::vector<std::string> swaps;
    auto* swapOpt =
        run->add_option("--swap", swaps,
                        "X,Y,SIDE: once the board is idle, swipe the chip at column X, row Y (0-based, "
                        "row 0 at the bottom) towards SIDE (Top, Bottom, Right, Left)")
            ->allow_extra_args(false);
    std::vector<std::string> taps;
    auto* tapOpt =
        run->add_option("--tap", taps,
                        "X,Y: once the board is idle, tap the cell at column X, row Y (0-based, row 0 "
                        "at the bottom), as an aimed booster takes its cell")
            ->allow_extra_args(false);
    std::vector<std::string> presses;
    auto* pressOpt =
        run->add_option("--press", presses,
                        "NAME: once the interface is at rest, tap the button whose object path ends "
                        "with NAME (Play, YouWin/Next); an unknown NAME lists the buttons there are")
            ->allow_extra_args(false);
    std::vector<double> waits;
    auto* waitOpt = run->add_option("--wait", waits, "SECONDS: let the game run on")
                        ->allow_extra_args(false)
                        ->check(CLI::Range(0.0, 3600.0));
    std::vector<std::string> shots;
    auto* shotOpt = run->add_option("--shot", shots, "FILE.png: a picture of the screen at this point")
                        ->allow_extra_args(false);
    std::string runSize = "1080x1920";
    run->add_option("--size", runSize, "Screen size in pixels, WIDTHxHEIGHT (pictures are this size)")
        ->capture_default_str();
    std::optional<int> frames;
    bool untilStill = false;
    auto* framesOpt = run->add_option("--frames", frames, "After the last swap, step exactly N frames")
                          ->check(CLI::Range(0, 10'000'000));
    run->add_flag("--until-still", untilStill,
                  "After the last swap, step until the board is idle (the default)")
        ->excludes(framesOpt);
    run->add_flag("--json", json, "Print the state as JSON (stable key order)");
    StartingPoint start;
    const std::string nowHelp =
        "The wall clock's local time at the start, such as 2026-12-24T09:30:00 (default 2026-01-05T12:00:00)";
    app.add_option("--now", start.now, nowHelp);
    run->add_option("--now", start.now, nowHelp);
    run->add_option("--language", start.language,
                    "The device's language by its English name (German, ...), which a first start takes "
                    "(default English)");
    run->add_option("--store", start.store,
                    "An SQLite store the run reads and writes, to carry the player's progress between runs "
                    "(default: a fresh store in memory, so a first start)");

    CLI::App* play = app.add_subcommand(
        "play",
        "Let the bot play levels many times, on all cores, and report win rate, score, stars, what is "
        "left and time per play");
    std::vector<std::string> levels;
    play->add_option("LEVEL", levels, levelHelp + "; several may be given (default: every shipped level)");
    Zelk::Lab::PlaytestOptions options;
    play->add_option("--plays", options.plays, "Plays per level; play i uses seed S + i")
        ->capture_default_str()
        ->check(CLI::Range(1, 1'000'000));
    play->add_option("--jobs", options.jobs, "Threads (default: all cores); results do not depend on it")
        ->check(CLI::Range(1, 1024));
    play->add_option("--seed", options.seed, "Seed of the first play")->capture_default_str();
    play->add_option("--temperature", options.temperature,
                     "0: always the best-rated move; above 0: a softmax over the ratings, softer as it grows")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e6));
    play->add_flag("--each", options.each, "With --json: every play's result too (seed, score, frames, ...)");
    bool checkFrames = false;
    play->add_flag("--check-frames", checkFrames,
                   "Check the board after every frame as soak does, not only at every still board");
    PlayOutput playOutput;
    play->add_flag("--json", playOutput.json, "Print the report as JSON");
    play->add_flag("!--no-timing", playOutput.timing,
                   "Leave the wall-clock figures (ms per play) out, so equal plays print equal text");
    std::string shardSpec;
    play->add_option(
        "--shard", shardSpec,
        "K/N: play only shard K of N (plays i with i % N = K - 1) and write its results as a shard "
        "file for merge, instead of the report");
    play->add_option("--out", playOutput.shardOut, "The shard file to write (default: standard output)");
    const std::string reportHelp = "FILE.html: also write the designers' report, one page that needs nothing "
                                   "else: win rate against the designed curve, stars, what was left, a table";
    auto* reportOpt = play->add_option("--report", playOutput.report, reportHelp);
    play->add_option("--now", start.now, nowHelp);
    play->add_option("--store", start.store,
                     "An SQLite store every play starts from (read only: the plays run side by side)");

    CLI::App* merge = app.add_subcommand(
        "merge", "Join the shard files of one play run (play --shard K/N) and print what one run over all "
                 "plays prints");
    std::vector<std::filesystem::path> shardFiles;
    merge->add_option("FILE", shardFiles, "The shard files, one per shard, in any order")->required();
    merge->add_flag("--json", playOutput.json, "Print the report as JSON");
    merge->add_option("--report", playOutput.report, reportHelp);
    bool anyBuild = false;
    merge->add_flag("--any-build", anyBuild,
                    "Join shards played by different builds, which may play the same seeds differently");
    bool mergeEach = false;
    merge->add_flag("--each", mergeEach, "With --json: every play's result too, as play --each");
    merge->add_flag("!--no-timing", playOutput.timing,
                    "Leave the wall-clock figures out, as play --no-timing does");

    CLI::App* soak = app.add_subcommand(
        "soak", "Let the bot play every shipped level many times with the board's checks at every frame, and "
                "stop at the first breach with its level, seed and frame and a replay of it (exit 4)");
    std::vector<std::string> soakLevels;
    soak->add_option("LEVEL", soakLevels,
                     levelHelp + "; several may be given (default: every shipped level)");
    Zelk::Lab::SoakOptions soakOptions;
    soak->add_option("--plays", soakOptions.plays,
                     "Plays in all, spread evenly over the levels; play i of a level uses seed S + i")
        ->capture_default_str()
        ->check(CLI::Range(1, 100'000'000));
    soak->add_option("--jobs", soakOptions.jobs, "Threads (default: all cores)")->check(CLI::Range(1, 1024));
    soak->add_option("--seed", soakOptions.seed, "Seed of the first play")->capture_default_str();
    soak->add_option("--temperature", soakOptions.temperature,
                     "The bot's temperature, as for play; above 0 the plays of a level go different ways")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e6));
    std::filesystem::path soakReplay = "soak-breach.replay";
    soak->add_option("--replay", soakReplay, "Where the replay of a breach is written")
        ->capture_default_str();

    CLI::App* profileCmd = app.add_subcommand(
        "profile", "Print the player's profile stored in an SQLite store as JSON, or edit fields of it");
    std::filesystem::path profileFile;
    profileCmd->add_option("FILE", profileFile, "The store (the game's --store, or run --store)")->required();
    std::vector<std::string> profileSets;
    profileCmd
        ->add_option("--set", profileSets,
                     "KEY=VALUE: set one stored field, checked as the game reads it (current_level=5, "
                     "inventory=life:3;seed:50, next_life_time=2026-12-24T09:30:00, FirstPass=1, ...); "
                     "repeat for more")
        ->allow_extra_args(false);
    profileCmd->add_option("--now", start.now,
                           nowHelp + "; local times are shown in this machine's zone otherwise");

    CLI::App* record = app.add_subcommand(
        "record", "Let the bot play a level once and write every frame's input as a replay");
    record->add_option("LEVEL", level, levelHelp)->required();
    record->add_option("--seed", seed, "Seed of the world's random numbers")->required();
    std::filesystem::path out;
    record->add_option("--out", out, "The replay file to write (JSON)")->required();
    record->add_option("--temperature", options.temperature, "The bot's temperature, as for play")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e6));

    CLI::App* replay = app.add_subcommand(
        "replay",
        "Replay a recorded session from its inputs alone; stops at the first checkpoint that differs "
        "(exit 1), else prints the final state as run does");
    std::filesystem::path replayFile;
    replay->add_option("FILE", replayFile, "A replay written by record")->required();
    replay->add_flag("--json", json, "Print the final state as JSON");

    int renderFrames = -1;
    std::string size = "540x960";
    CLI::App* render = app.add_subcommand(
        "render",
        Zelk::Lab::Preview::Available()
            ? "Draw a level as it starts into a PNG (software renderer, no display)"
            : "Draw a level into a PNG: not available in this build (zelk-lab was built without SDL2)");
    render->add_option("LEVEL", level, levelHelp)->required();
    render->add_option("--out", out, "The PNG to write")->required();
    render
        ->add_option("--frames", renderFrames,
                     "Frames to step after the board is built (default: until it is still)")
        ->check(CLI::Range(0, 100000));
    render->add_option("--seed", seed, "Seed of the world's random numbers")->capture_default_str();
    render->add_option("--size", size, "Picture size in pixels, WIDTHxHEIGHT")->capture_default_str();

    CLI::App* icon = app.add_subcommand("icon", "Paint the game's icon for the desktop's menu into a PNG");
    icon->add_option("--out", out, "The PNG to write")->required();
    int iconSize = 256;
    icon->add_option("--size", iconSize, "Width and height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(16, 1024));

    CLI11_PARSE(app, argc, argv);
    Engine::SetupLogging(spdlog::level::warn);
    playOutput.run.build = Engine::BuildInfo::Identity();
    playOutput.run.command = CommandLine(argc, argv);
    {
        Engine::TimeState time;
        Engine::Clock clock(time);
        clock.UseSystemClock();
        playOutput.run.date = clock.UtcNow().ToString() + " UTC";
    }
    Zelk::GameStart::RegisterAll();
    if (data.empty()) {
        fmt::print(stderr, "zelk-lab: the game's data is not beside the program (neither ../share/zelk nor a "
                           "source tree's data/); name the folder with --data DIR\n");
        return 1;
    }

    if (*icon) {
        if (const std::string error = Zelk::Lab::Preview::Icon(data, iconSize, out); !error.empty()) {
            fmt::print(stderr, "zelk-lab: {}\n", error);
            return 1;
        }
        return 0;
    }
    if (*check)
        return checkFiles.empty() ? RunCheck(data) : RunCheckFiles(checkFiles);
    if (*merge) {
        try {
            return RunMerge(shardFiles, playOutput, mergeEach, anyBuild);
        } catch (const std::exception& e) {
            fmt::print(stderr, "zelk-lab: {}\n", e.what());
            return 1;
        }
    }
    const Engine::Content* content = Load(data);
    if (!content)
        return 1;
    try {
        if (*run) {
            if ((startOn == "menu") == !level.empty()) {
                fmt::print(stderr, "zelk-lab: run needs a LEVEL, or --start menu without one\n");
                return 1;
            }
            int width = 0, height = 0;
            if (!ParseSize(runSize, width, height))
                return 1;
            // Every step in the order the command line gives them, whatever option each is.
            std::vector<Step> steps;
            std::map<const CLI::Option*, std::size_t> taken;
            for (const CLI::Option* o : run->parse_order()) {
                const std::size_t i = taken[o]++;
                if (o == swapOpt)
                    steps.push_back({Step::Kind::Swap, swaps.at(i)});
                else if (o == tapOpt)
                    steps.push_back({Step::Kind::Tap, taps.at(i)});
                else if (o == pressOpt)
                    steps.push_back({Step::Kind::Press, presses.at(i)});
                else if (o == waitOpt)
                    steps.push_back({Step::Kind::Wait, fmt::format("{}", waits.at(i))});
                else if (o == shotOpt)
                    steps.push_back({Step::Kind::Shot, shots.at(i)});
            }
            return RunScenario(*content, data, level, startOn == "menu", seed, steps, frames, width, height,
                               json, start);
        }
        if (*play) {
            if (checkFrames)
                options.checks = Zelk::Lab::BoardChecks::EveryFrame;
            if (!shardSpec.empty()) {
                if (reportOpt->count() > 0) {
                    fmt::print(stderr,
                               "zelk-lab: --report is for a whole run: merge the shards with --report\n");
                    return 1;
                }
                std::string why;
                const auto spec = Zelk::Lab::PlaytestShard::ParseSpec(shardSpec, why);
                if (!spec) {
                    fmt::print(stderr, "zelk-lab: {}\n", why);
                    return 1;
                }
                options.shard = spec->first;
                options.shards = spec->second;
            }
            return RunPlay(*content, data, levels, options, playOutput, start);
        }
        if (*soak)
            return RunSoak(*content, data, soakLevels, soakOptions, soakReplay);
        if (*profileCmd)
            return RunProfile(profileFile, profileSets, start);
        if (!start.now.empty()) {
            fmt::print(stderr,
                       "zelk-lab: --now is for run, play and profile; record, replay and render always "
                       "start at 2026-01-05T12:00:00, so a replay repeats\n");
            return 1;
        }
        if (*record)
            return RunRecord(*content, data, level, seed, options.temperature, out);
        if (*replay)
            return RunReplayFile(*content, data, replayFile, json);
        if (*render) {
            if (!Zelk::Lab::Preview::Available()) {
                fmt::print(stderr,
                           "zelk-lab: render is not available in this build: zelk-lab was built without "
                           "SDL2 (install the SDL2 development packages, as scripts/deps does, and build "
                           "again)\n");
                return 2;
            }
            int width = 0, height = 0;
            if (!ParseSize(size, width, height))
                return 1;
            const std::optional<LabLevel> l = Resolve(level);
            if (!l)
                return 1;
            const std::string error =
                Zelk::Lab::Preview::Render(*content, data, *l, seed, renderFrames, width, height, out);
            if (!error.empty()) {
                fmt::print(stderr, "zelk-lab: {}\n", error);
                return 1;
            }
            fmt::print(stderr, "level {} written to {}\n", l->name, out.generic_string());
        }
    } catch (const Zelk::Lab::BoardBreach& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        if (*play)
            fmt::print(stderr,
                       "`zelk-lab record {} --seed {}{} --out FILE` keeps the play for a closer look\n",
                       e.level, e.seed,
                       options.temperature > 0 ? fmt::format(" --temperature {}", options.temperature) : "");
        return 4;
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return 1;
    }
    return 0;
}
