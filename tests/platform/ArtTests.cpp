// The procedural art: rules for every sprite the content names, strict reading of the art direction, and
// pictures that tell their pieces apart.
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Resources.h"
#include "game/GameStart.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtPainter.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/SpriteAtlas.h"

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

// The book is read once, on the first call, and shared by the tests of this file.
const ArtBook& ShippedArt() {
    static const ArtBook art = LoadBook<ArtBook>(std::filesystem::path(ZELK_DATA_DIR) / "art.json");
    return art;
}

// Resolves the name and paints it in full size directly, past the atlas with its cache and its PNG
// replacements. A name without a rule does not fail here but comes out as the fallback picture.
Pixmap Paint(const std::string& name) {
    return ArtPainter(ShippedArt().pixelsPerUnit).Paint(ShippedArt().Resolve(name));
}

// The share of pixels whose coverage differs clearly between two pictures of the same size.
double ShapeDifference(const Pixmap& a, const Pixmap& b) {
    // Pictures of unequal size cannot be laid over each other and count as wholly different, so a
    // test that asks for a least difference passes on the size alone.
    if (a.width() != b.width() || a.height() != b.height())
        return 1;
    // A pixel counts when its coverage differs by more than a half: 0.1 against 0.9 does, 0.2
    // against 0.6 does not. Slightly shifted soft edges therefore add little.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += std::abs(a.At(x, y).a - b.At(x, y).a) > 0.5f;
    return static_cast<double>(differ) / (a.width() * a.height());
}

// The mean over the pixels of the summed red, green and blue differences, so 0 for equal pictures
// and at most 3 for channels between 0 and 1. The pixels are premultiplied, so a change of
// coverage shows here too, although alpha itself is not added.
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
    // An empty list would let the loop below pass without checking a single name.
    ASSERT_FALSE(content.sprites().empty());
    // The rule is looked up with FindRule because Resolve answers an unknown name with the
    // fallback and would hide the gap.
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
        // -1 stands for no number captured, as in the value_or below.
        int number;
    };
    // A pattern has to use up the whole name, so "ChipRedGlow" fails on what is left after Red.
    // {colour} takes only known colours, which rules out Pink, and {n} needs at least one digit
    // and takes them all, giving 12 for "Block12". A star may also match nothing: "*Shard*" fits
    // "Shard".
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
        {"Jelly**{n}", "JellyLayer2", true, "", 2},
    };
    for (const Case& c : cases) {
        ArtBook::Captures captures;
        EXPECT_EQ(ArtBook::Match(c.pattern, c.name, captures), c.matches) << c.pattern << " / " << c.name;
        // What a failed match leaves in the captures is not laid down, so it is not checked.
        if (!c.matches)
            continue;
        EXPECT_EQ(captures.colour, c.colour) << c.name;
        EXPECT_EQ(captures.number.value_or(-1), c.number) << c.name;
    }
}

// Patterns of many stars (the fuzzer wrote "Ladybird" and 130 stars before "Wing{colour}") once took time
// growing exponentially with the stars, and the game's start never ended.
TEST(Art, PatternsOfManyStarsMatchAtOnce) {
    std::string stars(130, '*');
    // Forty times "*a" asks for at least 40 letters a. A name of 39 falls one short, while in one
    // of 60 the stars take up the 20 to spare.
    std::string alternating;
    for (int i = 0; i < 40; ++i)
        alternating += "*a";
    struct Case {
        std::string pattern;
        std::string name;
        bool matches;
    };
    // The hard cases are those that fail at the very end, such as 80 letters a and then c where b
    // is wanted: a matcher that goes back over each choice would try every way of sharing the
    // letters among the stars.
    const Case cases[] = {
        {"Ladybird" + stars + "Wing{colour}", "LadybirdLeftWingRed", true},
        {"Ladybird" + stars + "Wing{colour}", "LadybirdLeftWingRedX", false},
        {alternating, std::string(39, 'a'), false},
        {alternating, std::string(60, 'a'), true},
        {alternating + "b", std::string(80, 'a') + "b", true},
        {alternating + "b", std::string(80, 'a') + "c", false},
    };
    // No time is measured. A matcher that grows exponentially would simply not come to an end
    // here.
    for (const Case& c : cases) {
        ArtBook::Captures captures;
        EXPECT_EQ(ArtBook::Match(c.pattern, c.name, captures), c.matches) << c.pattern << " / " << c.name;
    }
}

