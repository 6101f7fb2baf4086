#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace Zelk::Sdl {

class FontLookup;

// The game's fonts, opened at the pixel sizes asked for. A text's font name picks a face ("DejaVuSerif"); an
// empty or unknown name takes DejaVu Sans. Faces are found through fontconfig, wherever the system keeps
// them, else in the folder where Debian's fonts-dejavu-core puts them (a system without fontconfig, or
// `useFontconfig` false). Without the fonts (or without SDL_ttf) texts draw nothing, and the game says so
// once.
class FontCache {
public:
    static constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

    explicit FontCache(std::filesystem::path folder = kDejaVuFolder, bool useFontconfig = true);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when no font can be had. The face is set to the size until the next call.
    TTF_Font* Font(std::string_view face, int pixelSize, bool bold);

    enum class Align { Left, Center, Right };
    // The text in white on transparent (the renderer tints it), lines broken at `wrapWidth` pixels when it
    // is above 0. The caller frees the surface. Null for an empty text or when there is no font.
    SDL_Surface* Render(std::string_view text, std::string_view face, int pixelSize, bool bold, int wrapWidth,
                        Align align);

    bool available() const { return ready_; }

    // The file a face is drawn with (what Font opens).
    std::filesystem::path FileFor(std::string_view face, bool bold);

private:
    std::filesystem::path FolderFileFor(const std::string& face, bool bold) const;

    std::filesystem::path folder_;
    std::unique_ptr<FontLookup> lookup_; // null: the folder alone
    bool ready_ = false;
    std::map<std::tuple<std::string, bool>, std::filesystem::path> files_; // by face and boldness
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts_;              // by file (and size)
    std::map<std::string, int> sizes_; // the size each file's face is set to
    std::set<std::string> missing_;
};

} // namespace Zelk::Sdl
