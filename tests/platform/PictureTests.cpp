// Pictures drawn without a window: each chip's area carries its colour's hue, and the picture has
// something in it.
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Content.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/GameStart.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Zelk::Sdl;
using Engine::Color;

namespace {

// The book is read on the first call and shared by the tests after it, so it must stay const.
const ArtBook& ShippedArt() {
    static const ArtBook art = LoadBook<ArtBook>(std::filesystem::path(ZELK_DATA_DIR) / "art.json");
    return art;
}

// Hue in degrees and saturation of a colour.
std::pair<float, float> HueOf(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    const float d = hi - lo;
    // A grey has no hue. Its saturation of 0 makes MeanHue leave it out, so the hue of 0 is not
    // taken for red.
    if (d < 1e-4f)
        return {0, 0};
    float h = 0;
    // Adding 6 before the remainder keeps hues just below red positive: r 1, g 0, b 0.5 gives -0.5
    // + 6 = 5.5, which is 330 degrees and not -30.
    if (hi == c.r)
        h = std::fmod((c.g - c.b) / d + 6, 6.0f);
    else if (hi == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    return {h * 60, hi > 0 ? d / hi : 0};
}

// The shorter way round the circle: 350 and 10 differ by 340 one way, so the result is 20.
float HueDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

// The mean hue of the clearly coloured pixels within `radius` pixels of a point; -1 when none are.
float MeanHue(const OffscreenRenderer& picture, Engine::Vector2 centre, float radius) {
    // Hues are added as unit vectors, because they wrap round: the plain mean of 350 and 10 would
    // be 180, the opposite colour, while the vectors give 0.
    double sx = 0;
    double sy = 0;
    int n = 0;
    for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y)
        for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x) {
            if ((Engine::Vector2(static_cast<float>(x), static_cast<float>(y)) - centre).magnitude() > radius)
                continue;
            const auto [h, s] = HueOf(picture.Pixel(x, y));
            // Pixels near white, grey or black have a hue that small differences in colour swing
            // widely, so they take no part in the mean.
            if (s < 0.25f)
                continue;
            sx += std::cos(h * Engine::Deg2Rad);
            sy += std::sin(h * Engine::Deg2Rad);
            ++n;
        }
    if (n == 0)
        return -1;
    const float mean = static_cast<float>(std::atan2(sy, sx)) * Engine::Rad2Deg;
    // atan2 gives -180 to 180. A negative mean is moved up by a full turn, -30 to 330, which also
    // keeps -1 free to mean that no coloured pixel was found.
    return mean < 0 ? mean + 360 : mean;
}

// Checks that the chip drawn at `pixel` shows its colour's hue, nearer to it than to any other chip
// colour's.
void ExpectChipHue(const OffscreenRenderer& picture, Engine::Vector2 pixel, float radius,
                   const std::string& colour) {
    const float hue = MeanHue(picture, pixel, radius);
    // This assertion leaves only this function when it fails; the calling test goes on with its
    // next chip.
    ASSERT_GE(hue, 0) << colour << " chip at " << fmt::format("{}", pixel) << " shows no colour";
    const float own = HueOf(ShippedArt().palette.at(colour)).first;
    for (const char* other : ArtBook::kColours) {
        if (colour == other)
            continue;
        const float theirs = HueOf(ShippedArt().palette.at(other)).first;
        // The hue is compared with the other palette colours and not with a fixed tolerance, so
        // shading may shift it as long as its own colour stays the nearest.
        EXPECT_LT(HueDistance(hue, own), HueDistance(hue, theirs))
            << colour << " chip at " << fmt::format("{}", pixel) << " looks " << other << " (hue " << hue
            << ")";
    }
}

// Counts colours on every third pixel of every third row, with each channel cut to 32 levels, so
// slight differences in shade count as one. A failed drawing of one flat colour gives 1.
int DistinctColours(const OffscreenRenderer& picture) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            const Color c = picture.Pixel(x, y);
            // Five bits for each channel: red from bit 10, green from bit 5, blue from bit 0.
            // White becomes 31, 31, 31, or 32767.
            seen.insert((static_cast<std::uint32_t>(c.r * 31) << 10) |
                        (static_cast<std::uint32_t>(c.g * 31) << 5) | static_cast<std::uint32_t>(c.b * 31));
        }
    return static_cast<int>(seen.size());
}

} // namespace

