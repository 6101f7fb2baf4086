/*
 * Paints the game's icon into a square PNG through Lab::Preview::Icon and turns the outcome into
 * an exit code: 0 when it is written, 2 when --out cannot be written, 1 when the painting fails.
 */
#include "app/lab/LabCommand.h"
#include "lab/Preview.h"

#include <fmt/format.h>

namespace Zelk::LabCommands {

namespace {

class IconCommand : public LabCommand {
public:
    IconCommand(CLI::App& app, LabContext& context)
        : LabCommand(app.add_subcommand("icon", "Paint the game's icon for the desktop's menu into a PNG"),
                     context) {
        command->add_option("--out", out_, "The PNG to write")->required();
        command->add_option("--size", size_, "Width and height in pixels")
            ->capture_default_str()
            ->check(CLI::Range(16, 1024));
    }

    // Icon gets the data folder as a path, so the command asks for no loaded content.
    bool NeedsContent() const override { return false; }

    int Run(const Engine::Content*) override {
        if (!CanWrite(out_, "--out"))
            return kUsage;
        // The result is an error text; an empty one means success.
        if (const std::string error = Lab::Preview::Icon(context.data, size_, out_); !error.empty()) {
            fmt::print(stderr, "zelk-lab: {}\n", error);
            return 1;
        }
        return 0;
    }

private:
    std::filesystem::path out_;
    int size_ = 256;
};

} // namespace

std::unique_ptr<LabCommand> AddIcon(CLI::App& app, LabContext& context) {
    return std::make_unique<IconCommand>(app, context);
}

} // namespace Zelk::LabCommands
