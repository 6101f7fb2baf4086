// zelk-lab: the designers' and testers' tool, headless. Each command lives in lab/ under its own name.
#include "app/CommandLine.h"
#include "app/lab/LabCommand.h"
#include "engine/BuildInfo.h"
#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameStart.h"
#include "lab/LabWorld.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The command line as a shell would take it back, for the report to say what made it.
std::string CommandLine(int argc, char** argv) {
    // The program's own name is written as a fixed word instead of argv[0], so the report reads
    // the same from whatever folder the tool was started.
    std::string out = "zelk-lab";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty argument counts as not plain: it comes out as '' and stays an argument of its
        // own, where a bare space would lose it when the line is pasted back.
        const bool plain =
            !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789-_=./,:+%@") == std::string_view::npos;
        out += " ";
        if (plain) {
            out += arg;
            continue;
        }
        // Inside single quotes a shell takes every character literally except the quote itself, so
        // each quote closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        out += "'";
        for (const char c : arg)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += "'";
    }
    return out;
}

} // namespace

// Works in stages, each of which can end the program with its own exit code: parse into the shared
// context, stamp the run with its build, command line and date, find the command that was named,
// then give it what it asks for. Data and content are looked at only once the command is known,
// because some commands need neither.
int main(int argc, char** argv) {
    using namespace Zelk::LabCommands;
    CLI::App app{
        "zelk-lab: check Zelk's content, run scripted swaps, let a bot play levels, record and replay "
        "sessions, render previews. Everything runs headless at a fixed frame time of 1/60 s: the "
        "same inputs give the same output."};
    // Exactly one command must be named; with none, parsing itself fails as a usage error.
    app.require_subcommand(1);
    LabContext context;
    // Set before --data is added, since capture_default_str() copies the value held at that moment
    // into the help text. The options bind to the context's fields by reference, so the context
    // has to outlive the parse.
    context.data = Engine::FindDataFolder();
    app.add_option("--data", context.data, "The game's data folder (before or after the command)")
        ->capture_default_str();
    // Options a command does not know go up to zelk-lab itself, so `run 1 --data DIR` reads as well as
    // `--data DIR run 1`. Set before the commands are added: they take it on.
    app.fallthrough();
    app.add_option("--now", context.start.now, kNowHelp);
    app.add_flag("-q,--quiet", context.quiet,
                 "No progress line and no word of the files written (errors and the results still print)");
    app.set_version_flag("--version", App::VersionText("zelk-lab"),
                         "Print the version, the commit and the build type (shards and reports carry them)");
    app.footer("Exit codes (every command):\n"
               "  0  done\n"
               "  1  it failed: content that does not load, problems check found, a file that cannot be read "
               "or written,\n     a replay that goes another way, shards that are not one run, a level tune "
               "cannot bring to its design\n"
               "  2  a usage error: an unknown command or option, a bad value, a level that does not exist, "
               "an output\n     that cannot be written (told before any work); or a replay refused as of "
               "another format or content\n"
               "  3  a play did not end within the bot's frame limit (named with its level and seed)\n"
               "  4  the board broke its rules (named with its level, seed and frame)");

    // Owns the commands until main returns; the pointer chosen below only borrows from it.
    std::vector<std::unique_ptr<LabCommand>> commands;
    for (auto add : {AddCheck, AddRun, AddPlay, AddMerge, AddTune, AddCompare, AddSoak, AddProfile, AddRecord,
                     AddReplay, AddRender, AddIcon})
        commands.push_back(add(app, context));

    // A value here means the program is to end now with that code; an empty result means the
    // context's fields are filled and the run goes on.
    if (const std::optional<int> code = App::Parse(app, argc, argv))
        return *code;
    Engine::SetupLogging(spdlog::level::warn);
    context.run.build = Engine::BuildInfo::Identity();
    context.run.command = CommandLine(argc, argv);
    {
        // The system clock serves only to date the run, and it goes out of scope with its time
        // state before any command starts.
        Engine::TimeState time;
        Engine::Clock clock(time);
        clock.UseSystemClock();
        context.run.date = clock.UtcNow().ToString() + " UTC";
    }
    Zelk::GameStart::RegisterAll();

    // A command's parser reads as true when it was named on the command line. One command is
    // required above, so at most one matches and the loop needs no break.
    LabCommand* chosen = nullptr;
    for (const auto& c : commands)
        if (*c->command)
            chosen = c.get();
    if (!chosen)
        return 1;
    // Merging shards needs no data folder: it may run where only the shards are.
    if (chosen->NeedsData() && context.data.empty()) {
        fmt::print(stderr,
                   "zelk-lab: the game's data is not beside the program (neither ../share/zelk, "
                   "../share/games/zelk nor a source tree's data/); name the folder with --data DIR\n");
        return 1;
    }
    // Such a command is handed a null pointer in place of content, so its Run must not read
    // through it. A command that answers NeedsContent wrongly would fail here.
    if (!chosen->NeedsContent())
        return chosen->Run(nullptr);
    const Engine::Content* content = Load(context.data);
    if (!content)
        return 1;
    // The handler for a board breach has to stand before the general one: the first match wins,
    // and a breach derived from std::exception would otherwise exit with 1 instead of 4.
    try {
        return chosen->Run(content);
    } catch (const Zelk::Lab::BoardBreach& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return 4;
    } catch (const std::exception& e) {
        fmt::print(stderr, "zelk-lab: {}\n", e.what());
        return 1;
    }
}
