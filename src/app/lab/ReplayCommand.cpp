/*
 * Plays a recorded session again from its inputs and checks that it goes the same way.
 * RunReplayFile loads the file, compares content hashes, runs the replay, and either lists the
 * differences at the failing checkpoint or prints the final state. The command class only collects
 * the file name and the output format for it.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/StateText.h"
#include "lab/Replay.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

// Returns 2 when the replay cannot be used at all (unreadable, or made with other content), 1 when
// it runs but goes another way, and 0 when every checkpoint matched.
int RunReplayFile(const Engine::Content& content, const std::filesystem::path& data,
                  const std::filesystem::path& file, bool json) {
    Lab::Replay replay;
    try {
        replay = Lab::Replay::Load(file);
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return 2;
    }
    const std::string hash = Lab::Replay::ContentHash(data);
    // Compared before running, because the same inputs on other content could diverge for reasons
    // that say nothing about the code.
    if (replay.contentHash != hash) {
        fmt::print(stderr,
                   "zelk-lab: {} was recorded with other content (content hash {}; {} has {}), so it cannot "
                   "reproduce the session. Replay it with the data folder it was recorded with (--data).\n",
                   file.generic_string(), replay.contentHash, data.generic_string(), hash);
        return 2;
    }
    const Lab::ReplayOutcome outcome = Lab::RunReplay(content, replay);
    if (!outcome.ok) {
        // States are compared only at checkpoints, so the cause lies somewhere between the last
        // matching one and `outcome.frame`. Subtracting one interval gives that earlier frame.
        fmt::print(stderr,
                   "zelk-lab: {}: the replay goes another way by frame {} (frame {} still matched):\n",
                   file.generic_string(), outcome.frame, outcome.frame - Lab::Replay::kCheckpointFrames);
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
    // Reached after the warning too: a difference in the final state alone is reported but still
    // ends with 0.
    PrintState(outcome.finalState, json);
    return 0;
}

class ReplayCommand : public LabCommand {
public:
    ReplayCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("replay",
                                        "Replay a recorded session from its inputs alone; stops at the "
                                        "first checkpoint that differs (exit 1), else prints the final "
                                        "state as run does"),
                     context) {
        command->add_option("FILE", file_, "A replay written by record")->required();
        command->add_flag("--json", json_, "Print the final state as JSON");
    }

    int Run(const Engine::Content* content) override {
        // A replay brings its own starting conditions, so the shared start options are checked
        // before the file is opened.
        if (RefuseNow(context.start))
            return 1;
        return RunReplayFile(*content, context.data, file_, json_);
    }

private:
    std::filesystem::path file_;
    bool json_ = false;
};

} // namespace

std::unique_ptr<LabCommand> AddReplay(CLI::App& app, LabContext& context) {
    return std::make_unique<ReplayCommand>(app, context);
}

} // namespace Zelk::LabCommands
