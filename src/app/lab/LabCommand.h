#pragma once

#include "engine/Content.h"
#include "engine/DateTime.h"
#include "lab/LabLevel.h"
#include "lab/Playtest.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// zelk-lab's commands, one file each. A command adds its subcommand and options to the program and runs
// when its subcommand is the one given.
namespace Zelk::LabCommands {

// --now and --store as the run, play and profile commands take them.
struct StartingPoint {
    std::string now;
    std::filesystem::path store;
    std::string language; // the device's language, by its English name

    std::optional<Engine::DateTime> Moment(bool& ok) const;
};

// What every command shares: the data folder and the starting point zelk-lab itself takes.
struct LabContext {
    std::filesystem::path data;
    StartingPoint start;
    Lab::ReportRun run; // what the play reports say made them, filled once the command line is read
    bool quiet = false; // --quiet: no progress line, no word of the files written; errors still
};

inline const std::string kLevelHelp =
    "A level: its number in data/levels/index.json, or the path of a level file";
inline const std::string kNowHelp =
    "The wall clock's local time at the start, such as 2026-12-24T09:30:00 (default 2026-01-05T12:00:00)";
inline const std::string kReportHelp =
    "FILE.html: also write the designers' report, one page that needs nothing "
    "else: win rate against the designed curve, stars, what was left, a table";

class LabCommand {
public:
    LabCommand(CLI::App* command, LabContext& context) : command(command), context(context) {}
    virtual ~LabCommand() = default;
    LabCommand(const LabCommand&) = delete;
    LabCommand& operator=(const LabCommand&) = delete;

    // Whether the game's content is loaded before Run; a broken data folder then stops the command.
    virtual bool NeedsContent() const { return true; }
    // Whether it reads the data folder at all (merge needs only its shards).
    virtual bool NeedsData() const { return true; }
    // The exit code; `content` is null when the command does not need it.
    virtual int Run(const Engine::Content* content) = 0;

    CLI::App* const command;

protected:
    LabContext& context;
};

// In the order `zelk-lab --help` lists them.
std::unique_ptr<LabCommand> AddCheck(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddRun(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddPlay(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddMerge(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddSoak(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddProfile(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddRecord(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddReplay(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddRender(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddIcon(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddTune(CLI::App& app, LabContext& context);
std::unique_ptr<LabCommand> AddCompare(CLI::App& app, LabContext& context);

// Helpers the commands share.

// Loads the content once; a broken data folder stops every command with its problems.
const Engine::Content* Load(const std::filesystem::path& data);

// Record, replay and render always start at the same moment, so a replay repeats: false, with the message,
// when --now was given.
bool RefuseNow(const StartingPoint& start);

// The level a LEVEL argument names; nothing, with the message, when it names none.
std::optional<Lab::LabLevel> Resolve(const std::string& spec);
// The levels named, or every shipped level when none is.
std::optional<std::vector<Lab::LabLevel>> ResolveAll(std::vector<std::string> specs);

// --size WIDTHxHEIGHT; false, with the message, when it is not one.
bool ParseSize(const std::string& size, int& width, int& height);

// A store named on the command line (run --store, play --store, profile FILE): false, with the message,
// when it is a folder, a device or a pipe, or when `mustExist` and there is none. `name` is how the
// command line names it ("--store FILE" or "FILE").
bool StoreFileUsable(const std::string& name, const std::filesystem::path& file, bool mustExist);

// false, with the message, when the file cannot be written. The text goes to a file beside it first and
// takes its place whole, so a reader (a merge) never sees half a file and a failure leaves the old one.
bool WriteFile(const std::filesystem::path& path, const std::string& text);

// Whether a file could be written there, asked before a command does its work (a play test of hours
// must not find at its end that its folder is missing): its folder exists and may be written, and the
// file, if there, is a file that may be written. False, with the message naming `option`, otherwise.
bool CanWrite(const std::filesystem::path& path, const std::string& option);

// What a usage error exits with, as CLI11's own errors do (see zelk-lab --help).
inline constexpr int kUsage = 2;

// A whole number from `low` to `high`, with a message that says so ("--plays x: expected a whole number
// from 1 to 1000000").
CLI::Validator WholeNumber(long long low, long long high);

// The bot's temperature and the thread count, as the commands that play many levels take them.
void AddBotOptions(CLI::App& command, double& temperature, int& jobs);

} // namespace Zelk::LabCommands
