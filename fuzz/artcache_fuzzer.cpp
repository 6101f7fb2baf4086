// libFuzzer target for the files of the desktop's picture cache ($XDG_CACHE_HOME/zelk/art): any bytes are
// a picture of the asked size or no picture, never a crash or an endless read; and a file that is believed
// is exactly the file the cache writes for those pixels under that key.
//
//   scripts/fuzz builds and runs it over a picture file of the cache's.
#include "platform/sdl/ArtCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The key of the seed picture (fuzz/seeds/artcache), and the same with the size the file's header gives,
// so that inputs of other sizes reach the pixels too.
constexpr Zelk::Sdl::ArtCache::Key kSeedKey{0x5eed, 1, 5, 3};

void Check(const std::string& file, const Zelk::Sdl::ArtCache::Key& key) {
    std::istringstream in(file);
    std::vector<std::uint8_t> pixels;
    const bool read = Zelk::Sdl::ArtCache::ReadFrom(
        in, file.size(), key, [&](int top, int rows, const std::vector<std::uint8_t>& band) {
            if (static_cast<std::size_t>(top) * static_cast<std::size_t>(key.width) * 4 != pixels.size() ||
                band.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(key.width) * 4)
                std::abort();
            pixels.insert(pixels.end(), band.begin(), band.end());
        });
    if (!read)
        return;
    if (pixels.size() != static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4)
        std::abort();
    // Believed: the cache writes the same file for these pixels.
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "zelk-artcache-fuzz-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    if (folder.path.empty())
        return;
    Zelk::Sdl::ArtCache cache(folder.path);
    const auto writer = cache.Write(key);
    if (!writer)
        return;
    writer->Add(pixels);
    if (!writer->Commit())
        std::abort();
    std::ostringstream back;
    back << std::ifstream(cache.FileOf(key), std::ios::binary).rdbuf();
    std::remove(cache.FileOf(key).c_str());
    if (back.str() != file)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    Check(file, kSeedKey);
    if (size >= Zelk::Sdl::ArtCache::kHeaderBytes) {
        // The header's own width and height, kept small.
        const int width = data[12] % 17;
        const int height = data[16] % 17;
        Check(file, {kSeedKey.content, kSeedKey.level, width, height});
    }
    return 0;
}
