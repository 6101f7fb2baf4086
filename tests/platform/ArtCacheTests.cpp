// The painted pictures kept on disk: a second start paints nothing and shows the same picture; a file that
// is damaged, cut short or another picture's is painted again; a folder that cannot be used is no cache.
#include "engine/DrawList.h"
#include "platform/sdl/ArtBook.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/ContentBook.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SpriteAtlas.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Zelk::Sdl;
namespace fs = std::filesystem;

namespace {

// Loaded on the first call and kept until the program ends, so the drawings and keys below all
// start from one book. It is handed out as const: a test that wants to alter the art copies it
// first.
const ArtBook& ShippedArt() {
    static const ArtBook art = LoadBook<ArtBook>(fs::path(ZELK_DATA_DIR) / "art.json");
    return art;
}

// A few sprites of the shipped art, drawn side by side, through a cache.
struct Drawing {
    // One word per pixel, row by row, with red in the top byte and alpha in the lowest. Two
    // drawings are the same picture only if these lists are equal to the last bit.
    std::vector<std::uint32_t> pixels;
    int painted = 0;
    int made = 0;
};

// Each call builds its own renderer and so its own atlas, which is how a test plays a fresh start:
// nothing carries over from an earlier call except what the cache holds. A null cache draws
// without one and gives the reference picture.
Drawing Draw(ArtCache* cache) {
    constexpr int kSide = 96;
    OffscreenRenderer picture(kSide, kSide, ShippedArt(), nullptr);
    EXPECT_TRUE(picture.ok()) << picture.error();
    picture.atlas().UseCache(cache);
    Engine::DrawList list;
    list.screenWidth = kSide;
    list.screenHeight = kSide;
    Engine::CameraView& camera = list.cameras.emplace_back();
    camera.orthographicSize = 1;
    camera.screenWidth = kSide;
    camera.screenHeight = kSide;
    // The sprites step along a slanted line: x runs over -0.6, -0.3, 0, 0.3 and 0.6, and y is half
    // of that.
    float x = -0.6f;
    for (const char* name : {"Slot", "ChipRed", "ChipBlue", "Block2", "PanelMenu"}) {
        Engine::DrawItem& item = list.items.emplace_back();
        item.kind = Engine::DrawItem::Kind::Sprite;
        item.sprite = name;
        item.camera = 0;
        item.position = {x, x / 2, 0};
        x += 0.3f;
    }
    picture.Draw(list);
    Drawing out;
    for (int y = 0; y < kSide; ++y)
        for (int px = 0; px < kSide; ++px) {
            const Engine::Color c = picture.Pixel(px, y);
            // Adding a half before the cut rounds to the nearest step: 0.5 becomes 127.5 + 0.5 =
            // 128. The packing counts on channels between 0 and 1, since a larger value would run
            // into the neighbouring byte.
            auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
            out.pixels.push_back(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a));
        }
    out.painted = picture.atlas().texturesPainted();
    out.made = picture.atlas().texturesMade();
    return out;
}

// Directory iteration promises no order, so the list is sorted: the damage test picks files by
// index. A folder that cannot be opened gives an empty list, because the error code takes the
// place of an exception there.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps the bytes exactly as they lie on disk. A file that cannot be opened reads as
// an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before a
// cache opens the file. Truncating matters where the new content is shorter than the old.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST(ArtCache, ASecondStartPaintsNothingAndShowsTheSamePicture) {
    const Zelk::Testing::TempFolder folder("zelk-art-cache");
    const Drawing uncached = Draw(nullptr);
    ArtCache first(folder.path());
    const Drawing painted = Draw(&first);
    // With nothing painted, the file count and the second drawing would agree at zero and prove
    // nothing, so the test stops here.
    ASSERT_GT(painted.painted, 0);
    EXPECT_EQ(painted.pixels, uncached.pixels);
    const std::vector<fs::path> files = Files(folder.path());
    EXPECT_EQ(static_cast<int>(files.size()), painted.painted) << "one file per picture painted";
    for (const fs::path& file : files)
        EXPECT_EQ(file.extension(), ".pic") << "no half-written file is left beside the pictures: " << file;

    // A new cache object on the same folder can know the pictures only from their files.
    ArtCache second(folder.path());
    const Drawing read = Draw(&second);
    EXPECT_EQ(read.painted, 0) << "every picture came from the cache";
    // As many textures are made as before although none is painted, so the pictures were read and
    // not left out.
    EXPECT_EQ(read.made, painted.made);
    EXPECT_EQ(read.pixels, uncached.pixels);
}

