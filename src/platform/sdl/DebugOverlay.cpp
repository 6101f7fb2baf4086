/*
 * Draws a see-through console over the finished scene and turns clicks on it into panel actions.
 * Draw lays out the buttons afresh and remembers their rectangles; Press tests a click against
 * those, so it can hit only what the last Draw placed. Fingerprint lets the caller notice changed
 * values or labels and draw again.
 */
#include "platform/sdl/DebugOverlay.h"

#include "engine/DebugPanel.h"
#include "platform/sdl/FontCache.h"

#include <SDL.h>
#include <algorithm>
#include <map>

namespace Zelk::Sdl {

namespace {

constexpr int kLine = 18;
constexpr int kMargin = 8;

// The texture lives for this one call; a text that cannot be rendered or uploaded is left out.
void Text(SDL_Renderer* renderer, FontCache& fonts, const std::string& text, int x, int y, SDL_Color color,
          bool bold = false) {
    SDL_Surface* s = fonts.Render(text, "DejaVuSansMono", kLine - 4, bold, 0, FontCache::Align::Left);
    if (!s)
        return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    if (t) {
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        const SDL_Rect where{x, y, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &where);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}

} // namespace

std::uint64_t DebugOverlay::Fingerprint(const Engine::DebugPanel& panel) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const std::string& s) {
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        // Closes each string with a byte UTF-8 never contains, so "ab", "c" and "a", "bc" hash
        // differently.
        h = (h ^ 0xff) * 1099511628211ULL;
    };
    for (const auto& v : panel.values()) {
        mix(v.key);
        mix(v.value);
    }
    for (const auto& d : panel.delegates())
        mix(d.label);
    return h;
}

void DebugOverlay::Draw(SDL_Renderer* renderer, FontCache& fonts, const Engine::DebugPanel& panel, int width,
                        int height) {
    // Cleared before the visibility test, so a hidden overlay keeps no old buttons.
    buttons_.clear();
    if (!visible)
        return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 10, 14, 20, 200);
    const SDL_Rect shade{0, 0, width, height};
    SDL_RenderFillRect(renderer, &shade);

    // The map sorts groups by name; within a group the panel's order stays.
    std::map<std::string, std::vector<const Engine::DebugPanel::Value*>> groups;
    for (const auto& v : panel.values())
        groups[v.group].push_back(&v);
    int y = kMargin;
    Text(renderer, fonts, "Debug panel (F1 closes)", kMargin, y, {255, 220, 120, 255}, true);
    y += kLine + 4;
    for (const auto& [group, values] : groups) {
        Text(renderer, fonts, group.empty() ? "-" : group, kMargin, y, {140, 200, 255, 255}, true);
        y += kLine;
        for (const auto* v : values) {
            Text(renderer, fonts, "  " + v->key + ": " + v->value, kMargin, y, {230, 230, 230, 255});
            y += kLine;
            if (y > height - kLine)
                break;
        }
    }

    int by = kMargin;
    // At width 1280 a button is 220 wide; at 600 it is 200 and starts at x 392.
    const int bw = std::min(220, width / 3);
    for (const auto& d : panel.delegates()) {
        const Button b{width - bw - kMargin, by, bw, kLine + 6, d.label};
        SDL_SetRenderDrawColor(renderer, 60, 90, 140, 230);
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_RenderFillRect(renderer, &r);
        Text(renderer, fonts, d.label, b.x + 6, b.y + 3, {255, 255, 255, 255});
        buttons_.push_back(b);
        by += b.h + 4;
    }
}

bool DebugOverlay::Press(const Engine::DebugPanel& panel, int x, int y) const {
    if (!visible)
        return false;
    // Right and bottom edges are exclusive: the first button covers y 8 to 31, the next starts at
    // 36, and the gap hits nothing.
    for (const Button& b : buttons_)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h)
            return panel.Invoke(b.label);
    return false;
}

} // namespace Zelk::Sdl
