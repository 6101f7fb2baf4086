/*
 * Draws a level's board into a PNG from the command line. The command checks what it can first
 * (build support, picture size, level, output path) and only then calls the preview renderer,
 * whose error text decides between failure and success. Its messages go to stderr.
 */
#include "app/lab/LabCommand.h"
#include "lab/Preview.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

class RenderCommand : public LabCommand {
public:
    // Registered even in a build that cannot draw, with a help text that says so, so users learn
    // why instead of meeting an unknown command.
    RenderCommand(CLI::App& app, LabContext& context)
        : LabCommand(
              app.add_subcommand("render",
                                 Lab::Preview::Available()
                                     ? "Draw a level as it starts into a PNG (software renderer, no display)"
                                     : "Draw a level into a PNG: not available in this build (zelk-lab was "
                                       "built without SDL2)"),
              context) {
        command->add_option("LEVEL", level_, kLevelHelp)->required();
        command->add_option("--out", out_, "The PNG to write")->required();
        command
            ->add_option("--frames", frames_,
                         "Frames to step after the board is built (default: until it is still)")
            ->check(CLI::Range(0, 100000));
        command->add_option("--seed", seed_, "Seed of the world's random numbers")->capture_default_str();
        command->add_option("--size", size_, "Picture size in pixels, WIDTHxHEIGHT")->capture_default_str();
        command->add_flag("--overlay", overlay_,
                          "Draw over the board what it does not show: gravity arrows, generators (green), "
                          "teleports and their far ends (magenta), sugar drop exits (orange), walls (red)");
    }

    // Returns kUsage for input that cannot be used, 2 when the build has no renderer, 1 when
    // drawing fails and 0 once the picture is written.
    int Run(const Engine::Content* content) override {
        if (RefuseNow(context.start))
            return kUsage;
        if (!Lab::Preview::Available()) {
            fmt::print(stderr, "zelk-lab: render is not available in this build: zelk-lab was built without "
                               "SDL2 (install the SDL2 development packages, as scripts/deps does, and build "
                               "again)\n");
            return 2;
        }
        // The default "540x960" should come back as width 540 and height 960. The zeros are only
        // placeholders, since a size that does not parse ends the command.
        int width = 0, height = 0;
        if (!ParseSize(size_, width, height))
            return kUsage;
        const std::optional<Lab::LabLevel> l = Resolve(level_);
        if (!l)
            return kUsage;
        if (!CanWrite(out_, "--out"))
            return kUsage;
        // An empty string means success; anything else is the reason to print.
        const std::string error =
            Lab::Preview::Render(*content, context.data, *l, seed_, frames_, width, height, out_, overlay_);
        if (!error.empty()) {
            fmt::print(stderr, "zelk-lab: {}\n", error);
            return 1;
        }
        if (!context.quiet)
            fmt::print(stderr, "level {} written to {}\n", l->name, out_.generic_string());
        return 0;
    }

private:
    std::string level_;
    std::filesystem::path out_;
    bool overlay_ = false;
    // -1 lies outside the accepted range of 0 to 100000, so it can only mean that --frames was not
    // given. An explicit 0 stays a real request for no steps.
    int frames_ = -1;
    std::uint64_t seed_ = 1;
    // Held as text until Run, where ParseSize splits it into two numbers.
    std::string size_ = "540x960";
};

} // namespace

std::unique_ptr<LabCommand> AddRender(CLI::App& app, LabContext& context) {
    return std::make_unique<RenderCommand>(app, context);
}

} // namespace Zelk::LabCommands
