#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace Engine {
class DebugPanel;
}

namespace Zelk::Sdl {

class FontCache;

// The developer console over the game (F1): the debug panel's values by group, and its actions as
// buttons down the right edge. A click on a button runs its action and goes no further.
class DebugOverlay {
public:
    bool visible = false;

    void Draw(SDL_Renderer* renderer, FontCache& fonts, const Engine::DebugPanel& panel, int width,
              int height);
    // A press at window pixel (x, y) from the top left; true when it hit a button (and ran its action).
    bool Press(const Engine::DebugPanel& panel, int x, int y) const;
    // Changes in the panel that should redraw the overlay.
    static std::uint64_t Fingerprint(const Engine::DebugPanel& panel);

private:
    struct Button {
        int x, y, w, h;
        std::string label;
    };
    std::vector<Button> buttons_;
};

} // namespace Zelk::Sdl
