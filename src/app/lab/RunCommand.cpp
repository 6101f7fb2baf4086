/*
 * Turns a command line of swaps, taps, presses, waits and pictures into one scripted play, then
 * prints the state it ends in. The command object declares the options and rebuilds their order as
 * a list of steps; the scenario function parses the swap and tap texts before a world exists, so a
 * malformed one costs no play. It then builds the world, on a given level or on the menu, and
 * walks the steps, letting a built board settle before it is swiped or tapped. Parsed swaps and
 * taps lie in lists apart from the steps and are drawn in turn, so lists and steps must keep the
 * same order.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/StateText.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "core/Side.h"
#include "engine/SqliteStore.h"
#include "engine/SystemLanguage.h"
#include "lab/LabWorld.h"
#include "lab/Preview.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <cctype>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <utility>

namespace Zelk::LabCommands {

namespace {

using Lab::LabLevel;
using Lab::LabWorld;

// One scripted swap: the chip at (x, y) (x to the right, y up, 0-based) pushed towards a side.
struct SwapArg {
    int2 cell;
    // Null until parsed; ParseSwap hands out only the four real sides.
    Side side = Side::Null;
};

std::optional<SwapArg> ParseSwap(const std::string& text, std::string& why) {
    int x = 0, y = 0;
    char side[16] = {};
    char tail = 0;
    // The count of conversions checks the whole text: "3,4,Right" fills three, while "3,4,Right!"
    // also fills tail, counts 4 and is refused. The width 15 leaves room for the closing zero in
    // side, and a longer word spills its sixteenth letter into tail, so it is refused too.
    if (std::sscanf(text.c_str(), "%d,%d,%15[A-Za-z]%c", &x, &y, side, &tail) != 3) {
        why = fmt::format("--swap {}: expected X,Y,SIDE such as 3,4,Right", text);
        return std::nullopt;
    }
    const std::string name = side;
    for (const Side s : {Side::Top, Side::Bottom, Side::Right, Side::Left}) {
        // Indexed by the number of the enum value, so it relies on Top, Bottom, Right and Left
        // being 1 to 4. A change of that order must be made here too, or names would match the
        // wrong sides.
        const char* names[] = {"", "Top", "Bottom", "Right", "Left"};
        const std::string n = names[static_cast<int>(s)];
        std::string lower = n;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Two spellings match, capitalised and all lower case: Right and right are taken, RIGHT is
        // not.
        if (name == n || name == lower)
            return SwapArg{{x, y}, s};
    }
    why = fmt::format("--swap {}: SIDE is Top, Bottom, Right or Left", text);
    return std::nullopt;
}

// One scripted tap on the cell at (x, y).
std::optional<int2> ParseTap(const std::string& text, std::string& why) {
    int x = 0, y = 0;
    char tail = 0;
    // As in ParseSwap, tail catches what is left over: "3,4" counts 2, while "3,4,Right" puts the
    // second comma into tail, counts 3 and is refused.
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) != 2) {
        why = fmt::format("--tap {}: expected X,Y such as 3,4", text);
        return std::nullopt;
    }
    // Only the form is checked here, so "-1,4" passes; whether there is such a cell is asked when
    // the tap's turn comes.
    return int2{x, y};
}

const char* SideName(Side s) {
    switch (s) {
    case Side::Top:
        return "Top";
    case Side::Bottom:
        return "Bottom";
    case Side::Right:
        return "Right";
    case Side::Left:
        return "Left";
    default:
        return "?";
    }
}

// One step of `run`, in command-line order.
struct Step {
    enum class Kind { Swap, Tap, Press, Wait, Shot } kind;
    // Its meaning depends on kind: the button name of a press, the file of a picture, the seconds
    // of a wait as text. For swaps and taps it is the raw argument, parsed ahead of the run and
    // kept for messages.
    std::string text;
};

// Returns 0 once the state is printed and 1 on a failure, in which case no state is printed. A
// swap or tap that finds nothing to act on is reported and skipped without changing the result.
int RunScenario(const Engine::Content& content, const std::filesystem::path& data,
                const std::string& levelSpec, bool startMenu, std::uint64_t seed,
                const std::vector<Step>& steps, std::optional<int> frames, int width, int height, bool json,
                const StartingPoint& progress) {
    // A failed parse returns from the loop below, so past it every entry holds a value; the later
    // dereferences of these optionals rely on that.
    std::vector<std::optional<SwapArg>> swaps;
    std::vector<int2> taps;
    for (const Step& step : steps) {
        std::string why;
        if (step.kind == Step::Kind::Swap) {
            swaps.push_back(ParseSwap(step.text, why));
            if (swaps.back())
                continue;
        } else if (step.kind == Step::Kind::Tap) {
            const std::optional<int2> tap = ParseTap(step.text, why);
            if (tap) {
                taps.push_back(*tap);
                continue;
            }
        } else {
            continue;
        }
        // Reached only by a swap or tap that did not parse, since the other paths have gone on to
        // the next step.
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
    auto outside = [](const SwapArg& s, const LevelProfile& profile) {
        // On a board 7 wide x may be 0 to 6. Only the swiped cell is checked, not its neighbour,
        // so a swipe from the edge outwards passes.
        if (s.cell.x >= 0 && s.cell.y >= 0 && s.cell.x < profile.width && s.cell.y < profile.height)
            return false;
        fmt::print(stderr,
                   "zelk-lab: --swap {},{},{}: the board is {} × {} (x 0 … {}, y 0 … {} from the bottom)\n",
                   s.cell.x, s.cell.y, SideName(s.side), profile.width, profile.height, profile.width - 1,
                   profile.height - 1);
        return true;
    };
    // With the level known, all swaps are checked before the world is made, so a bad one late in
    // the script does not cost the play before it.
    if (level.profile)
        for (const auto& s : swaps)
            if (outside(*s, *level.profile))
                return 1;

    bool ok = true;
    Lab::LabSetup setup{progress.Moment(ok), nullptr};
    if (!ok)
        return 1;
    // The tester's own store: read at the start, written on every page the run shows, as the game does.
    if (!progress.store.empty() &&
        !StoreFileUsable("--store " + progress.store.generic_string(), progress.store, false))
        return 1;
    if (!progress.store.empty())
        setup.store = std::make_unique<Engine::SqliteStore>(progress.store);
    setup.startMenu = startMenu;
    // An unknown name ends the run rather than falling back to the default, which would hide a
    // typing mistake.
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
    // setup is moved into the world, so whatever it carries must be set above this line and it
    // must not be read below.
    LabWorld w(content, level, seed, LabWorld::kFrameTime, width, height, std::move(setup));
    // A given level has to be built and at rest before the first step. On the menu there is no
    // board to wait for yet, so only the start is awaited.
    if (!startMenu) {
        if (!w.RunUntilBuilt()) {
            fmt::print(stderr, "zelk-lab: the board of level {} was not built\n", level.name);
            return 1;
        }
        w.RunUntilIdle();
    } else {
        w.RunUntilStarted();
    }
    // Positions in swaps and taps. They advance even when the step is then skipped, so a skipped
    // step does not shift the later ones: swap, tap, swap draw swaps[0], taps[0], swaps[1].
    std::size_t swapAt = 0;
    std::size_t tapAt = 0;
    // A swap that makes no match goes back, and the level counts no move: said once the board has settled
    // after it, so a scripted swap that did not take is not read as one that did.
    std::optional<std::pair<std::string, std::int32_t>> swapMade; // the swap, and the swaps counted before
    // Compares the swap counter with its value before the drag: 5 before and still 5 means the
    // swap was not counted, 6 means it was. The reset lets each swap be judged once. Presses,
    // waits and pictures leave a pending swap for the next swap or tap, or for the end of the run.
    const auto sayIfSwappedBack = [&] {
        if (swapMade && SessionAssistant::main && SessionAssistant::main->swapEvent == swapMade->second)
            fmt::print(stderr, "zelk-lab: --swap {}: no match, so the chips went back (no move counted)\n",
                       swapMade->first);
        swapMade.reset();
    };
    Step::Kind last = Step::Kind::Press; // a first picture waits for the interface too
    for (const Step& step : steps) {
        // Renewed before the switch, so that a step left early by continue still counts as the
        // previous one for a picture after it.
        const Step::Kind previous = std::exchange(last, step.kind);
        switch (step.kind) {
        case Step::Kind::Swap: {
            const SwapArg s = *swaps[swapAt++];
            // From the menu the bounds come from the level chosen by now. With none chosen this
            // test is passed over, and the idle test below skips the swap.
            if (startMenu && LevelProfile::main && outside(s, *LevelProfile::main))
                return 1;
            if (w.everBuilt() || !startMenu)
                w.RunUntilIdle();
            sayIfSwappedBack();
            // Asked again because the wait above can end, or be left out, without a board that
            // takes swaps. The continue goes to the next step of the script.
            if (!w.Idle()) {
                fmt::print(stderr, "zelk-lab: --swap {},{},{} skipped: {}\n", s.cell.x, s.cell.y,
                           SideName(s.side),
                           w.everBuilt() ? "the level no longer takes swaps" : "no level is being played");
                continue;
            }
            // The hand takes the drag only once it is ready for it; before that a drag is an ordinary swap.
            if (UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Booster")
                w.AwaitAim(s.cell);
            else if (SessionAssistant::main)
                swapMade.emplace(step.text, SessionAssistant::main->swapEvent);
            // The counter was noted before the drag, since afterwards it could already include
            // this swap. A drag on the Booster page notes nothing, so it is not judged as a swap.
            w.Drag(s.cell, s.side);
            break;
        }
        case Step::Kind::Tap: {
            const int2 cell = taps[tapAt++];
            if (w.everBuilt())
                w.RunUntilIdle();
            sayIfSwappedBack();
            w.AwaitAim(cell);
            // Takes the place of the range check that swaps get, but more mildly: a tap without a
            // slot is skipped, while a swap outside the board ends the run.
            if (!Slot::GetSlot(cell)) {
                fmt::print(stderr, "zelk-lab: --tap {},{} skipped: no cell of a board being played there\n",
                           cell.x, cell.y);
                continue;
            }
            w.Tap(cell);
            break;
        }
        case Step::Kind::Press: {
            std::string error;
            // A failed press ends the run, because the steps after it may count on the page it was
            // meant to open.
            if (!w.Press(step.text, error)) {
                fmt::print(stderr, "zelk-lab: --press {}: {}\n", step.text, error);
                return 1;
            }
            break;
        }
        case Step::Kind::Wait:
            // The text was formatted from a number that the option's check held between 0 and
            // 3600, so it reads back as one.
            w.Wait(std::stod(step.text));
            break;
        case Step::Kind::Shot: {
            // A picture after a swap, a tap or a press shows what came of it: the board at rest and the
            // interface still, not chips in flight or a page sliding in. After --wait it is taken at once.
            // A level being built (Play pressed, or Next on the win page) is shown once its board is.
            if (previous != Step::Kind::Wait) {
                // The cap of 1200 frames keeps a page stuck on Loading from hanging the run; the
                // picture then shows whatever is there.
                for (int i = 0;
                     i < 1200 && UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Loading"; ++i)
                    w.Step();
                // Only a level in play comes to rest; one left for the map would be waited for in vain.
                if (w.everBuilt()) {
                    if (SessionAssistant::main && SessionAssistant::main->isPlaying)
                        w.RunUntilIdle();
                    w.AwaitCamera();
                }
                // Capped as well: an interface still moving after 600 frames is pictured as it
                // stands.
                for (int i = 0; i < 600 && CPanel::uiAnimation > 0; ++i)
                    w.Step();
            }
            const std::string error = Lab::Preview::Shot(content, data, w.world, step.text);
            if (!error.empty()) {
                fmt::print(stderr, "zelk-lab: --shot {}: {}\n", step.text, error);
                return 1;
            }
            // Goes to standard error, so this line does not mix with the JSON that PrintState
            // writes to standard output.
            fmt::print(stderr, "picture after {} frames written to {}\n", w.frame(), step.text);
            break;
        }
        }
    }
    // With a frame count the run stops after exactly that many steps, at rest or not, so a last
    // swap is not judged: its chips may still be in flight.
    if (frames) {
        for (int i = 0; i < *frames; ++i)
            w.Step();
    } else {
        // A level chosen on the way is played up to the player's first move, as a given level is.
        if (!w.everBuilt() && UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Loading")
            w.RunUntilBuilt();
        if (w.everBuilt())
            w.RunUntilIdle();
        sayIfSwappedBack();
    }
    PrintState(w.State(level, seed), json);
    return 0;
}

class RunCommand : public LabCommand {
public:
    RunCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand(
                         "run", "Build a level (or start on the menu), then take the steps --swap, --tap, "
                                "--press, --wait and --shot in the order given, through touch input as a "
                                "player would, and print the state"),
                     context) {
        CLI::App* run = command;
        run->add_option("LEVEL", level_, kLevelHelp + " (not with --start menu)");
        run->add_option("--seed", seed_, "Seed of the world's random numbers")->capture_default_str();
        run->add_option("--start", startOn_,
                        "level: the LEVEL is chosen and built at once; menu: start as the game does, on its "
                        "default page")
            ->check(CLI::IsMember({"level", "menu"}))
            ->capture_default_str();
        // A vector option would otherwise also take the words that follow, so a LEVEL written
        // after --swap 3,4,Right would be read as another swap. The other step options are limited
        // for the same reason.
        swapOpt_ = run->add_option("--swap", swaps_,
                                   "X,Y,SIDE: once the board is idle, swipe the chip at column X, row Y "
                                   "(0-based, row 0 at the bottom) towards SIDE (Top, Bottom, Right, Left)")
                       ->allow_extra_args(false);
        tapOpt_ =
            run->add_option("--tap", taps_,
                            "X,Y: once the board is idle, tap the cell at column X, row Y (0-based, row "
                            "0 at the bottom), as an aimed booster takes its cell")
                ->allow_extra_args(false);
        pressOpt_ = run->add_option("--press", presses_,
                                    "NAME: once the interface is at rest, tap the button whose object path "
                                    "ends with NAME (Play, YouWin/Next); an unknown NAME lists the buttons "
                                    "there are")
                        ->allow_extra_args(false);
        waitOpt_ = run->add_option("--wait", waits_, "SECONDS: let the game run on")
                       ->allow_extra_args(false)
                       ->check(CLI::Range(0.0, 3600.0));
        shotOpt_ = run->add_option("--shot", shots_, "FILE.png: a picture of the screen at this point")
                       ->allow_extra_args(false);
        run->add_option("--size", size_, "Screen size in pixels, WIDTHxHEIGHT (pictures are this size)")
            ->capture_default_str();
        auto* framesOpt = run->add_option("--frames", frames_, "After the last swap, step exactly N frames")
                              ->check(CLI::Range(0, 10'000'000));
        run->add_flag("--until-still", untilStill_,
                      "After the last swap, step until the board is idle (the default)")
            ->excludes(framesOpt);
        run->add_flag("--json", json_, "Print the state as JSON (stable key order)");
        // The options below write straight into the shared context, so it must outlive the parsing
        // of the command line.
        StartingPoint& start = context.start;
        run->add_option("--now", start.now, kNowHelp);
        run->add_option("--language", start.language,
                        "The device's language by its English name (German, ...), which a first start takes "
                        "(default English)");
        run->add_option("--store", start.store,
                        "An SQLite store the run reads and writes, to carry the player's progress between "
                        "runs (default: a fresh store in memory, so a first start)");
    }

    // Returns kUsage for arguments that cannot work together, otherwise the result of RunScenario.
    // content is dereferenced unchecked and must not be null.
    int Run(const Engine::Content* content) override {
        // True when both sides agree, which is the wrong case: menu with a LEVEL, or a level start
        // without one. For --start menu alone it compares true with false and passes.
        if ((startOn_ == "menu") == !level_.empty()) {
            fmt::print(stderr, "zelk-lab: run needs a LEVEL, or --start menu without one\n");
            return kUsage;
        }
        int width = 0, height = 0;
        if (!ParseSize(size_, width, height))
            return kUsage;
        // Checked before the play, so an unwritable picture path is found at once and not after
        // the steps leading to it.
        for (const std::string& shot : shots_)
            if (!CanWrite(shot, "--shot"))
                return kUsage;
        // Every step in the order the command line gives them, whatever option each is.
        std::vector<Step> steps;
        // Counts the values of each option used so far. Options that are no steps are counted too,
        // but match no branch below.
        std::map<const CLI::Option*, std::size_t> taken;
        // The values lie in one vector per option, which loses the order between options; the
        // parse order restores it. For --swap A --wait 2 --swap B the counts run 0, 0, 1 and pick
        // swaps_[0], waits_[0], swaps_[1].
        for (const CLI::Option* o : command->parse_order()) {
            const std::size_t i = taken[o]++;
            if (o == swapOpt_)
                steps.push_back({Step::Kind::Swap, swaps_.at(i)});
            else if (o == tapOpt_)
                steps.push_back({Step::Kind::Tap, taps_.at(i)});
            else if (o == pressOpt_)
                steps.push_back({Step::Kind::Press, presses_.at(i)});
            else if (o == waitOpt_)
                steps.push_back({Step::Kind::Wait, fmt::format("{}", waits_.at(i))});
            else if (o == shotOpt_)
                steps.push_back({Step::Kind::Shot, shots_.at(i)});
        }
        return RunScenario(*content, context.data, level_, startOn_ == "menu", seed_, steps, frames_, width,
                           height, json_, context.start);
    }

private:
    std::string level_;
    std::uint64_t seed_ = 1;
    std::string startOn_ = "level";
    std::vector<std::string> swaps_;
    std::vector<std::string> taps_;
    std::vector<std::string> presses_;
    std::vector<double> waits_;
    std::vector<std::string> shots_;
    // The option pointers belong to the CLI app; they are kept only to be compared with the parse
    // order in Run.
    CLI::Option* swapOpt_ = nullptr;
    CLI::Option* tapOpt_ = nullptr;
    CLI::Option* pressOpt_ = nullptr;
    CLI::Option* waitOpt_ = nullptr;
    CLI::Option* shotOpt_ = nullptr;
    std::string size_ = "1080x1920";
    // Empty without --frames, which differs from 0: empty plays on until the board is idle, 0
    // steps no further.
    std::optional<int> frames_;
    bool untilStill_ = false;
    bool json_ = false;
};

} // namespace

// The options hold references to the command's members, so the object must stay alive at one
// address until parsing is done; the heap allocation gives it that.
std::unique_ptr<LabCommand> AddRun(CLI::App& app, LabContext& context) {
    return std::make_unique<RunCommand>(app, context);
}

} // namespace Zelk::LabCommands
