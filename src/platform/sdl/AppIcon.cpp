/*
 * Composes a square icon from the art book's sprites and can write it as a PNG. Paint fills a two
 * by two grid, laying a cell and then a chip in each quarter; Save paints afresh and hands the
 * pixels to SDL_image.
 */
#include "platform/sdl/AppIcon.h"

#include "platform/sdl/ArtPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>

namespace Zelk::Sdl {

namespace {

// Lays a painted sprite over the icon with its top left corner at (left, top).
void Place(Pixmap& icon, const Pixmap& sprite, int left, int top) {
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            icon.Blend(left + x, top + y, Pixmap::Unpremultiplied(sprite.At(x, y)), 1);
}

} // namespace

Pixmap AppIcon::Paint(const ArtBook& art, int size) {
    size = std::clamp(size, 16, ArtPainter::kMaxSide);
    Pixmap icon(size, size);
    const int half = size / 2;
    // The cell's width sets the scale for the chips too. With size 64, half is 32, and a cell 2
    // units wide is painted at 16 pixels per unit. The lower bound of 0.01 keeps the division away
    // from 0.
    const SpriteArt cell = art.Resolve("Slot");
    // Painted so that two cells fill the icon's side.
    const ArtPainter painter(static_cast<float>(half) / std::max(cell.size.x, 0.01f));
    const Pixmap cellPixmap = painter.Paint(cell);
    constexpr std::array<const char*, 4> chips{"ChipRed", "ChipBlue", "ChipGreen", "ChipYellow"};
    // The quarters go row by row: i = 2 gives left 0 and top half, the lower left. The cell goes
    // down before the chip, which would otherwise be covered.
    for (int i = 0; i < 4; ++i) {
        const int left = (i % 2) * half;
        const int top = (i / 2) * half;
        Place(icon, cellPixmap, left + (half - cellPixmap.width()) / 2,
              top + (half - cellPixmap.height()) / 2);
        const Pixmap chip = painter.Paint(art.Resolve(chips[static_cast<std::size_t>(i)]));
        Place(icon, chip, left + (half - chip.width()) / 2, top + (half - chip.height()) / 2);
    }
    return icon;
}

bool AppIcon::Save(const ArtBook& art, int size, const std::filesystem::path& file, std::string& error) {
    const Pixmap icon = Paint(art, size);
    std::vector<std::uint8_t> bytes = icon.ToRgba8();
    // The surface borrows the memory of bytes instead of copying it, so bytes must stay alive and
    // unresized until SDL_FreeSurface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), icon.width(), icon.height(), 32,
                                                              icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make the icon's picture: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok)
        error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace Zelk::Sdl
