// libFuzzer target for the level index (levels/index.json): any bytes give levels or error lines naming
// the index, never a crash; no entry reads a file outside the levels of the data folder. The index is read
// against a copy of the shipped levels, so names that exist lead on into the level reader.
//
//   scripts/fuzz builds and runs it over the shipped index.
#include "FuzzData.h"
#include "core/LevelFile.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::World world;
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / "zelk-index-fuzz" / "data";
        fs::remove_all(f.parent_path());
        fs::create_directories(f / "levels");
        for (const auto& entry : fs::directory_iterator(ZelkFuzz::DataDir() / "levels"))
            if (entry.path().filename() != "index.json")
                fs::copy_file(entry.path(), f / "levels" / entry.path().filename());
        // Something beside the data folder that an index must never reach.
        fs::copy_file(ZelkFuzz::DataDir() / "levels" / "001.json", f.parent_path() / "outside.json");
        return f;
    }();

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
