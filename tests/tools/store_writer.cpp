// The child and the judge of scripts/kill-test: a process that saves increasing numbers through the game's
// own store and its profile save until it is killed, and the check of what a store holds afterwards.
//
//   zelk-store-writer write STORE        saves 1, 2, 3 ... (on from what the store holds) and prints each
//                                        number whose save returned true, one line each, unbuffered
//   zelk-store-writer check STORE LAST   opens the store as the game does: exit 0, printing the number
//                                        it holds, when that is one complete save, LAST or the one after
//                                        it (in flight when killed), and nothing beside it was moved
//                                        aside; else says why, exit 1
#include "engine/Clock.h"
#include "engine/SqliteStore.h"
#include "engine/Time.h"
#include "progression/UserProfile.h"
#include "progression/UserProfileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kCounter = "KillTest_counter";

// Every piece of one save carries its number, so a save that is half there shows.
void Save(Engine::SqliteStore& store, const Engine::Clock& clock, int number) {
    Zelk::UserProfile profile;
    profile.name = fmt::format("player {}", number);
    profile.current_level = number;
    profile.SetItemCount("life", number);
    profile.SetScore(1, number);
    profile.SetScore(2, number + 1);
    Zelk::UserProfileUtils::Write(profile, store, clock);
    store.SetInt(kCounter, number);
    store.SetString("KillTest_padding", std::string(static_cast<std::size_t>(number % 4096), 'x'));
}

int Write(const fs::path& file) {
    Engine::TimeState time;
    const Engine::Clock clock(time);
    Engine::SqliteStore store(file);
    if (!store.persistent())
        return 2;
    for (int number = store.GetInt(kCounter, 0) + 1;; ++number) {
        Save(store, clock, number);
        if (!store.Save())
            return 3;
        const std::string line = fmt::format("{}\n", number);
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 4;
    }
}

int Check(const fs::path& file, int last) {
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".broken") != std::string::npos) {
            fmt::print("{} was moved aside\n", name);
            return 1;
        }
    }
    Engine::TimeState time;
    const Engine::Clock clock(time);
    Engine::SqliteStore store(file);
    if (!store.persistent()) {
        fmt::print("the store did not open from its file\n");
        return 1;
    }
    const int number = store.GetInt(kCounter, 0);
    if (number != last && number != last + 1) {
        fmt::print("the store holds save {}; the last save that returned was {}\n", number, last);
        return 1;
    }
    if (number == 0) {
        fmt::print("0\n");
        return 0; // killed before the first save was whole: an empty store
    }
    const Zelk::UserProfileUtils::Reading r = Zelk::UserProfileUtils::Read(store, clock, 0);
    const Zelk::UserProfile& p = r.profile;
    if (!r.problems.empty() || p.name != fmt::format("player {}", number) || p.current_level != number ||
        p.GetItemCount("life") != number || p.GetScore(1) != number || p.GetScore(2) != number + 1 ||
        store.GetString("KillTest_padding").size() != static_cast<std::size_t>(number % 4096)) {
        fmt::print("save {} is not whole: name \"{}\", level {}, lives {}, scores {} {}\n", number, p.name,
                   p.current_level, p.GetItemCount("life"), p.GetScore(1), p.GetScore(2));
        return 1;
    }
    fmt::print("{}\n", number);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // What the store says goes to stderr; stdout is the numbers saved.
    spdlog::set_default_logger(spdlog::stderr_color_mt("store"));
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 3)
        return Write(argv[2]);
    if (command == "check" && argc == 4)
        return Check(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: zelk-store-writer write STORE | check STORE LAST\n");
    return 64;
}
