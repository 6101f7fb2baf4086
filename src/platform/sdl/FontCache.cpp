/*
 * Turns a text and a face name into a white SDL surface in three steps, two of them cached. Render
 * asks Font for an open face, Font asks FileFor for its path, and FileFor tries fontconfig, then
 * the folder. Paths and faces are kept until the cache is destroyed, failures included, so a font
 * installed meanwhile goes unnoticed. Open faces are shared between calls, so a TTF_Font got from
 * one call may change with the next.
 */
#include "platform/sdl/FontCache.h"

#include "platform/sdl/FontLookup.h"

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
    // The limit is 1 to 63 characters. "DejaVuSans-Bold" passes; "../x" fails on the dot, and
    // "DejaVu Sans" on its space.
    return !face.empty() && face.size() < 64 && std::all_of(face.begin(), face.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

} // namespace

FontCache::FontCache(std::filesystem::path folder, bool useFontconfig)
    : folder_(std::move(folder)), lookup_(useFontconfig ? std::make_unique<FontLookup>() : nullptr) {
    if (TTF_Init() != 0) { // counted: every cache has its own start and end
        spdlog::warn("fonts: SDL_ttf does not start ({}): texts are not drawn", TTF_GetError());
        return;
    }
    ready_ = true;
    // An empty face resolves to the default one, so this checks the file that unknown names end up
    // with.
    if (const std::filesystem::path file = FileFor("", false); !std::filesystem::exists(file))
        spdlog::warn("fonts: no DejaVu Sans through fontconfig, and {} is missing (Debian package "
                     "fonts-dejavu-core): texts are not drawn",
                     file.string());
}

// Faces have to be closed before TTF_Quit ends the library. Null entries are remembered failures
// and own nothing.
FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    fonts_.clear();
    if (ready_)
        TTF_Quit();
}

// A name that is not plain becomes empty here, so all such names share the default face's entry.
// For "DejaVuSerif" in bold the order is fontconfig, DejaVuSerif-Bold.ttf, DejaVuSerif.ttf, then
// the same for DejaVuSans. The path returned need not exist.
std::filesystem::path FontCache::FileFor(std::string_view face, bool bold) {
    const std::string name = PlainName(face) ? std::string(face) : std::string();
    const auto key = std::make_tuple(name, bold);
    if (const auto found = files_.find(key); found != files_.end())
        return found->second;
    std::filesystem::path file;
    const char* found = "through fontconfig";
    for (const std::string& candidate : {name, std::string("DejaVuSans")}) {
        if (candidate.empty())
            continue;
        if (lookup_)
            file = lookup_->Find(candidate, bold);
        if (file.empty()) {
            file = FolderFileFor(candidate, bold);
            found = "in the font folder";
        }
        if (!file.empty())
            break;
    }
    if (file.empty()) // reported by the constructor, and by Font when it cannot be opened
        file = folder_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    spdlog::debug("fonts: {}{} is {} ({})", name.empty() ? "the default face" : name, bold ? " bold" : "",
                  file.string(), found);
    files_[key] = file;
    return file;
}

// A bold face without a file of its own falls back to the regular file. The error code keeps an
// unreadable folder from throwing.
std::filesystem::path FontCache::FolderFileFor(const std::string& face, bool bold) const {
    const std::vector<std::string> candidates =
        bold ? std::vector<std::string>{face + "-Bold", face} : std::vector<std::string>{face};
    for (const std::string& candidate : candidates) {
        const std::filesystem::path file = folder_ / (candidate + ".ttf");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

TTF_Font* FontCache::Font(std::string_view face, int pixelSize, bool bold) {
    if (!ready_)
        return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 512);
    const std::string file = FileFor(face, bold).string();
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    // One face per file, set to the size asked for: a face opened at every size a text takes (forty on
    // the map alone) held its own copy of the font's tables, some 150 KB each.
    const auto key = std::make_tuple(file, 0);
#else
    const auto key = std::make_tuple(file, pixelSize);
#endif
    // A null face counts as found too, so a failed open is not repeated.
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
        // The size is recorded only once SDL_ttf has accepted it, so a failed change is tried
        // again on the next call.
        if (found->second && sizes_[file] != pixelSize && TTF_SetFontSize(found->second, pixelSize) == 0)
            sizes_[file] = pixelSize;
#endif
        return found->second;
    }
    TTF_Font* font = nullptr;
    // Where each size has its own key, a bad file would otherwise be opened and warned about once
    // per size.
    if (!missing_.contains(file)) {
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            spdlog::warn("fonts: cannot open {}: {}", file, TTF_GetError());
            missing_.insert(file);
        }
    }
    fonts_[key] = font;
    sizes_[file] = pixelSize;
    return font;
}

SDL_Surface* FontCache::Render(std::string_view text, std::string_view face, int pixelSize, bool bold,
                               int wrapWidth, Align align) {
    if (text.empty())
        return nullptr;
    TTF_Font* font = Font(face, pixelSize, bold);
    if (!font)
        return nullptr;
    // Alignment belongs to the face, which other texts use as well, so it is set before every
    // drawing.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string s(text);
    const SDL_Color white{255, 255, 255, 255};
    // A negative width would turn into a huge unsigned one; as 0 it breaks lines only at newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!surface)
        spdlog::debug("fonts: cannot lay out '{}': {}", s, TTF_GetError());
    return surface;
}

} // namespace Zelk::Sdl