// Each case damages the same file and redraws. The last check of a round finds the file whole
// again, which is also what the next round starts from.
TEST(ArtCache, AFileThatDoesNotHoldUpIsPaintedAgainAndWrittenAgain) {
    const Zelk::Testing::TempFolder folder("zelk-art-cache");
    ArtCache cache(folder.path());
    const Drawing original = Draw(&cache);
    const std::vector<fs::path> files = Files(folder.path());
    // The first file is the one damaged, the second lends its bytes as a sound file of another
    // picture.
    ASSERT_GE(files.size(), 2u);
    const std::string other = ReadAll(files[1]);

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const std::vector<Case> cases{
        {"empty", [](std::string) { return std::string(); }},
        {"cut short by a byte", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"cut short in the header", [](std::string s) { return s.substr(0, 20); }},
        {"a byte more", [](std::string s) { return s + "x"; }},
        {"a pixel changed",
         [](std::string s) {
             // Flipping a bit changes the byte whatever it held, and the length stays right, so
             // the size alone cannot give this damage away.
             s[s.size() / 2] ^= 0x40;
             return s;
         }},
        {"the hash changed",
         [](std::string s) {
             s[33] ^= 1;
             return s;
         }},
        {"another format",
         [](std::string s) {
             // A plain assignment, so this case counts on byte 8 of a file the cache writes not
             // being 9 already.
             s[8] = 9;
             return s;
         }},
        {"not a picture file", [](std::string s) { return std::string(s.size(), 'z'); }},
        {"another picture's file", [&](std::string) { return other; }},
    };
    for (const Case& c : cases) {
        const std::string before = ReadAll(files[0]);
        WriteAll(files[0], c.damage(before));
        ArtCache again(folder.path());
        const Drawing redrawn = Draw(&again);
        EXPECT_EQ(redrawn.painted, 1) << c.what << ": only the damaged picture is painted";
        EXPECT_EQ(redrawn.pixels, original.pixels) << c.what;
        EXPECT_EQ(ReadAll(files[0]), before) << c.what << ": the picture is written whole again";
    }
}

TEST(ArtCache, AFolderThatCannotBeUsedIsNoCache) {
    const Zelk::Testing::TempFolder folder("zelk-art-cache");
    // A file where the folder should be: nothing can be made under it (as with a folder one may not
    // write, which the root user running the tests could write all the same).
    const fs::path blocked = folder.path() / "blocked";
    WriteAll(blocked, "not a folder");
    const Drawing uncached = Draw(nullptr);
    // The first place lies beneath a plain file, the second is an empty path. In both the drawing
    // must come out as it does with no cache at all, with as many pictures painted.
    for (const fs::path& place : {blocked / "art", fs::path()}) {
        ArtCache cache(place);
        const Drawing drawn = Draw(&cache);
        EXPECT_EQ(drawn.pixels, uncached.pixels) << place;
        EXPECT_EQ(drawn.painted, uncached.painted) << place;
        EXPECT_FALSE(cache.writable()) << place;
    }
    // The cache must not delete or replace what stands in its way.
    EXPECT_EQ(ReadAll(blocked), "not a folder");
}

