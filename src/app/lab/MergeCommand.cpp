/*
 * Joins the shard files of one divided play run and reports them as a single run. Merge settles
 * the output options first, then reads and parses each file, joins the shards and passes the
 * merged levels, options and profile to Report. What the report says about the run comes from the
 * shards where they know it, not from this program. An exception on the way ends in Run as a
 * message and exit code 1, while wrong options return 2.
 */
#include "app/lab/LabCommand.h"
#include "app/lab/PlayOutput.h"
#include "engine/TextFile.h"
#include "lab/PlaytestShards.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

class MergeCommand : public LabCommand {
public:
    MergeCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("merge",
                                        "Join the shard files of one play run (play --shard K/N) and "
                                        "print what one run over all plays prints"),
                     context) {
        command->add_option("FILE", files_, "The shard files, one per shard, in any order")->required();
        command->add_flag("--json", output_.json, "Print the report as JSON");
        command->add_option("--report", output_.report, kReportHelp);
        command->add_option(
            "--baseline", output_.baselineFile,
            "OLD.json: with --report, compare each level's win rate with an earlier run's JSON "
            "report, as play --baseline does");
        command->add_flag(
            "--any-build", anyBuild_,
            "Join shards played by different builds, which may play the same seeds differently");
        command->add_flag("--each", each_, "With --json: every play's result too, as play --each");
        // The leading exclamation mark makes this a negative flag: giving it sets timing to false.
        command->add_flag("!--no-timing", output_.timing,
                          "Leave the wall-clock figures out, as play --no-timing does");
    }

    bool NeedsContent() const override { return false; }
    bool NeedsData() const override { return false; }

    int Run(const Engine::Content*) override {
        try {
            return Merge();
        } catch (const std::exception& e) {
            fmt::print(stderr, "zelk-lab: {}\n", e.what());
            return 1;
        }
    }

private:
    int Merge() {
        // The baseline is compared on the report page alone, so without --report it would have no
        // effect. Refusing comes before any file is read.
        if (!output_.baselineFile.empty() && output_.report.empty()) {
            fmt::print(stderr,
                       "zelk-lab: --baseline compares on the designers' page: give --report FILE.html\n");
            return kUsage;
        }
        // Set on the member before PrepareOutput sees it, and carried over into the copy made for
        // the report.
        output_.quiet = context.quiet;
        if (!PrepareOutput(output_))
            return kUsage;
        std::vector<Lab::PlaytestShard> shards;
        std::vector<std::string> names;
        for (const std::filesystem::path& file : files_) {
            // Names and shards are filled in step, so names[i] is the file of shards[i] when both
            // go to PlaytestShard::Merge. Any file that fails ends the command, which keeps the
            // two lists equally long.
            names.push_back(file.generic_string());
            // Read only a regular file and only up to the cap: a pipe or a device has no end to wait for.
            std::string why;
            const std::optional<std::string> text =
                Engine::ReadContentFile(file, why, Lab::PlaytestShard::kMaxFileSize);
            if (!text) {
                fmt::print(stderr, "zelk-lab: {}: {}\n", file.generic_string(), why);
                return 1;
            }
            shards.push_back(Lab::PlaytestShard::FromJson(*text, file.generic_string()));
        }
        Lab::PlaytestShard merged = Lab::PlaytestShard::Merge(shards, names, anyBuild_);
        // Whether single plays are listed is decided by this command line, whatever the shards
        // were played with.
        merged.options.each = each_;
        PlayOutput output = output_;
        // Starts from this program's own details and then replaces those that describe the play.
        // The order matters: assigned later, context.run would overwrite the shards' values.
        output.run = context.run;
        output.run.contentHash = merged.contentHash;
        output.run.build = merged.build; // the build that played, not the one merging
        output.run.rulesVersion = merged.rulesVersion;
        // Stands in place of a data folder, as none was read here: a.json and b.json give "the
        // shards' (a.json, b.json)".
        output.run.data = "the shards' (" + fmt::format("{}", fmt::join(names, ", ")) + ")";
        return Report(merged.levels, merged.options, merged.profile, output);
    }

    std::vector<std::filesystem::path> files_;
    PlayOutput output_;
    bool anyBuild_ = false;
    bool each_ = false;
};

} // namespace

std::unique_ptr<LabCommand> AddMerge(CLI::App& app, LabContext& context) {
    return std::make_unique<MergeCommand>(app, context);
}

} // namespace Zelk::LabCommands
