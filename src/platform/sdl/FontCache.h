#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace Zelk::Sdl {

// The game's fonts: the DejaVu faces of the system, opened at the pixel sizes asked for. A text's font
// name picks a face of that folder ("DejaVuSerif"); an empty or unknown name takes DejaVu Sans. Without the
// fonts (or without SDL_ttf) texts draw nothing, and the game says so once.
class FontCache {
public:
    static constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

    explicit FontCache(std::filesystem::path folder = kDejaVuFolder);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when no font can be had.
    TTF_Font* Font(std::string_view face, int pixelSize, bool bold);

    enum class Align { Left, Center, Right };
    // The text in white on transparent (the renderer tints it), lines broken at `wrapWidth` pixels when it
    // is above 0. The caller frees the surface. Null for an empty text or when there is no font.
    SDL_Surface* Render(std::string_view text, std::string_view face, int pixelSize, bool bold, int wrapWidth,
                        Align align);

    bool available() const { return ready_; }

private:
    std::filesystem::path FileFor(std::string_view face, bool bold) const;

    std::filesystem::path folder_;
    bool ready_ = false;
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts_; // by file and size
    std::set<std::string> missing_;
};

} // namespace Zelk::Sdl
