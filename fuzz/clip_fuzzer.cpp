// libFuzzer target for clip files (data/clips.json): reading any text never crashes, and every clip that
// loads plays, loops, cross-fades and samples without trouble.
//
//   clang++-14 -std=c++20 -fsanitize=fuzzer,address,undefined -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL \
//       -Isrc fuzz/clip_fuzzer.cpp build/asan/src/libzelk_engine.a -lspdlog -lfmt -lsqlite3 -lpugixml \
//       -o clip_fuzzer
//   ./clip_fuzzer data
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/ContentProblems.h"
#include "engine/EngineComponents.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::RegisterEngineComponents();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::ContentProblems problems;
    const std::vector<Engine::AnimationClip> clips =
        Engine::AnimationClip::ParseList("fuzz/clips.json", text, problems);
    if (clips.empty() || clips.size() > 64)
        return 0;
    Engine::World world;
    Engine::GameObject* o = world.CreateObject("Animated");
    o->AddComponent<Engine::SpriteRenderer>();
    auto* anim = o->AddComponent<Engine::Animation>();
    for (const Engine::AnimationClip& clip : clips)
        anim->AddClip(clip, clip.name);
    for (const Engine::AnimationClip& clip : clips) {
        anim->Play(clip.name);
        for (const float dt : {0.0f, 1.0f / 60, 0.25f, 1.0f / 3})
            anim->Advance(dt);
        anim->CrossFade(clips.front().name, 0.1f);
        anim->Advance(0.05f);
        anim->Sample();
    }
    world.Step();
    return 0;
}
