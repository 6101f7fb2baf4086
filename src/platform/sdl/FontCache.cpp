/*
 * Lays out text as white SDL surfaces through SDL_ttf. Render asks Font for an open font, Font
 * asks FileFor which file the face name stands for, and what Font opens stays in a map until the
 * destructor closes it. The constructor sets ready_ when SDL_ttf starts; while it is false, Font
 * returns null and Render passes that on.
 */
#include "platform/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <spdlog/spdlog.h>
#include <vector>

namespace Zelk::Sdl {

namespace {

// A font name comes from content, so it only ever picks a file of the font folder: letters, digits,
// '-' and '_', nothing that could walk out of it.
bool PlainName(std::string_view face) {
    // std::all_of is true for an empty range, so emptiness needs its own check.
    return !face.empty() && face.size() < 64 && std::all_of(face.begin(), face.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

} // namespace

FontCache::FontCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (TTF_Init() != 0) { // counted: every cache has its own start and end
        spdlog::warn("fonts: SDL_ttf does not start ({}): texts are not drawn", TTF_GetError());
        return;
    }
    ready_ = true;
    // A missing default file only warns: ready_ stays true, because other faces in the folder may
    // still open.
    if (!std::filesystem::exists(FileFor("", false)))
        spdlog::warn("fonts: {} is missing (Debian package fonts-dejavu-core): texts are not drawn",
                     FileFor("", false).string());
}

FontCache::~FontCache() {
    // Failed opens are stored as null, hence the check. Fonts must be closed before TTF_Quit ends
    // the library.
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    fonts_.clear();
    if (ready_)
        TTF_Quit();
}

// Tries the named face first: "DejaVuSerif" in bold looks for DejaVuSerif-Bold.ttf, then
// DejaVuSerif.ttf, then falls back to DejaVuSans-Bold.ttf. The fallback is returned without
// checking that it exists.
std::filesystem::path FontCache::FileFor(std::string_view face, bool bold) const {
    if (PlainName(face)) {
        const std::string base(face);
        const std::vector<std::string> candidates =
            bold ? std::vector<std::string>{base + "-Bold", base} : std::vector<std::string>{base};
        for (const std::string& candidate : candidates) {
            const std::filesystem::path file = folder_ / (candidate + ".ttf");
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec))
                return file;
        }
    }
    return folder_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* FontCache::Font(std::string_view face, int pixelSize, bool bold) {
    if (!ready_)
        return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    const std::string file = FileFor(face, bold).string();
    // Keyed by the resolved file, so names that fall back to the same file share one font.
    const auto key = std::make_tuple(file, pixelSize);
    if (const auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    TTF_Font* font = nullptr;
    if (!missing_.contains(file)) {
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            spdlog::warn("fonts: cannot open {}: {}", file, TTF_GetError());
            missing_.insert(file);
        }
    }
    // Null is stored too; missing_ stops other sizes from retrying and warning about the same
    // file.
    fonts_[key] = font;
    return font;
}

SDL_Surface* FontCache::Render(std::string_view text, std::string_view face, int pixelSize, bool bold,
                               int wrapWidth, Align align) {
    if (text.empty())
        return nullptr;
    TTF_Font* font = Font(face, pixelSize, bold);
    if (!font)
        return nullptr;
    // Alignment is state of the shared font, so it is set again before each layout.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    const std::string s(text);
    const SDL_Color white{255, 255, 255, 255};
    // A negative width would turn into a huge unsigned one; 0 breaks only at newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!surface)
        spdlog::debug("fonts: cannot lay out '{}': {}", s, TTF_GetError());
    return surface;
}

} // namespace Zelk::Sdl
