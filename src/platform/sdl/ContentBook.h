#pragma once

#include "engine/ContentProblems.h"
#include "engine/Resources.h"

#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace Zelk::Sdl {

// Reads one of the desktop game's books (the art direction, ArtBook; the sound recipes, SoundBook) the way
// every content file comes in (Resources::ReadContent of its folder: no link out, a size cap) and parses
// it with the book's own Parse. Throws Engine::ContentError listing every problem (file, entry, field).
template <class Book> Book LoadBook(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text =
        Engine::Resources(file.parent_path()).ReadContent(file.filename().string(), why);
    if (!text)
        throw Engine::ContentError(fmt::format("{}: cannot be read", file.string()),
                                   {fmt::format("{}: {}", file.string(), why)});
    return Book::Parse(*text, file.string());
}

} // namespace Zelk::Sdl
