// The desktop game's fonts: found through fontconfig wherever the system keeps them, else in the DejaVu
// folder of Debian's fonts-dejavu-core.
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FontLookup.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the same table twice, once through fontconfig and once from the folder alone, so both ways
// of finding a font must agree on the file for each face.
TEST(Fonts, ContentNamesAFaceByItsFamilyAndGetsDejaVuSansForAnyOther) {
    if (!fs::exists(fs::path(Zelk::Sdl::FontCache::kDejaVuFolder) / "DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // An empty face asks for the default font. DejaVuSerif, bold, must give DejaVuSerif-Bold.ttf,
    // while an unknown name falls back to DejaVuSans.ttf.
    struct Case {
        const char* face;
        bool bold;
        const char* file;
    };
    // The last face is a path rather than a name. It has to be treated like any other unknown face
    // and must not be joined to the folder.
    const Case cases[] = {
        {"", false, "DejaVuSans.ttf"},
        {"", true, "DejaVuSans-Bold.ttf"},
        {"DejaVuSansMono", false, "DejaVuSansMono.ttf"},
        {"DejaVuSerif", true, "DejaVuSerif-Bold.ttf"},
        {"NoSuchFace", false, "DejaVuSans.ttf"},
        {"../../../etc/passwd", false, "DejaVuSans.ttf"},
    };
    for (const bool fontconfig : {true, false}) {
        Zelk::Sdl::FontCache fonts(Zelk::Sdl::FontCache::kDejaVuFolder, fontconfig);
        for (const Case& c : cases)
            EXPECT_EQ(fonts.FileFor(c.face, c.bold).filename(), c.file)
                << c.face << (c.bold ? " bold" : "")
                << (fontconfig ? " through fontconfig" : " in the folder");
    }
}

TEST(Fonts, FontconfigFindsOnlyTheFamilyAskedFor) {
    const Zelk::Sdl::FontLookup fonts;
    // Find gives an empty path both without fontconfig and without the font, so one check covers
    // both reasons to skip.
    if (fonts.Find("DejaVu Sans", false).empty())
        GTEST_SKIP() << "no fontconfig in this build, or no DejaVu Sans on this system";
    // The family is matched whatever its case.
    EXPECT_EQ(fonts.Find("dejavu sans mono", false).filename(), "DejaVuSansMono.ttf");
    // The name also matches without its space, which lets content write DejaVuSans for the family
    // DejaVu Sans.
    EXPECT_EQ(fonts.Find("DejaVuSans", true).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(fonts.Find("No Such Family", false).empty()) << "not fontconfig's nearest";
    EXPECT_TRUE(fonts.Find("", false).empty());
}

TEST(Fonts, AFaceTheSystemLacksIsTakenFromTheFolder) {
    const fs::path sans = fs::path(Zelk::Sdl::FontCache::kDejaVuFolder) / "DejaVuSans.ttf";
    if (!fs::exists(sans))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Zelk::Testing::TempFolder folder("zelk-fonts");
    // Only the file is called GameFace; the family inside it is still DejaVu Sans, so the face can
    // be found by file name alone.
    fs::copy_file(sans, folder.path() / "GameFace.ttf");
    Zelk::Sdl::FontCache fonts(folder.path());
    EXPECT_EQ(fonts.FileFor("GameFace", false), folder.path() / "GameFace.ttf");
    EXPECT_EQ(fonts.FileFor("GameFace", true), folder.path() / "GameFace.ttf") << "no bold face: the regular";
    EXPECT_NE(fonts.Font("GameFace", 20, false), nullptr);
}

// One face serves every size: set to another size and back, it draws as a face opened at that size.
TEST(Fonts, AFaceSetToEverySizeDrawsAsOneOpenedAtThatSize) {
    if (!fs::exists(fs::path(Zelk::Sdl::FontCache::kDejaVuFolder) / "DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Takes ownership of the surface and frees it. A null surface gives an empty vector.
    auto pixels = [](SDL_Surface* s) {
        std::vector<std::uint8_t> out;
        if (!s)
            return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are copied one by one because the pitch may be longer than the width times four
            // bytes.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            out.insert(out.end(), row, row + rgba->w * 4);
        }
        out.push_back(static_cast<std::uint8_t>(rgba->w));
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return out;
    };
    Zelk::Sdl::FontCache shared(Zelk::Sdl::FontCache::kDejaVuFolder, false);
    // 20 and 34 come back after other sizes, which shows whether the shared face keeps anything
    // from the size before.
    for (const int size : {20, 34, 12, 20, 34}) {
        Zelk::Sdl::FontCache fresh(Zelk::Sdl::FontCache::kDejaVuFolder, false);
        const auto want =
            pixels(fresh.Render("Level 12", "", size, false, 0, Zelk::Sdl::FontCache::Align::Left));
        // Without this check two failed renderings would both be empty and compare as equal.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(pixels(shared.Render("Level 12", "", size, false, 0, Zelk::Sdl::FontCache::Align::Left)),
                  want)
            << "at " << size << " pixels";
    }
}

} // namespace