TEST(Picture, AHandMadeRowOfChipsShowsEachChipsHue) {
    Engine::World world;
    // The screen size reaches the world as an input event, so it has to be pushed before the step
    // after which the draw list is built.
    world.input().Push(Engine::InputEvent::Resize(360, 640));
    Engine::GameObject* eye = world.CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    // The camera shows twice this size in height, 4 units over 640 pixels, which makes 160 pixels
    // per unit.
    eye->AddComponent<Engine::Camera>()->orthographicSize = 2;
    // Two rows of three, one turned and one scaled, so the renderer's whole sprite path is crossed.
    for (std::size_t i = 0; i < ArtBook::kColours.size(); ++i) {
        Engine::GameObject* o = world.CreateObject(std::string("Chip") + ArtBook::kColours[i]);
        // The first three chips form the upper row and the rest the lower one, in columns at -0.7,
        // 0 and 0.7. Chip 4, for example, lies at 0, -0.5.
        o->transform().SetPosition({-0.7f + 0.7f * static_cast<float>(i % 3), i < 3 ? 0.5f : -0.5f, 0});
        if (i == 1)
            o->transform().SetRotation(30);
        if (i == 4)
            o->transform().localScale = {1.2f, 1.2f, 1};
        auto* sprite = o->AddComponent<Engine::SpriteRenderer>();
        // The object's name is also the sprite's name, Chip followed by the colour. The check
        // below cuts off those four letters to get the colour back.
        sprite->sprite = o->name;
        sprite->sortingLayerName = "Chips";
    }
    world.Step();
    const Engine::DrawList list = Engine::DrawList::Build(world);
    ASSERT_EQ(list.items.size(), 6u);

    OffscreenRenderer picture(360, 640, ShippedArt(), nullptr);
    ASSERT_TRUE(picture.ok()) << picture.error();
    picture.Draw(list);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const Engine::DrawItem& item = list.items[i];
        const Engine::Vector2 at = list.cameras[0].WorldToScreen(item.position);
        // With 160 pixels per unit the chip's half width is 0.31 * 160 = 49.6 pixels. The check
        // uses 0.45 of that, about 22 pixels, and so stays clear of the chip's edge and the
        // background.
        const float chipPixels = 0.62f / 2 * list.cameras[0].pixelsPerUnit();
        // WorldToScreen counts y from the bottom of the screen and Pixel counts rows from the top,
        // so y is turned over here.
        ExpectChipHue(picture, {at.x, 640 - at.y}, chipPixels * 0.45f, item.sprite.substr(4));
    }
    EXPECT_GT(DistinctColours(picture), 50) << "the picture is nearly uniform";
}

