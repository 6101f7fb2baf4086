#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class World;
}

namespace Zelk::Web {

// What the page asked for, from its address (index.html?level=1&seed=7&frames=300).
struct WebOptions {
    int level = 0;                     // 0: as a player starts it, with the consent question first
    std::optional<std::uint64_t> seed; // none: a fresh seed per visit (logged)
    // Set: a picture of a moment, as `zelk --screenshot` takes it: that many frames of 1/60 s stepped at
    // once, drawn, and then held. The player's store is not touched.
    std::optional<int> frames;
};

// The game in a browser page: the desktop's drawing, fonts, input and sound code (SDL built for the web,
// drawing on the page's canvas), paced by the browser's animation frames instead of a loop of its own, with
// the player's store in the page's IndexedDB.
class WebGame {
public:
    // Loads the content (preloaded into the module's file system at /data), opens the canvas and hands the
    // frames to the browser; returns at once. Non-zero when the game cannot start (it has said why).
    static int Start(const WebOptions& options);

    // Figures for the page: the frame logic (milliseconds of world steps, mean over the frames stepped)
    // and what is shown, as a JSON object.
    static std::string Figures();

    // The running game's world; null before Start.
    static Engine::World* World();
};

} // namespace Zelk::Web
