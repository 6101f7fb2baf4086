/*
 * Plays two versions of a level, or the levels of two data folders, on the same seeds and prints
 * how they differ. Run picks the form by whether both arguments are folders, resolves the levels,
 * plays them through Lab::Playtest::Run and hands the results in pairs to PrintComparison. That
 * prints the win rates with their intervals and the change between them, then counts play by play.
 * The pairing rests on both sides being played with the same options, so that the same index means
 * the same seed.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/PlayProgress.h"
#include "lab/Playtest.h"
#include "lab/WinRate.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

using Lab::LabLevel;

std::string Rate(const Lab::WinRate& r) {
    return fmt::format("{:5.1f}%  {:>3.0f}–{:.0f}%", r.rate * 100, r.low * 100, r.high * 100);
}

// The plays of one level in two versions, seed by seed.
void PrintComparison(const std::string& title, const Lab::LevelPlays& a, const Lab::LevelPlays& b,
                     const Lab::PlaytestOptions& options) {
    const Lab::LevelSummary sa = Lab::Playtest::Summarise(a), sb = Lab::Playtest::Summarise(b);
    const Lab::WinRate ra = sa.winRate(), rb = sb.winRate();
    const Lab::WinRateChange change = Lab::WinRateChange::Between(ra, rb);
    // Play i uses seed S + i, so the last seed is S + plays - 1: seed 100 with 50 plays prints
    // "100 to 149". The max keeps a negative number from becoming a huge one in the unsigned cast.
    fmt::print("{}, seeds {} to {}\n", title, options.seed,
               options.seed + static_cast<std::uint64_t>(std::max(0, options.plays - 1)));
    fmt::print("       {:>6}  {:>9}  {:>9}  {:>12}\n", "won", "95% int.", "score", "3 ★ of wins");
    // The three-star share is taken of the wins, not of the plays: 1 of 4 wins gives 25%. A side
    // without wins prints 0 instead of dividing by zero.
    for (const auto& [name, s, r] : {std::tuple{"A", &sa, &ra}, std::tuple{"B", &sb, &rb}})
        fmt::print("  {}    {}  {:>9.1f}  {:>11.0f}%\n", name, Rate(*r), s->scoreMean,
                   s->wins ? 100.0 * s->threeStarWins / s->wins : 0.0);
    // These are percentage points, the difference of the two rates times 100, and not a percentage
    // of A's rate.
    fmt::print("  B − A: {:+.1f} points ({:+.0f} to {:+.0f}): {}\n", change.change * 100, change.low * 100,
               change.high * 100, change.Real() ? "a change beyond chance" : "within chance");
    int both = 0, onlyA = 0, onlyB = 0, neither = 0, higher = 0, lower = 0, same = 0;
    std::vector<std::string> seedsA, seedsB;
    for (std::size_t i = 0; i < a.plays.size() && i < b.plays.size(); ++i) {
        const Lab::PlayResult& pa = a.plays[i];
        const Lab::PlayResult& pb = b.plays[i];
        // A play that did not finish counts as not won, whatever its won flag says.
        const bool wa = pa.finished && pa.won, wb = pb.finished && pb.won;
        // A bool adds 0 or 1. Each pair raises exactly one of both, onlyA, onlyB and neither, so
        // these four add up to the number of pairs compared.
        both += wa && wb;
        neither += !wa && !wb;
        // Taken from the play's own number: seed 100 and play 7 give 107. That seed with --plays 1
        // plays the same game again.
        const std::string seed = std::to_string(options.seed + static_cast<std::uint64_t>(pa.play));
        if (wa && !wb) {
            ++onlyA;
            seedsA.push_back(seed);
        }
        if (wb && !wa) {
            ++onlyB;
            seedsB.push_back(seed);
        }
        higher += pb.score > pa.score;
        lower += pb.score < pa.score;
        same += pb.score == pa.score;
    }
    fmt::print(
        "  play by play: won in both {}, only in A {}, only in B {}, in neither {}; B scored higher in {}, "
        "lower in {}, the same in {}\n",
        both, onlyA, onlyB, neither, higher, lower, same);
    if (!seedsA.empty())
        fmt::print("  won only in A: seeds {}\n", fmt::join(seedsA, ", "));
    if (!seedsB.empty())
        fmt::print("  won only in B: seeds {}\n", fmt::join(seedsB, ", "));
}

class CompareCommand : public LabCommand {
public:
    CompareCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("compare",
                                        "Play two versions of a level, or the levels of two data "
                                        "folders, on the same seeds and compare them play by play"),
                     context) {
        command->add_option("A", a_, "A level (number or file), or a data folder")->required();
        command->add_option("B", b_, "The other level, or the other data folder")->required();
        command->add_option("LEVEL", levels_,
                            "With two folders: the levels to compare (default: every level of A's index)");
        command->add_option("--plays", options_.plays, "Plays of each version; play i uses seed S + i")
            ->capture_default_str()
            ->check(WholeNumber(1, 1'000'000));
        command->add_option("--seed", options_.seed, "Seed of the first play")->capture_default_str();
        AddBotOptions(*command, options_.temperature, options_.jobs);
    }

    int Run(const Engine::Content* content) override {
        std::error_code ec;
        // With an error code is_directory does not throw, and a path that does not exist is simply
        // no folder. Unless both are folders, both arguments are taken as levels.
        const bool folders = std::filesystem::is_directory(a_, ec) && std::filesystem::is_directory(b_, ec);
        if (!folders && !levels_.empty()) {
            fmt::print(stderr, "zelk-lab: compare A B LEVEL...: LEVELs go with two data folders\n");
            return kUsage;
        }
        PlayProgress progress(context.quiet);
        if (!folders) {
            // Both are resolved before either is tested, so two wrong arguments give two messages
            // in one go.
            const std::optional<LabLevel> a = Resolve(a_);
            const std::optional<LabLevel> b = Resolve(b_);
            if (!a || !b)
                return kUsage;
            // Both levels go into one run, A first, which is the order the results are read in
            // below. std::ref passes this progress object itself and not a copy.
            const auto results = Lab::Playtest::Run(*content, {*a, *b}, options_, std::ref(progress));
            PrintComparison(fmt::format("A {}, B {}", a->name, b->name), results[0], results[1], options_);
            return 0;
        }
        // Two folders, one after the other: a content set is what the play code reads while it plays.
        std::vector<std::vector<Lab::LevelPlays>> runs;
        std::vector<std::string> names;
        for (const std::string& folder : {a_, b_}) {
            const Engine::Content* set = Load(folder);
            // A folder that does not load is a failure of the work, exit code 1; a level that
            // cannot be resolved is a usage error, exit code 2.
            if (!set)
                return 1;
            // Resolved anew after each Load, so that a level number stands for the level in the
            // folder just loaded.
            std::optional<std::vector<LabLevel>> levels = ResolveAll(levels_);
            if (!levels)
                return kUsage;
            if (names.empty())
                for (const LabLevel& l : *levels)
                    names.push_back(l.name);
            runs.push_back(Lab::Playtest::Run(*set, *levels, options_, std::ref(progress)));
        }
        for (std::size_t i = 0; i < runs[0].size() && i < runs[1].size(); ++i)
            PrintComparison(fmt::format("level {}: A {}, B {}", names[i], a_, b_), runs[0][i], runs[1][i],
                            options_);
        return 0;
    }

private:
    std::string a_, b_;
    std::vector<std::string> levels_;
    Lab::PlaytestOptions options_;
};

} // namespace

std::unique_ptr<LabCommand> AddCompare(CLI::App& app, LabContext& context) {
    return std::make_unique<CompareCommand>(app, context);
}

} // namespace Zelk::LabCommands
