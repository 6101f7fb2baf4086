// libFuzzer target for template files (data/prefabs/*.json): reading and checking any text never crashes,
// and a text that loads without a problem also instantiates and runs a frame. Every component class of the
// game is registered and the names are those of the shipped content, so the shipped templates reach
// Instantiate with the game's own components.
//
//   scripts/fuzz builds and runs it over data/prefabs.
#include "FuzzData.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Prefab.h"
#include "engine/PrefabLibrary.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The shipped sprites and clips; templates are those of the text, then the shipped ones.
struct FuzzNames : Engine::ContentNames {
    const Engine::Content* content = nullptr;
    const Engine::PrefabLibrary* library = nullptr;
    bool HasSprite(std::string_view name) const override { return content->HasSprite(name); }
    bool HasClip(std::string_view name) const override { return content->HasClip(name); }
    bool HasPrefab(std::string_view name) const override {
        return library->Find(name) || content->HasPrefab(name);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Engine::Content& content = ZelkFuzz::ShippedContent();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::PrefabLibrary library;
    Engine::ContentProblems problems;
    library.Parse("fuzz/prefabs.json", text, problems);
    FuzzNames names;
    names.content = &content;
    names.library = &library;
    library.Check(names, problems);
    if (problems.empty() && library.all().size() <= 64) {
        Engine::World world;
        world.SetContent(&content);
        for (const auto& prefab : library.all())
            prefab->Instantiate(world);
        world.Step();
    }
    return 0;
}
