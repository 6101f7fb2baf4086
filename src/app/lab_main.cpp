// zelk-lab: the designers' and testers' tool, headless. Each command lives in lab/ under its own name.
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
#include <string>
#include <string_view>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    using namespace Zelk::LabCommands;
    CLI::App app{
        "zelk-lab: check Zelk's content, run scripted swaps, let a bot play levels, record and replay "
        "sessions, render previews. Everything runs headless at a fixed frame time of 1/60 s: the "
        "same inputs give the same output."};
    app.require_subcommand(1);
    LabContext context;
    context.data = Engine::FindDataFolder();
    app.add_option("--data", context.data, "The game's data folder (before or after the command)")
        ->capture_default_str();
    // Options a command does not know go up to zelk-lab itself, so `run 1 --data DIR` reads as well as
    // `--data DIR run 1`. Set before the commands are added: they take it on.
    app.fallthrough();
    app.add_option("--now", context.start.now, kNowHelp);

    std::vector<std::unique_ptr<LabCommand>> commands;
    for (auto add :
         {AddCheck, AddRun, AddPlay, AddMerge, AddSoak, AddProfile, AddRecord, AddReplay, AddRender, AddIcon})
        commands.push_back(add(app, context));

    CLI11_PARSE(app, argc, argv);
    Engine::SetupLogging(spdlog::level::warn);
    context.run.build = Engine::BuildInfo::Identity();
    context.run.command = CommandLine(argc, argv);
    {
        Engine::TimeState time;
        Engine::Clock clock(time);
        clock.UseSystemClock();
        context.run.date = clock.UtcNow().ToString() + " UTC";
    }
    Zelk::GameStart::RegisterAll();
    if (context.data.empty()) {
        fmt::print(stderr, "zelk-lab: the game's data is not beside the program (neither ../share/zelk, "
                           "../share/games/zelk nor a "
                           "source tree's data/); name the folder with --data DIR\n");
        return 1;
    }

    LabCommand* chosen = nullptr;
    for (const auto& c : commands)
        if (*c->command)
            chosen = c.get();
    if (!chosen)
        return 1;
    if (!chosen->NeedsContent())
        return chosen->Run(nullptr);
    const Engine::Content* content = Load(context.data);
    if (!content)
        return 1;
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
