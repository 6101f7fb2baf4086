#include "app/lab/LabCommand.h"
#include "core/GameData.h"
#include "engine/Clock.h"
#include "engine/SqliteStore.h"
#include "engine/Time.h"
#include "lab/ProfileReport.h"
#include "progression/UserProfileUtils.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

// Prints a stored profile, or sets fields of it first.
int RunProfile(const std::filesystem::path& file, const std::vector<std::string>& sets,
               const StartingPoint& start) {
    bool ok = true;
    const std::optional<Engine::DateTime> now = start.Moment(ok);
    if (!ok)
        return 1;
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
    }

    int Run(const Engine::Content*) override { return RunProfile(file_, sets_, context.start); }

private:
    std::filesystem::path file_;
    std::vector<std::string> sets_;
};

} // namespace

std::unique_ptr<LabCommand> AddProfile(CLI::App& app, LabContext& context) {
    return std::make_unique<ProfileCommand>(app, context);
}

} // namespace Zelk::LabCommands
