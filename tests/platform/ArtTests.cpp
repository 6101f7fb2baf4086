// The procedural art: rules for every sprite the content names, strict reading of the art direction, and
// pictures that tell their pieces apart.
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Resources.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtPainter.h"
#include "platform/sdl/SpriteAtlas.h"
#include "session/GameStart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelk::Sdl;
using ::testing::HasSubstr;

namespace {

const ArtBook& ShippedArt() {
    static const ArtBook art = ArtBook::Load(std::filesystem::path(ZELK_DATA_DIR) / "art.json");
    return art;
}

Pixmap Paint(const std::string& name) {
    return ArtPainter(ShippedArt().pixelsPerUnit).Paint(ShippedArt().Resolve(name));
}

// The share of pixels whose coverage differs clearly between two pictures of the same size.
double ShapeDifference(const Pixmap& a, const Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return 1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += std::abs(a.At(x, y).a - b.At(x, y).a) > 0.5f;
    return static_cast<double>(differ) / (a.width() * a.height());
}

double ColourDifference(const Pixmap& a, const Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return 1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Engine::Color p = a.At(x, y);
            const Engine::Color q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (a.width() * a.height());
}

} // namespace

TEST(Art, EverySpriteTheContentNamesHasARule) {
    const Engine::Content& content = Zelk::GameStart::LoadContent(ZELK_DATA_DIR);
    ASSERT_FALSE(content.sprites().empty());
    for (const Engine::SpriteInfo& sprite : content.sprites())
        EXPECT_TRUE(ShippedArt().FindRule(sprite.name))
            << "no rule in data/art.json draws '" << sprite.name << "' (" << sprite.description << ")";
}

TEST(Art, PatternsMatchNamesAndCaptureTheirColourAndNumber) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
        const char* colour;
        int number;
    };
    const Case cases[] = {
        {"Slot", "Slot", true, "", -1},
        {"Slot", "SlotEmpty", false, "", -1},
        {"Chip{colour}", "ChipRed", true, "Red", -1},
        {"Chip{colour}", "ChipPink", false, "", -1},
        {"Chip{colour}", "ChipRedGlow", false, "", -1},
        {"Block{n}", "Block12", true, "", 12},
        {"Block{n}", "Block", false, "", -1},
        {"Jelly*{n}", "JellyLayer2", true, "", 2},
        {"*Generator*", "SlotGenerator", true, "", -1},
        {"*Shard*", "Shard", true, "", -1},
        {"CrossBombArm{colour}", "CrossBombArmPurple", true, "Purple", -1},
    };
    for (const Case& c : cases) {
        ArtBook::Captures captures;
        EXPECT_EQ(ArtBook::Match(c.pattern, c.name, captures), c.matches) << c.pattern << " / " << c.name;
        if (!c.matches)
            continue;
        EXPECT_EQ(captures.colour, c.colour) << c.name;
        EXPECT_EQ(captures.number.value_or(-1), c.number) << c.name;
    }
}

TEST(Art, TheFirstMatchingRuleDrawsAndUnknownNamesAreLoud) {
    const ArtBook art = ArtBook::Parse(R"({
        "palette": {"Blue": "#4d80bf", "grey": "#808080"},
        "silhouettes": {"Red": "circle", "Green": "square", "Blue": "diamond", "Yellow": "star",
                        "Purple": "hexagon", "Orange": "triangle"},
        "rules": [
          {"match": "Block1", "shape": "block", "color": "grey", "size": [0.7, 0.7]},
          {"match": "Block{n}", "shape": "block", "color": "grey"},
          {"match": "Chip{colour}", "shape": "chip", "color": "{colour}"}
        ]})",
                                       "art.json");
    const SpriteArt first = art.Resolve("Block1");
    EXPECT_EQ(first.rule, 0);
    EXPECT_FLOAT_EQ(first.size.x, 0.7f);
    EXPECT_EQ(art.Resolve("Block2").rule, 1);
    EXPECT_EQ(art.Resolve("Block2").level, 2) << "the number in the name is the level";

    const SpriteArt chip = art.Resolve("ChipBlue");
    EXPECT_EQ(chip.colourId, 2);
    EXPECT_EQ(chip.silhouette, "diamond");
    EXPECT_NEAR(chip.color.b, 0xbf / 255.0f, 1e-3);

    const SpriteArt unknown = art.Resolve("Mystery");
    EXPECT_TRUE(unknown.fallback);
    EXPECT_EQ(unknown.shape, "fallback");
    EXPECT_EQ(unknown.label, "Mystery");
    const Pixmap p = ArtPainter(art.pixelsPerUnit).Paint(unknown);
    const Engine::Color middle = Pixmap::Unpremultiplied(p.At(p.width() / 2, p.height() / 3));
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_LT(middle.g, 0.1f);
    EXPECT_GT(middle.b, 0.9f) << "a name without a rule paints magenta";
}

