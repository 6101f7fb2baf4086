// libFuzzer target for the desktop's art direction (data/art.json): any bytes give an art book or one error
// naming the file, never a crash; a book that reads resolves and paints the shipped sprite names (at a low
// density, so an input stays quick).
//
//   scripts/fuzz builds and runs it over the shipped file.
#include "FuzzData.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtPainter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The sprite names of the shipped content, and a few that match no rule.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        const Engine::Content& content = ZelkFuzz::ShippedContent();
        std::vector<std::string> out{"", "NoSuchSprite", "Block99999999999", "ChipMauve"};
        for (const Engine::SpriteInfo& sprite : content.sprites())
            out.push_back(sprite.name);
        return out;
    }();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string>& names = Names();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zelk::Sdl::ArtBook book;
    try {
        book = Zelk::Sdl::ArtBook::Parse(text, "fuzz.json");
    } catch (const Engine::ContentError& e) {
        if (std::string(e.what()).find("fuzz.json") == std::string::npos || e.problems().empty())
            std::abort();
        return 0;
    }
    const Zelk::Sdl::ArtPainter painter(8);
    for (const std::string& name : names) {
        const Zelk::Sdl::SpriteArt art = book.Resolve(name);
        if (art.fallback != (art.rule < 0))
            std::abort();
        (void)painter.Paint(art);
    }
    return 0;
}