TEST(Art, TheFirstMatchingRuleDrawsAndUnknownNamesAreLoud) {
    // Both block rules fit "Block1", so only their order decides between them. All six colours
    // have a silhouette because a book that lacks one is refused.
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
    // The rule is an index from zero, whereas the error messages for a broken file count from #1.
    EXPECT_EQ(first.rule, 0);
    EXPECT_FLOAT_EQ(first.size.x, 0.7f);
    EXPECT_EQ(art.Resolve("Block2").rule, 1);
    EXPECT_EQ(art.Resolve("Block2").level, 2) << "the number in the name is the level";

    const SpriteArt chip = art.Resolve("ChipBlue");
    EXPECT_EQ(chip.colourId, 2);
    EXPECT_EQ(chip.silhouette, "diamond");
    // 0xbf is 191, and 191 / 255 is about 0.749.
    EXPECT_NEAR(chip.color.b, 0xbf / 255.0f, 1e-3);

    const SpriteArt unknown = art.Resolve("Mystery");
    EXPECT_TRUE(unknown.fallback);
    EXPECT_EQ(unknown.shape, "fallback");
    EXPECT_EQ(unknown.label, "Mystery");
    const Pixmap p = ArtPainter(art.pixelsPerUnit).Paint(unknown);
    // The colour is divided by its coverage first, so the limits below judge the paint itself and
    // not paint times alpha.
    const Engine::Color middle = Pixmap::Unpremultiplied(p.At(p.width() / 2, p.height() / 3));
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_LT(middle.g, 0.1f);
    EXPECT_GT(middle.b, 0.9f) << "a name without a rule paints magenta";
}

TEST(Art, ABrokenArtFileNamesTheFileTheEntryAndTheField) {
    // Shared by the cases that break something else: without a full set the book would be refused
    // for its silhouettes, and not for the mistake under test.
    const std::string silhouettes = R"("silhouettes": {"Red": "circle", "Green": "square", "Blue": "diamond",
        "Yellow": "star", "Purple": "hexagon", "Orange": "triangle"})";
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each expected text is only a part of the message. For the broken JSON it is just the file
    // name, which leaves the parser free in its wording. A rule is named by its number and its
    // match, and by the number alone when the match is what is missing.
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
            // Reached only if the broken text was accepted. An exception of another type is not
            // caught below and fails the test as well.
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
    // Starting j after i compares each pair once, 15 pairs for six colours. The limit of 0.04 asks
    // that more than 4 pixels in 100 are clearly covered in one chip and not in the other.
    for (std::size_t i = 0; i < chips.size(); ++i)
        for (std::size_t j = i + 1; j < chips.size(); ++j)
            EXPECT_GT(ShapeDifference(chips[i], chips[j]), 0.04)
                << ArtBook::kColours[i] << " and " << ArtBook::kColours[j] << " have nearly the same outline";
}

TEST(Art, EachStageOfABlockAndOfJellyLooksDifferent) {
    // Stages are compared only within their own list, which makes three pairs of blocks and one of
    // jelly. Colour is the measure, so stages that share an outline can still tell themselves
    // apart.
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
    // The limit grows with the picture. A closed outline crosses each column it spans at least
    // twice, so more than one soft pixel per column is a modest demand.
    EXPECT_GT(partial, chip.width()) << "a round outline has a soft pixel all the way round";
}