TEST(Art, ABrokenArtFileNamesTheFileTheEntryAndTheField) {
    const std::string silhouettes = R"("silhouettes": {"Red": "circle", "Green": "square", "Blue": "diamond",
        "Yellow": "star", "Purple": "hexagon", "Orange": "triangle"})";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"{\"rules\": [", "art.json"},
        {"{" + silhouettes + R"(, "rules": [{"match": "Slot", "shape": "cel"}]})",
         "art.json: rule #1 (Slot): field shape: expected one of cell"},
        {"{" + silhouettes + R"(, "rules": [{"match": "Slot", "shape": "cell", "color": "nowhere"}]})",
         "art.json: rule #1 (Slot): field color: 'nowhere' is not in the palette"},
        {"{" + silhouettes + R"(, "rules": [{"match": "Slot", "shape": "cell", "color": "#12345"}]})",
         "art.json: rule #1 (Slot): field color:"},
        {"{" + silhouettes + R"(, "rules": [{"match": "Wall", "shape": "wall", "size": [0, 1]}]})",
         "art.json: rule #1 (Wall): field size: expected [width, height]"},
        {"{" + silhouettes + R"(, "rules": [{"match": "Wall", "shape": "wall", "colour": "#ffffff"}]})",
         "art.json: rule #1 (Wall): unknown field 'colour'"},
        {"{" + silhouettes + R"(, "rules": [{"shape": "wall"}]})", "art.json: rule #1: field match"},
        {R"({"silhouettes": {"Red": "circle"}, "rules": []})",
         "art.json: silhouettes: the colour Green has no silhouette"},
        {"{" + silhouettes + R"(, "palette": {"sky": "blue"}, "rules": []})", "art.json: palette entry sky:"},
    };
    for (const Case& c : cases) {
        try {
            ArtBook::Parse(c.text, "art.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.text;
        }
    }
}

TEST(Art, TheSixChipColoursDifferInShapeAsWellAsColour) {
    // Players who cannot tell the colours apart tell the outlines apart.
    std::vector<Pixmap> chips;
    for (const char* colour : ArtBook::kColours)
        chips.push_back(Paint(std::string("Chip") + colour));
    for (std::size_t i = 0; i < chips.size(); ++i)
        for (std::size_t j = i + 1; j < chips.size(); ++j)
            EXPECT_GT(ShapeDifference(chips[i], chips[j]), 0.04)
                << ArtBook::kColours[i] << " and " << ArtBook::kColours[j] << " have nearly the same outline";
}

TEST(Art, EachStageOfABlockAndOfJellyLooksDifferent) {
    const std::vector<std::vector<std::string>> stages{{"Block3", "Block2", "Block1"}, {"Jelly1", "Jelly2"}};
    for (const auto& names : stages)
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_GT(ColourDifference(Paint(names[i]), Paint(names[j])), 0.01)
                    << names[i] << " and " << names[j] << " look alike";
}

TEST(Art, EdgesAreAntiAliased) {
    const Pixmap chip = Paint("ChipRed");
    int partial = 0;
    for (int y = 0; y < chip.height(); ++y)
        for (int x = 0; x < chip.width(); ++x)
            partial += chip.At(x, y).a > 0.1f && chip.At(x, y).a < 0.9f;
    EXPECT_GT(partial, chip.width()) << "a round outline has a soft pixel all the way round";
}

TEST(Art, APngOfASpritesNameReplacesThePainting) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelk-art-override";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (folder / "sprites" / "ChipRed.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    const Engine::Resources data(folder);
    const Pixmap replaced =
        SpriteAtlas::Picture(ShippedArt(), ShippedArt().Resolve("ChipRed"), &data, nullptr);
    EXPECT_EQ(replaced.width(), 8);
    EXPECT_EQ(replaced.height(), 4);
    EXPECT_FLOAT_EQ(replaced.At(3, 2).b, 1);
    const Pixmap painted =
        SpriteAtlas::Picture(ShippedArt(), ShippedArt().Resolve("ChipBlue"), &data, nullptr);
    EXPECT_GT(painted.width(), 8) << "other sprites are still painted";

    // A name from content never reaches outside the data folder.
    const Pixmap outside =
        SpriteAtlas::Picture(ShippedArt(), ShippedArt().Resolve("../sprites/ChipRed"), &data, nullptr);
    EXPECT_NE(outside.width(), 8);
    std::filesystem::remove_all(folder);
}

TEST(Art, AWeedIsAnOpenGreenTuftNotABlock) {
    // A weed spreads over the board, so it must read as something growing: open between its blades,
    // thinning towards the tips, and green, where a block fills its square.
    const auto coverage = [](const Pixmap& p, int fromRow, int toRow) {
        double sum = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < p.width(); ++x)
                sum += p.At(x, y).a;
        return sum / (p.width() * (toRow - fromRow));
    };
    const Pixmap weed = Paint("Weed");
    const Pixmap block = Paint("Block3");
    const int h = weed.height();
    EXPECT_LT(coverage(weed, 0, h), 0.6);
    EXPECT_GT(coverage(block, 0, block.height()), 0.8);
    EXPECT_LT(coverage(weed, 0, h / 3), 0.6 * coverage(weed, 2 * h / 3, h)) << "the tips are thinner";

    double r = 0;
    double g = 0;
    double b = 0;
    for (int y = 0; y < 2 * h / 3; ++y) // above the earth it grows from
        for (int x = 0; x < weed.width(); ++x) {
            const Engine::Color c = weed.At(x, y);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
        }
    EXPECT_GT(g, 1.2 * r);
    EXPECT_GT(g, 1.2 * b);
}