TEST(Picture, LinesParticlesAndTheInterfaceLandWhereTheWorldPutsThem) {
    Engine::World world;
    world.input().Push(Engine::InputEvent::Resize(200, 400));
    Engine::GameObject* eye = world.CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->orthographicSize = 2; // 100 pixels per unit
    camera->backgroundColor = {0, 0, 0, 1};

    auto* line = world.CreateObject("Lightning")->AddComponent<Engine::LineRenderer>();
    line->positions = {{-0.8f, 1.5f, 0}, {0, 1.5f, 0}, {0.8f, 1.5f, 0}};
    line->startColor = line->endColor = {0, 1, 0, 1};
    // 0.2 units are 20 pixels, so the strip covers about rows 40 to 60; row 80, checked below,
    // lies outside it.
    line->startWidth = line->endWidth = 0.2f;

    Engine::GameObject* sparks = world.CreateObject("Sparks");
    sparks->transform().SetPosition({0, -0.5f, 0});
    auto* burst = sparks->AddComponent<Engine::ParticleSystem>();
    burst->startSpeed = 0; // the whole burst stays on the emitter
    // 0.3 units are 30 pixels. Around row 250 the particles reach about 15 pixels up and down, so
    // row 280 must be free of them.
    burst->startSize = 0.3f;
    burst->startColor = {1, 0, 0, 1};
    burst->burstCount = 20;

    // An interface bar along the bottom of the screen, in canvas units of the reference screen.
    Engine::GameObject* ui = world.CreateObject("Canvas");
    ui->AddComponent<Engine::Canvas>();
    Engine::GameObject* bar = world.CreateObject("Bar", &ui->transform());
    auto* rect = bar->AddComponent<Engine::RectTransform>();
    // The anchors span the whole width of the bottom edge, and the pivot on that edge makes the
    // bar grow upward only.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    // The size is added to what the anchors span: nothing in width, since they already stretch the
    // bar, and 200 canvas units in height, since both lie at y = 0.
    rect->sizeDelta = {0, 200};
    bar->AddComponent<Engine::Image>()->color = {0, 0, 1, 1};
    world.Step();

    OffscreenRenderer picture(200, 400, ShippedArt(), nullptr);
    ASSERT_TRUE(picture.ok()) << picture.error();
    picture.Draw(Engine::DrawList::Build(world));
    // World y = 1.5 is 150 pixels above the middle, row 50 from the top.
    const Color onLine = picture.Pixel(100, 50);
    EXPECT_GT(onLine.g, 0.9f) << "the lightning strip lies where its points are";
    EXPECT_LT(picture.Pixel(100, 80).g, 0.1f) << "and is only as wide as it says";
    // World y = -0.5 is row 250.
    EXPECT_GT(picture.Pixel(100, 250).r, 0.6f) << "the particles are drawn at their emitter";
    EXPECT_LT(picture.Pixel(100, 250 + 30).r, 0.1f) << "each as large as its size";
    const Color atBottom = picture.Pixel(100, 395);
    // Row 395 is five pixels from the bottom. If the y axis were turned over, the bar would be at
    // the top and this pixel black.
    EXPECT_GT(atBottom.b, 0.9f) << "the interface bar is at the bottom of the screen";
    EXPECT_LT(picture.Pixel(100, 300).b, 0.1f);
}

TEST(Picture, AShippedLevelDrawsItsBoardWithEveryChipInItsColour) {
    const Engine::Content& content = Zelk::GameStart::LoadContent(ZELK_DATA_DIR);
    Engine::World world;
    world.input().Push(Engine::InputEvent::Resize(540, 960));
    Zelk::GameStart::Begin(world, content, 1);
    // The board is built and filled over many steps; the picture is taken after 900 of them, when
    // the chips should be in place.
    for (int i = 0; i < 900; ++i)
        world.Step();

    OffscreenRenderer picture(540, 960, ShippedArt(), nullptr);
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Engine::DrawList list = Engine::DrawList::Build(world);
    picture.Draw(list);

    // Every coloured chip the draw list holds, by its sprite's colour.
    int chips = 0;
    std::map<std::string, int> byColour;
    for (const Engine::DrawItem& item : list.items) {
        // A negative camera index means that no camera shows the item, and the index is used below
        // to pick the view, so these items have to go first.
        if (item.kind != Engine::DrawItem::Kind::Sprite || item.camera < 0)
            continue;
        // The sprite's name is resolved through the art book, so a chip is recognised by its shape
        // and colour in the art and not by how its name is spelled.
        const SpriteArt art = ShippedArt().Resolve(item.sprite);
        if (art.shape != "chip" || art.colourName.empty())
            continue;
        const Engine::CameraView& view = list.cameras[static_cast<std::size_t>(item.camera)];
        const Engine::Vector2 at = view.WorldToScreen(item.position);
        // A chip whose centre is off the screen has no pixels there to take a hue from.
        if (at.x < 0 || at.y < 0 || at.x >= 540 || at.y >= 960)
            continue;
        // The radius follows the art's own width and the view's scale, so the check fits whatever
        // size the level's board is shown at.
        ExpectChipHue(picture, {at.x, 960 - at.y}, art.size.x / 2 * view.pixelsPerUnit() * 0.45f,
                      art.colourName);
        ++chips;
        ++byColour[art.colourName];
    }
    // Without a least number of chips the loop would pass on a board that drew none at all.
    EXPECT_GE(chips, 40) << "level 1 is an 8 × 8 board full of chips";
    EXPECT_GE(byColour.size(), 3u);
    EXPECT_GT(DistinctColours(picture), 100) << "the picture is nearly uniform";
}