TEST(Art, APngOfASpritesNameReplacesThePainting) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelk-art-override";
    // The folder has a fixed name, so whatever a run that stopped halfway left behind is cleared
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sprites");
    // A size of 8 by 4 is far from that of a painted chip, so the width alone tells which picture
    // came back. The blue fill does the same for the colour, as the sprite it replaces is red.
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
    // Joined to the sprites folder as it stands, this name would lead back to the same PNG. A
    // width other than 8 shows that it was not followed.
    EXPECT_NE(outside.width(), 8);
    std::filesystem::remove_all(folder);
}

TEST(Art, AWeedIsAnOpenGreenTuftNotABlock) {
    // A weed spreads over the board, so it must read as something growing: open between its blades,
    // thinning towards the tips, and green, where a block fills its square.
    const auto coverage = [](const Pixmap& p, int fromRow, int toRow) {
        // The mean alpha of the rows from fromRow up to but not including toRow, with row 0 at the
        // top. The range must hold at least one row, or the division is by zero.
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

    // The sums are weighted by alpha, so solid pixels count for more than soft ones. They are only
    // compared with each other, which is why they are never divided by the number of pixels.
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

namespace {

// The bytes of a picture as the atlas made them when it kept a whole picture in floats: both rounds of
// the transparent border's fill over the whole picture at once.
std::vector<std::uint8_t> WholeRgba8(const Pixmap& p) {
    // This is the plain reference that the band painter is measured against. It follows the steps
    // one after another over the whole picture: take the colour out of the coverage, spread it
    // into the transparent border, then round to bytes.
    const std::size_t count = static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height());
    std::vector<Engine::Color> straight(count);
    std::vector<bool> known(count);
    auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * p.width() + x; };
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            straight[index(x, y)] = Pixmap::Unpremultiplied(p.At(x, y));
            // Known pixels are those with a colour of their own. The others have no coverage to
            // divide by and may only borrow a colour from their neighbours.
            known[index(x, y)] = p.At(x, y).a > 1e-6f;
        }
    // Each round carries the colour one pixel further, so it ends two pixels outside the shape.
    // Filtering that reaches over the edge then mixes in a like colour and leaves no dark rim.
    for (int round = 0; round < 2; ++round) {
        // The round reads known and marks next. With a single list, a pixel filled a moment ago
        // would pass its colour on at once, and the fill would run along with the scan.
        std::vector<bool> next = known;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                if (known[index(x, y)])
                    continue;
                Engine::Color sum = Engine::Color::clear();
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        // The middle of the nine is the pixel itself, which is not known at this
                        // point and so never counts in its own mean.
                        if (nx >= 0 && ny >= 0 && nx < p.width() && ny < p.height() && known[index(nx, ny)]) {
                            sum = sum + straight[index(nx, ny)];
                            ++n;
                        }
                    }
                // Two known neighbours with red 1.0 and 0.5 give 0.75. A pixel without any waits
                // for the next round, and after the second one it stays as it was.
                if (n > 0) {
                    const Engine::Color mean = sum * (1.0f / static_cast<float>(n));
                    straight[index(x, y)] = {mean.r, mean.g, mean.b, 0};
                    next[index(x, y)] = true;
                }
            }
        known = std::move(next);
    }
    std::vector<std::uint8_t> bytes(count * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Engine::Clamp01(v) * 255.0f)); };
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::size_t i = index(x, y);
            bytes[i * 4 + 0] = byte(straight[i].r);
            bytes[i * 4 + 1] = byte(straight[i].g);
            bytes[i * 4 + 2] = byte(straight[i].b);
            // Coverage comes from the picture and not from the filled colours, so the border gains
            // a colour but stays fully transparent.
            bytes[i * 4 + 3] = byte(p.At(x, y).a);
        }
    return bytes;
}

} // namespace

