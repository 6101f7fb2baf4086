// libFuzzer target for template files (data/prefabs/*.json): reading and checking any text never crashes,
// and a text that loads without a problem also instantiates and runs a frame.
//
//   clang++-14 -std=c++20 -fsanitize=fuzzer,address,undefined -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL \
//       -Isrc fuzz/prefab_fuzzer.cpp build/asan/src/libzelk_engine.a -lspdlog -lfmt -lsqlite3 -lpugixml \
//       -o prefab_fuzzer
//   ./prefab_fuzzer data/prefabs
#include "engine/ContentProblems.h"
#include "engine/EngineComponents.h"
#include "engine/FieldReader.h"
#include "engine/Prefab.h"
#include "engine/PrefabLibrary.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct FuzzNames : Engine::ContentNames {
    const Engine::PrefabLibrary* library = nullptr;
    bool HasSprite(std::string_view name) const override { return name == "dot" || name == "ChipRed"; }
    bool HasClip(std::string_view name) const override { return name == "Pop"; }
    bool HasPrefab(std::string_view name) const override { return library && library->Find(name); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::RegisterEngineComponents();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::PrefabLibrary library;
    Engine::ContentProblems problems;
    library.Parse("fuzz/prefabs.json", text, problems);
    FuzzNames names;
    names.library = &library;
    library.Check(names, problems);
    if (problems.empty() && library.all().size() <= 64) {
        Engine::World world;
        for (const auto& prefab : library.all())
            prefab->Instantiate(world);
        world.Step();
    }
    return 0;
}