TEST(Picture, TheAtlasForgetsLargePicturesNoLongerDrawnAndPaintsThemAgainTheSame) {
    OffscreenRenderer picture(64, 64, ShippedArt(), nullptr);
    ASSERT_TRUE(picture.ok()) << picture.error();
    SpriteAtlas& atlas = picture.atlas();
    const Sprite* background = atlas.Find("FieldBackground");
    const Sprite* chip = atlas.Find("ChipRed");
    // LevelFor paints the texture for the asked size when it is first needed, so this call and the
    // next are what fill the atlas.
    ASSERT_NE(background->LevelFor(4000).texture, nullptr);
    ASSERT_NE(chip->LevelFor(400).texture, nullptr);
    EXPECT_EQ(atlas.texturesHeld(), 2) << "only the sizes drawn are made";

    // Only the background is in this list. The chip is not drawn either, yet its texture stays,
    // because a small texture is kept whether it is used or not.
    Engine::DrawList drawn;
    drawn.items.emplace_back().sprite = "FieldBackground";
    atlas.ForgetUnused(drawn);
    EXPECT_EQ(atlas.texturesHeld(), 2) << "a sprite the list draws keeps its textures";

    // With an empty list neither sprite is in use, and only the large one is dropped.
    atlas.ForgetUnused(Engine::DrawList{});
    EXPECT_EQ(atlas.texturesHeld(), 1) << "a small texture is kept";
    EXPECT_FALSE(background->levels[0].made);
    // Measured after the background was dropped, so painting it again must add exactly one texture
    // of 1024 by 576 pixels at four bytes each, 2,359,296 bytes.
    const std::size_t held = atlas.textureBytes();
    EXPECT_NE(background->LevelFor(4000).texture, nullptr) << "drawn again, painted again";
    EXPECT_EQ(atlas.textureBytes(), held + 1024u * 576 * 4);
    // This counts paintings and not textures held: background, chip and background again make
    // three, though only two are held now.
    EXPECT_EQ(atlas.texturesMade(), 3);
}

