#include "app/lab/LabCommand.h"
#include "core/GameData.h"
#include "engine/Clock.h"
#include "engine/Routine.h"
#include "engine/SqliteStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameStart.h"
#include "lab/LabWorld.h"
#include "lab/ProfileReport.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"

#include <fmt/format.h>
#include <memory>

namespace Zelk::LabCommands {

namespace {

// A first start plays level 1 by itself; a store made for a designer stays on the menu. The routine is a
// member: clang 14 cannot emit a free or static coroutine under the fuzz build's flags.
struct MenuKeeper {
    Engine::Routine StayOnTheMenu() {
        while (!ProfileAssistant::main)
            co_await Engine::NextFrame();
        ProfileAssistant::main->firstStartMenuSkiping = false;
    }
};

// A new store as the game's first start leaves it: the first-start items, full lives, the profile saved
// on the first page. No level is played.
bool MakeStore(const Engine::Content& content, const std::filesystem::path& file,
               const std::optional<Engine::DateTime>& now) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        fmt::print(stderr, "zelk-lab: profile --new {}: a file is there already; nothing was changed\n",
                   file.generic_string());
        return false;
    }
    if (!CanWrite(file, "profile --new"))
        return false;
    auto store = std::make_unique<Engine::SqliteStore>(file);
    if (!store->persistent()) {
        fmt::print(stderr, "zelk-lab: {}: the store cannot be made (see the message above)\n",
                   file.generic_string());
        return false;
    }
    // The game scene at once, as a start after the consent question does (the question stays unasked: the
    // store is the designer's), on the level list.
    MenuKeeper keeper;
    Engine::World world(Engine::WorldOptions{1, Lab::LabWorld::kFrameTime});
    if (now)
        world.clock().SetMoment(*now);
    world.SetStore(std::move(store));
    GameStart::Begin(world, content, 0);
    world.StartCoroutine(keeper.StayOnTheMenu());
    for (int i = 0; i < 120; ++i)
        world.Step();
    // The game saves at the next page it shows (the level's loading page, which a first start on the menu
    // never reaches): saved here as it would be then.
    if (!ProfileAssistant::main || !ProfileAssistant::main->local_profile) {
        fmt::print(stderr, "zelk-lab: {}: the game did not start on it\n", file.generic_string());
        return false;
    }
    UserProfileUtils::WriteProfileOnDevice(*ProfileAssistant::main->local_profile);
    return true;
}

// Prints a stored profile, or sets fields of it first; with `fresh`, on a new store.
int RunProfile(const Engine::Content& content, const std::filesystem::path& file,
               const std::vector<std::string>& sets, const StartingPoint& start, bool fresh) {
    bool ok = true;
    const std::optional<Engine::DateTime> now = start.Moment(ok);
    if (!ok)
        return kUsage;
    if (fresh && !MakeStore(content, file, now))
        return kUsage;
    if (!StoreFileUsable(file.generic_string(), file, true))
        return 1;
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
        const std::string error = Lab::ProfileReport::Set(store, clock, set);
        if (!error.empty()) {
            fmt::print(stderr, "zelk-lab: {}; nothing was changed\n", error);
            return 1;
        }
    }
    if (!sets.empty() && !store.Save()) {
        fmt::print(stderr, "zelk-lab: {}: the change cannot be saved\n", file.generic_string());
        return 1;
    }
    const UserProfileUtils::Reading r =
        UserProfileUtils::Read(store, clock, GameData::Get().parameters.dailyreward_hour);
    nlohmann::ordered_json j = Lab::ProfileReport::Json(r.profile, clock);
    j["first_pass"] = store.GetInt("FirstPass") == 1;
    if (!r.problems.empty())
        j["problems"] = r.problems;
    // A problem may quote a stored text as it is: that too prints as valid JSON.
    fmt::print("{}\n", j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

class ProfileCommand : public LabCommand {
public:
    ProfileCommand(CLI::App& app, LabContext& context)
        : LabCommand(
              app.add_subcommand(
                  "profile",
                  "Print the player's profile stored in an SQLite store as JSON, or edit fields of it"),
              context) {
        command->add_option("FILE", file_, "The store (the game's --store, or run --store)")->required();
        command
            ->add_option("--set", sets_,
                         "KEY=VALUE: set one stored field, checked as the game reads it (current_level=5, "
                         "inventory=life:3;seed:50, next_life_time=2026-12-24T09:30:00, FirstPass=1, ...); "
                         "repeat for more")
            ->allow_extra_args(false);
        command->add_option("--now", context.start.now,
                            kNowHelp + "; local times are shown in this machine's zone otherwise");
        command->add_flag(
            "--new", fresh_,
            "Make FILE a new store first, as the game's first start leaves it (first-start "
            "items, full lives), then apply the --set fields: --new FILE --set current_level=61 "
            "--set FirstPass=1 opens the map up to level 61");
    }

    int Run(const Engine::Content* content) override {
        return RunProfile(*content, file_, sets_, context.start, fresh_);
    }

private:
    std::filesystem::path file_;
    std::vector<std::string> sets_;
    bool fresh_ = false;
};

} // namespace

std::unique_ptr<LabCommand> AddProfile(CLI::App& app, LabContext& context) {
    return std::make_unique<ProfileCommand>(app, context);
}

} // namespace Zelk::LabCommands
