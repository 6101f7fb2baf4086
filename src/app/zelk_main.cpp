// The desktop game. Until the window lands, this runs the headless world for a moment and says so.
#include "engine/Log.h"
#include "engine/World.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    CLI::App app{"Zelk, a match-three puzzle game"};
    int level = 1;
    std::uint64_t seed = 1;
    app.add_option("--level", level, "Level to start")->capture_default_str();
    app.add_option("--seed", seed, "Seed for the random numbers")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    Engine::SetupLogging();
    Engine::World world({seed});
    for (int i = 0; i < 60; ++i)
        world.Step();
    fmt::print("Zelk ran its world headless for {} frames ({:.2f} s of game time).\n"
               "The desktop window comes with the desktop build; for now use the tests or zelk-lab.\n",
               world.time().frameCount, world.time().time);
    (void)level;
    return 0;
}