TEST(Art, APictureMadeInBandsHasTheBytesOfTheWholePictureAtEveryLevel) {
    struct Case {
        std::string sprite;
        int level;
        int bandPixels; // small enough for many bands, and bands of odd row counts
    };
    const std::vector<Case> cases{
        {"FieldBackground", 0, 65536}, // the large pictures are what bands are for
        {"FieldBackground", 1, 40000}, {"MapMeadow", 2, 30000}, {"ChipRed", 0, 700},
        {"ChipRed", 1, 1500},          {"ChipRed", 2, 2000},    {"PanelMenu", 0, 5000},
        {"Nothing known", 1, 900}, // the labelled fallback is painted whole and cut
    };
    for (const Case& c : cases) {
        const SpriteArt art = ShippedArt().Resolve(c.sprite);
        Pixmap whole = Paint(c.sprite);
        // Each level halves the picture once more, so level 2 is the full painting halved twice.
        for (int i = 0; i < c.level; ++i)
            whole = whole.Halved();
        const std::vector<std::uint8_t> expected = WholeRgba8(whole);
        std::vector<std::uint8_t> banded;
        // The row at which the next band has to start. It catches bands that are missing, repeated
        // or out of order, and after the last one it must equal the height.
        int nextRow = 0;
        int bands = 0;
        SpriteAtlas::PaintLevel(ShippedArt(), art, nullptr, nullptr, c.level, c.bandPixels,
                                [&](int top, int rows, const std::vector<std::uint8_t>& bytes) {
                                    EXPECT_EQ(top, nextRow) << c.sprite;
                                    EXPECT_EQ(bytes.size(),
                                              static_cast<std::size_t>(rows) * whole.width() * 4);
                                    nextRow = top + rows;
                                    banded.insert(banded.end(), bytes.begin(), bytes.end());
                                    ++bands;
                                });
        EXPECT_EQ(nextRow, whole.height()) << c.sprite;
        // With fewer bands there would hardly be a seam to test. The border fill reaches two
        // pixels, so near a seam a band's bytes depend on rows of its neighbour.
        EXPECT_GT(bands, 2) << c.sprite;
        EXPECT_TRUE(banded == expected) << c.sprite << " level " << c.level << ": the bands differ";
        // The picture's own conversion is held to the same reference, so the two ways of making
        // bytes cannot drift apart.
        EXPECT_TRUE(whole.ToRgba8() == expected) << c.sprite << " level " << c.level;
    }
}

// The extra moves and extra time of the store and the out-of-limit offer are items like a seed or a life:
// a whole icon across the middle of their picture, not a small mark in a corner or a thin ring.
TEST(Art, TheExtraMovesAndTimeIconsFillTheirPictureAsTheOtherItemsDo) {
    struct Cover {
        double share = 0;    // of the picture's area
        double x = 0, y = 0; // centre of the covered pixels, in shares of the width and height
    };
    // Each pixel weighs in with its alpha at its centre, hence the 0.5: two full pixels side by
    // side lie at 0.25 and 0.75 and average 0.5, the true middle.
    const auto cover = [](const Pixmap& p) {
        Cover c;
        double sum = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const double a = p.At(x, y).a;
                sum += a;
                c.x += a * (x + 0.5) / p.width();
                c.y += a * (y + 0.5) / p.height();
            }
        c.share = sum / (p.width() * p.height());
        // Dividing by the total weight turns the sums into a centre. A picture with no coverage at
        // all gives 0 / 0, which the checks below do not accept.
        c.x /= sum;
        c.y /= sum;
        return c;
    };
    // The seed is the yardstick, so the demand follows the shipped art and is not tied to a fixed
    // share.
    const double seed = cover(Paint("ItemSeed")).share;
    for (const char* name : {"ItemMoves", "ItemTime"}) {
        SCOPED_TRACE(name);
        // The fallback picture could fill its square as well and pass the checks that follow, so
        // it is ruled out first.
        EXPECT_NE(ShippedArt().Resolve(name).shape, "fallback");
        const Cover c = cover(Paint(name));
        // An icon may cover up to a fifth less than the seed, and its centre may lie 6 hundredths
        // off the middle, which is 6 pixels in a picture 100 wide.
        EXPECT_GT(c.share, 0.8 * seed);
        EXPECT_NEAR(c.x, 0.5, 0.06);
        EXPECT_NEAR(c.y, 0.5, 0.06);
    }
}
