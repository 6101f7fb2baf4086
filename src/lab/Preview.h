#pragma once

#include "lab/LabLevel.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {
class Content;
class World;
} // namespace Engine

namespace Zelk::Lab {

// A picture of a level as it starts, drawn by the desktop renderer on a software surface.
class Preview {
public:
    // False in a build without the desktop renderer.
    static bool Available();

    // Draws the world as it is now, at its screen size. Returns an empty text, or what went wrong.
    static std::string Shot(const Engine::Content& content, const std::filesystem::path& dataDir,
                            const Engine::World& world, const std::filesystem::path& out);

    // Builds the level, lets it settle (or steps `frames` frames after the board is built, when given),
    // and writes the picture; with `overlay`, the board's gravity, generators, teleports, exits and walls
    // drawn over it. Returns an empty text, or what went wrong.
    static std::string Render(const Engine::Content& content, const std::filesystem::path& dataDir,
                              const LabLevel& level, std::uint64_t seed, int frames, int width, int height,
                              const std::filesystem::path& out, bool overlay = false);

    // The game's icon for the desktop's menu, `size` pixels square, from the data folder's art.
    static std::string Icon(const std::filesystem::path& dataDir, int size, const std::filesystem::path& out);
};

} // namespace Zelk::Lab
