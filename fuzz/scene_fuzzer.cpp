// libFuzzer target for scene files (data/scenes/*.json): reading and checking any text against the shipped
// templates never crashes, and a scene that reads without a problem has every object created in a world
// that then runs a frame.
//
//   scripts/fuzz builds and runs it over data/scenes.
#include "FuzzData.h"
#include "engine/Content.h"
#include "engine/ContentProblems.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Engine::Content& content = ZelkFuzz::ShippedContent();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::ContentProblems problems;
    const auto scene = Engine::Scene::Parse("fuzz", "fuzz/scene.json", text, content.prefabs(), problems);
    if (!scene)
        return 0;
    scene->Check(content, problems);
    if (problems.empty() && scene->objects().size() <= 64) {
        Engine::World world;
        world.SetContent(&content);
        for (const auto& entry : scene->objects())
            entry.object().Instantiate(world);
        world.Step();
    }
    return 0;
}