// A large picture is cut into pieces for the software renderer; turned, every piece must still show its
// own part turned with it. Each angle is compared pixel by pixel with the upright drawing, which is one
// uncut copy, turned by the same angle.
TEST(Picture, ATurnedPictureDrawsWholeAtEveryAngle) {
    constexpr int kSide = 400;
    struct Case {
        const char* sprite;
        float width;
        float height;
    };
    // The quarter turns, an angle just short of one, and 45. The loop adds every 7.5 degrees up to
    // 352.5, so both the exact right angles and those in between are covered.
    std::vector<float> angles{90, 180, 270, 89.999f, 45};
    for (float a = 0; a < 360; a += 7.5f)
        angles.push_back(a);
    for (const Case& c : {Case{"FieldBackgroundForest", 360, 200}, Case{"Wheel", 360, 360}}) {
        OffscreenRenderer picture(kSide, kSide, ShippedArt(), nullptr);
        ASSERT_TRUE(picture.ok()) << picture.error();
        // Each call builds a list with one image, turned about the middle of the picture, and
        // draws it over what was there before.
        auto draw = [&](float angle) {
            Engine::DrawList list;
            list.screenWidth = list.screenHeight = kSide;
            list.cameras.emplace_back().backgroundColor = {0, 0, 0, 1};
            Engine::DrawItem& item = list.items.emplace_back();
            item.kind = Engine::DrawItem::Kind::Image;
            // In screen space the quad below is given in pixels, with y counted from the bottom.
            item.screenSpace = true;
            item.sprite = c.sprite;
            const float hw = c.width / 2;
            const float hh = c.height / 2;
            // The corners run bottom left, top left, top right, bottom right, relative to the
            // centre. The order decides which part of the picture lands on which corner.
            const std::array<Engine::Vector2, 4> corners{Engine::Vector2{-hw, -hh}, Engine::Vector2{-hw, hh},
                                                         Engine::Vector2{hw, hh}, Engine::Vector2{hw, -hh}};
            // Positive angles turn against the clock. At 90 degrees the corner -180, -100 of the
            // wide picture goes to 100, -180 from the centre, the point 300, 20.
            const float r = angle * Engine::Deg2Rad;
            for (std::size_t i = 0; i < 4; ++i)
                item.quad[i] = {kSide / 2.0f + corners[i].x * std::cos(r) - corners[i].y * std::sin(r),
                                kSide / 2.0f + corners[i].x * std::sin(r) + corners[i].y * std::cos(r)};
            picture.Draw(list);
        };
        // The upright picture has to be copied out first, since each later call draws over the
        // same surface.
        draw(0);
        std::vector<Color> upright(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                upright[static_cast<std::size_t>(y * kSide + x)] = picture.Pixel(x, y);
        for (float angle : angles) {
            draw(angle);
            // Each pixel's centre turned back onto the upright picture; pixels within 3 of its edge are
            // left out, where the two drawings' edges are smoothed differently.
            const float r = -angle * Engine::Deg2Rad;
            double difference = 0;
            int compared = 0;
            int wrong = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    // The pixel's centre relative to the middle of the picture, with y upward as
                    // in the quad. Without the half pixel the turned position would be off by up
                    // to a pixel.
                    const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
                    const float py = kSide / 2.0f - (static_cast<float>(y) + 0.5f);
                    const float ux = px * std::cos(r) - py * std::sin(r);
                    const float uy = px * std::sin(r) + py * std::cos(r);
                    // Also keeps the lookup below inside the array: at most 177 pixels from the
                    // middle in either direction leaves the index between 23 and 377.
                    if (std::abs(ux) > c.width / 2 - 3 || std::abs(uy) > c.height / 2 - 3)
                        continue;
                    // Back from the centre to columns and rows. Turned by 90 degrees, pixel 200,
                    // 100 lies 0.5, 99.5 from the middle, which turns back to 99.5, -0.5 and so is
                    // compared with column 299, row 200 of the upright picture.
                    const int sx = static_cast<int>(std::floor(ux + kSide / 2.0f));
                    const int sy = static_cast<int>(std::floor(kSide / 2.0f - uy));
                    const Color& want = upright[static_cast<std::size_t>(sy * kSide + sx)];
                    const Color got = picture.Pixel(x, y);
                    const float d =
                        (std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b)) / 3;
                    // Two measures are kept: the mean finds a picture slightly off everywhere, and
                    // the count of pixels off by more than a quarter finds a piece that is missing
                    // or misplaced, which the mean could hide.
                    difference += d;
                    wrong += d > 0.25f ? 1 : 0;
                    ++compared;
                }
            // Makes sure that enough of the picture was compared for the two shares to mean
            // something, and that neither divides by zero.
            ASSERT_GT(compared, 10000);
            EXPECT_LT(difference / compared, 0.03) << c.sprite << " turned " << angle << "°";
            EXPECT_LT(static_cast<double>(wrong) / compared, 0.03)
                << c.sprite << " turned " << angle << "°: " << wrong << " of " << compared << " pixels wrong";
        }
    }
}

namespace {

// The pixels of two pictures of the same size that differ by more than the rounding of blending into
// pictures of other pixel formats (the kept pictures are ARGB, the surface RGBA: up to 2 of 255), and the
// first of them.
struct Difference {
    int pixels = 0;
    // Stays at -1, -1 while no pixel differs.
    int x = -1;
    int y = -1;
};
Difference Compare(const OffscreenRenderer& a, const OffscreenRenderer& b) {
    constexpr float kRounding = 0;
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.Pixel(x, y);
            const Color q = b.Pixel(x, y);
            // The count goes up only after the comparison has found a difference, and its value
            // from before, 0, marks the first one, whose place is kept. Alpha is compared along
            // with the colours.
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                          std::abs(p.a - q.a)}) > kRounding &&
                d.pixels++ == 0) {
                d.x = x;
                d.y = y;
            }
        }
    return d;
}

} // namespace