TEST(ArtCache, APictureReadsBackOnlyUnderItsOwnKey) {
    const Zelk::Testing::TempFolder folder("zelk-art-cache");
    ArtCache cache(folder.path());
    // The key holds content, level, width and height: here a picture 3 wide and 5 high, which
    // takes 3 * 5 * 4 = 60 bytes.
    const ArtCache::Key key{0x1234, 1, 3, 5};
    std::vector<std::uint8_t> bytes(3 * 5 * 4);
    // Steps of 7 repeat only after 256 bytes, so all 60 values differ and a shifted or swapped
    // byte shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    {
        const std::unique_ptr<ArtCache::Writer> writer = cache.Write(key);
        ASSERT_NE(writer, nullptr);
        // A row is 3 * 4 = 12 bytes, so the picture arrives as a band of two rows and then one of
        // three.
        writer->Add(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 24));
        writer->Add(std::vector<std::uint8_t>(bytes.begin() + 24, bytes.end()));
        ASSERT_TRUE(writer->Commit());
    }
    {
        // A painting cut short is not kept, nor its part file.
        const std::unique_ptr<ArtCache::Writer> writer = cache.Write({0x99, 0, 3, 5});
        // One row of the five that the key promises, so the commit has to refuse.
        writer->Add(std::vector<std::uint8_t>(12));
        EXPECT_FALSE(writer->Commit());
    }
    EXPECT_EQ(Files(folder.path()), std::vector<fs::path>{cache.FileOf(key)});

    const std::string file = ReadAll(cache.FileOf(key));
    // The pixels are stored as they are after a header of fixed size.
    EXPECT_EQ(file.size(), ArtCache::kHeaderBytes + bytes.size());
    struct Case {
        ArtCache::Key key;
        bool reads;
    };
    // The wrong sizes are chosen to slip past a check on the byte count: 5 by 3 also makes 60
    // bytes, and so does -3 by -5, where the signs cancel.
    const std::vector<Case> cases{{key, true},
                                  {{0x1235, 1, 3, 5}, false},
                                  {{0x1234, 0, 3, 5}, false},
                                  {{0x1234, 1, 5, 3}, false},
                                  {{0x1234, 1, 0, 0}, false},
                                  {{0x1234, 1, -3, -5}, false}};
    for (const Case& c : cases) {
        std::istringstream in(file);
        std::vector<std::uint8_t> back;
        const bool read = ArtCache::ReadFrom(
            in, file.size(), c.key, [&](int top, int, const std::vector<std::uint8_t>& band) {
                // A band has to begin where the last one ended: one that starts at row 2 must find
                // 2 * 3 * 4 = 24 bytes already collected.
                EXPECT_EQ(static_cast<std::size_t>(top) * 3 * 4, back.size());
                back.insert(back.end(), band.begin(), band.end());
            });
        EXPECT_EQ(read, c.reads) << c.key.content << " level " << c.key.level << " " << c.key.width << "×"
                                 << c.key.height;
        if (c.reads) {
            EXPECT_EQ(back, bytes);
        }
    }
}

TEST(ArtCache, TheFolderFollowsTheXdgCacheDirectory) {
    struct Case {
        const char* xdg;
        fs::path folder;
    };
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // The environment belongs to the whole process, so the old value is put back at the end. The
    // optional tells a variable that was not set from one set to nothing.
    const std::optional<std::string> oldXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    // An absolute path is used as it is. An empty or relative one is passed over, and the folder
    // falls back to .cache under HOME.
    for (const Case& c : std::vector<Case>{{"/tmp/xdg-cache", "/tmp/xdg-cache/zelk/art"},
                                           {"", "/home/player/.cache/zelk/art"},
                                           {"relative/dir", "/home/player/.cache/zelk/art"}}) {
        setenv("XDG_CACHE_HOME", c.xdg, 1);
        EXPECT_EQ(ArtCache::DefaultFolder(), c.folder) << "XDG_CACHE_HOME='" << c.xdg << "'";
    }
    setenv("HOME", oldHome.c_str(), 1);
    if (oldXdg)
        setenv("XDG_CACHE_HOME", oldXdg->c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

TEST(ArtCache, TheKeyChangesWithEveryFieldOfTheArt) {
    const SpriteArt chip = ShippedArt().Resolve("ChipRed");
    const std::uint64_t base = ArtCache::ContentOf(ShippedArt(), chip);
    // Each entry changes one thing, to a value ChipRed must not have already, or the key would
    // rightly stay the same. A field added to the art is covered only once it has an entry here.
    const std::vector<std::function<void(SpriteArt&, ArtBook&)>> changes{
        [](SpriteArt& a, ArtBook&) { a.name = "ChipBlue"; },
        [](SpriteArt& a, ArtBook&) { a.shape = "silhouette"; },
        [](SpriteArt& a, ArtBook&) { a.size.x += 0.01f; },
        [](SpriteArt& a, ArtBook&) { a.color.g += 0.01f; },
        [](SpriteArt& a, ArtBook&) { a.accent = Engine::Color::white(); },
        [](SpriteArt& a, ArtBook&) { a.silhouette = "star"; },
        [](SpriteArt& a, ArtBook&) { a.level = 2; },
        [](SpriteArt& a, ArtBook&) { a.label = "x"; },
        [](SpriteArt&, ArtBook& b) { b.pixelsPerUnit = 200; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Fresh copies each round keep the changes from adding up, so a new key is owed to that
        // one change.
        SpriteArt art = chip;
        ArtBook book = ShippedArt();
        changes[i](art, book);
        EXPECT_NE(ArtCache::ContentOf(book, art), base) << "change #" << i + 1;
    }
}
