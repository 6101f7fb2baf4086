// libFuzzer target for the level index (levels/index.json): any bytes give levels or error lines naming
// the index, never a crash; no entry reads a file outside the levels of the data folder. The index is read
// against a copy of the first shipped levels, so names that exist lead on into the level reader (which has
// its own target; a few levels keep this one on the index). Each process has its own copy, so workers
// sharing a corpus do not remove each other's.
//
//   scripts/fuzz builds and runs it over the shipped index.
#include "FuzzData.h"
#include "core/LevelFile.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A copy of the first shipped levels in a folder of this process, removed when the process ends.
struct LevelCopy {
    fs::path folder;
    LevelCopy() {
        folder = fs::temp_directory_path() / ("zelk-index-fuzz-" + std::to_string(getpid())) / "data";
        fs::remove_all(folder.parent_path());
        fs::create_directories(folder / "levels");
        for (const auto& entry : fs::directory_iterator(ZelkFuzz::DataDir() / "levels"))
            if (const std::string name = entry.path().filename().string();
                name != "index.json" && name < "008")
                fs::copy_file(entry.path(), folder / "levels" / name);
        // Something beside the data folder that an index must never reach.
        fs::copy_file(ZelkFuzz::DataDir() / "levels" / "001.json", folder.parent_path() / "outside.json");
    }
    ~LevelCopy() {
        std::error_code ignored;
        fs::remove_all(folder.parent_path(), ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::World world;
    static const LevelCopy copy;
    const fs::path& folder = copy.folder;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::LevelFile::IndexResult result = Zelk::LevelFile::ParseLevelIndex(text, folder);
    const std::string levels = (folder / "levels").generic_string() + "/";
    for (const auto& [number, file] : result.files)
        if (file.rfind(levels, 0) != 0 || file.find("..") != std::string::npos)
            std::abort();
    if (result.files.size() != result.levels.size())
        std::abort(); // every level that read has its file, and no other
    return 0;
}
