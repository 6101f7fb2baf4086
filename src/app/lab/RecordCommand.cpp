/*
 * Has the bot play one level once and saves the inputs as a JSON replay. The subcommand checks its
 * options and the output path, then calls RecordPlay, which resolves the level, records and
 * writes. RecordPlay is exported so that other commands can keep a play without going through the
 * command line.
 */
#include "app/lab/RecordCommand.h"

#include "app/lab/LabCommand.h"
#include "lab/Playtest.h"
#include "lab/Replay.h"

#include <fmt/format.h>
#include <fstream>

namespace Zelk::LabCommands {

// Returns 1 when the level does not resolve or the file cannot be written, and 0 once the replay
// is saved.
int RecordPlay(const Engine::Content& content, const std::filesystem::path& data, const std::string& spec,
               std::uint64_t seed, double temperature, const std::filesystem::path& out) {
    const std::optional<Lab::LabLevel> level = Resolve(spec);
    if (!level)
        return 1;
    const Lab::Replay replay = Lab::Replay::Record(content, data, *level, seed, temperature);
    // Binary mode keeps line ends the same on every platform, and trunc replaces an older replay
    // of that name.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << replay.ToJson().dump(1) << "\n";
    // Closed before the test, because a full disk may show only when the buffered text is flushed.
    file.close();
    if (!file) {
        fmt::print(stderr, "zelk-lab: {} cannot be written\n", out.generic_string());
        return 1;
    }
    // `finalState` must hold a score: the replay is const, so looking up a missing key cannot add
    // one.
    fmt::print(stderr, "level {}, seed {}: {} frames, {} inputs, score {} — written to {}\n", level->name,
               seed, replay.frames, replay.inputs.size(), replay.finalState["score"].dump(),
               out.generic_string());
    return 0;
}

namespace {

class RecordCommand : public LabCommand {
public:
    RecordCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand(
                         "record", "Let the bot play a level once and write every frame's input as a replay"),
                     context) {
        command->add_option("LEVEL", level_, kLevelHelp)->required();
        command->add_option("--seed", seed_, "Seed of the world's random numbers")->required();
        command->add_option("--out", out_, "The replay file to write (JSON)")->required();
        command->add_option("--temperature", temperature_, "The bot's temperature, as for play")
            ->capture_default_str()
            ->check(CLI::Range(0.0, 1e6));
    }

    int Run(const Engine::Content* content) override {
        if (RefuseNow(context.start))
            return kUsage;
        // Tested before the play, so an unwritable path costs no recording.
        if (!CanWrite(out_, "--out"))
            return kUsage;
        return RecordPlay(*content, context.data, level_, seed_, temperature_, out_);
    }

private:
    std::string level_;
    std::uint64_t seed_ = 1;
    std::filesystem::path out_;
    // Taken from PlaytestOptions, so record and play use the same temperature when neither is
    // given one.
    double temperature_ = Lab::PlaytestOptions{}.temperature;
};

} // namespace

std::unique_ptr<LabCommand> AddRecord(CLI::App& app, LabContext& context) {
    return std::make_unique<RecordCommand>(app, context);
}

} // namespace Zelk::LabCommands