// Drawing only what changed keeps the rest of the picture from before: every frame must come out as the
// frame drawn whole, or something left a trace, was cut off or was sampled differently at a place's edge
// (a picture cut there by SDL's clipping shifts by up to half a texel: 29 of 255 on the board's tiles).
TEST(Picture, DrawingOnlyWhatChangedGivesThePictureDrawnWhole) {
    // A level building its board and filling it, chips falling, the hint after a while.
    {
        const Engine::Content& content = Zelk::GameStart::LoadContent(ZELK_DATA_DIR);
        Engine::World world;
        world.input().Push(Engine::InputEvent::Resize(270, 480));
        Zelk::GameStart::Begin(world, content, 1);
        // Both renderers get the same lists. This one keeps its picture from frame to frame, and
        // the other draws each frame from nothing as the one to compare with.
        OffscreenRenderer changed(270, 480, ShippedArt(), nullptr);
        OffscreenRenderer whole(270, 480, ShippedArt(), nullptr);
        ASSERT_TRUE(changed.ok() && whole.ok());
        int partial = 0;
        for (int frame = 0; frame < 1200; ++frame) {
            world.Step();
            // Up to frame 1100 only every sixth frame is drawn, so the changes of six steps come
            // together in one list; from there on each step is drawn. The world itself moves on in
            // every turn.
            if (frame % 6 != 0 && frame < 1100)
                continue;
            const Engine::DrawList list = Engine::DrawList::Build(world);
            // DrawChanged returns the share of the screen it drew again, and anything below 1 is a
            // partial drawing.
            partial += changed.DrawChanged(list) < 1 ? 1 : 0;
            whole.Draw(list);
            const Difference d = Compare(changed, whole);
            // Stops at the first bad frame, because a trace left in the kept picture could show
            // again in the frames after it.
            ASSERT_EQ(d.pixels, 0) << "frame " << frame << ": first at " << d.x << ", " << d.y;
        }
        // A renderer that drew the whole screen every time would pass all the comparisons above,
        // so partial drawing itself has to be seen.
        EXPECT_GT(partial, 20) << "most frames change a part of the screen only";
    }

    // Things that reach past their place or leave it: a turned sprite moving, a text growing past its
    // rectangle with an outline, a line and particles moving, an item leaving the middle of the list.
    constexpr int kSide = 160;
    // One list lives through all the steps below; each step changes it in place and leaves the
    // rest as it was.
    Engine::DrawList list;
    list.screenWidth = list.screenHeight = kSide;
    Engine::CameraView& camera = list.cameras.emplace_back();
    camera.orthographicSize = 1; // 80 pixels per unit
    camera.screenWidth = camera.screenHeight = kSide;
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    // The reference points into the vector and is good only until the next item is added, so each
    // item is filled in completely before the next call.
    auto add = [&](Engine::DrawItem::Kind kind) -> Engine::DrawItem& {
        Engine::DrawItem& item = list.items.emplace_back();
        item.kind = kind;
        item.camera = 0;
        return item;
    };
    add(Engine::DrawItem::Kind::Sprite).sprite = "Slot";
    for (int i = 0; i < 20; ++i) {
        Engine::DrawItem& tile = add(Engine::DrawItem::Kind::Sprite);
        tile.sprite = "Slot";
        // Five tiles to a row and four rows, 0.45 units or 36 pixels apart. Tile 7, for example,
        // is in column 2 of row 1, at 0, -0.45.
        tile.position = {-0.9f + 0.45f * static_cast<float>(i % 5), -0.9f + 0.45f * static_cast<float>(i / 5),
                         0};
    }
    Engine::DrawItem& chip = add(Engine::DrawItem::Kind::Sprite);
    chip.sprite = "ChipRed";
    chip.rotation = 30;
    Engine::DrawItem& text = add(Engine::DrawItem::Kind::Text);
    text.screenSpace = true;
    text.text = "7";
    text.fontSize = 18;
    text.outline = 0.15f;
    text.color = {1, 1, 1, 1};
    // A rectangle of 40 by 20 pixels. One digit at size 18 fits, while the seven digits of a later
    // step run past it, so the area to draw again cannot be taken from the rectangle alone.
    text.quad = {Engine::Vector2{60, 100}, Engine::Vector2{60, 120}, Engine::Vector2{100, 120},
                 Engine::Vector2{100, 100}};
    Engine::DrawItem& line = add(Engine::DrawItem::Kind::Line);
    line.points = {{-0.8f, 0.5f, 0}, {0.8f, 0.6f, 0}};
    line.startWidth = line.endWidth = 0.1f;
    line.color = line.endColor = {0, 1, 0, 1};
    Engine::DrawItem& sparks = add(Engine::DrawItem::Kind::Particles);
    for (int i = 0; i < 5; ++i) {
        auto& p = sparks.particles.emplace_back();
        p.position = {-0.5f + 0.2f * static_cast<float>(i), -0.6f, 0};
        p.size = 0.15f;
        p.rotation = 20.0f * static_cast<float>(i);
        p.color = {1, 0.8f, 0, 1};
    }
    add(Engine::DrawItem::Kind::Sprite).sprite = "ChipBlue";

    OffscreenRenderer changed(kSide, kSide, ShippedArt(), nullptr);
    OffscreenRenderer whole(kSide, kSide, ShippedArt(), nullptr);
    // The steps build on one another and must keep this order: the indices 21 to 24 hold only
    // until a tile is taken out of the list.
    const std::vector<std::pair<const char*, std::function<void(Engine::DrawList&)>>> steps{
        {"the first frame", [](Engine::DrawList&) {}},
        {"the chip moves and turns",
         [](Engine::DrawList& l) {
             // The chip moves and turns at once, so both the place it left and the larger area its
             // turned corners reach have to be drawn again.
             l.items[21].position = {0.4f, 0.3f, 0};
             l.items[21].rotation = 75;
         }},
        {"the text grows past its rectangle", [](Engine::DrawList& l) { l.items[22].text = "1234567"; }},
        {"the text shrinks back", [](Engine::DrawList& l) { l.items[22].text = "8"; }},
        {"the line moves",
         [](Engine::DrawList& l) {
             // Both ends move, so the strip gets a new slope and a new bounding area, and the old
             // strip must vanish.
             l.items[23].points = {{-0.8f, -0.2f, 0}, {0.7f, 0.9f, 0}};
         }},
        {"the particles move",
         [](Engine::DrawList& l) {
             // 0.3 units are 24 pixels, twice the 12 pixels of a particle's size, so the old and
             // new places lie apart.
             for (auto& p : l.items[24].particles)
                 p.position.y += 0.3f;
         }},
        {"a tile leaves the middle of the list",
         [](Engine::DrawList& l) { l.items.erase(l.items.begin() + 7); }},
        {"a tile comes into the middle of the list",
         [](Engine::DrawList& l) {
             // The tile is copied, because inserting may move the vector's items and leave a
             // reference to one of them dangling.
             Engine::DrawItem tile = l.items[3];
             tile.position = {0.1f, 0.75f, 0};
             // Every item after this one moves up by an index, though nothing about it changes on
             // the screen.
             l.items.insert(l.items.begin() + 12, tile);
         }},
        {"nothing changes", [](Engine::DrawList&) {}},
        {"the last item goes", [](Engine::DrawList& l) { l.items.pop_back(); }},
    };
    // The first step changes nothing and gives both renderers their starting picture; later steps
    // each compare an update with a whole drawing.
    for (const auto& [what, step] : steps) {
        step(list);
        changed.DrawChanged(list);
        whole.Draw(list);
        const Difference d = Compare(changed, whole);
        // Unlike the level above, the steps go on after a failure, so one run names each change
        // that leaves the pictures different.
        EXPECT_EQ(d.pixels, 0) << what << ": first at " << d.x << ", " << d.y;
    }
}
