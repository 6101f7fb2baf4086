// libFuzzer target for the stored profile, which comes from the device and may be damaged in any way: the
// input is split at newlines into the texts of the inventory, the scores and the three dates. Reading never
// crashes, and what it kept writes back as texts that read again without a problem and to the same record.
//
//   build the asan preset, then: build/asan/fuzz/profile_fuzzer SCRATCH_DIR SEED_DIR
#include "engine/MemoryStore.h"
#include "engine/World.h"
#include "progression/UserProfileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::World world;
    // Any offset and any day: a local date converts both ways.
    world.clock().SetMoment(Engine::Clock::DefaultMoment(),
                            Engine::TimeSpan::FromHours(static_cast<std::int64_t>(size % 27) - 13));

    std::string_view text(reinterpret_cast<const char*>(data), size);
    const char* keys[] = {Zelk::UserProfileUtils::kInventory, Zelk::UserProfileUtils::kScore,
                          Zelk::UserProfileUtils::kLastSave, Zelk::UserProfileUtils::kNextLifeTime,
                          Zelk::UserProfileUtils::kDailyReward};
    Engine::MemoryStore stored;
    for (const char* key : keys) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        stored.SetString(key, std::string(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }

    Zelk::UserProfileUtils::Reading first = Zelk::UserProfileUtils::Read(stored, world.clock(), 10);
    Engine::MemoryStore rewritten;
    Zelk::UserProfileUtils::Write(first.profile, rewritten, world.clock());
    const Zelk::UserProfileUtils::Reading second = Zelk::UserProfileUtils::Read(rewritten, world.clock(), 10);
    if (!second.problems.empty() || second.profile.inventory != first.profile.inventory ||
        second.profile.score != first.profile.score ||
        second.profile.next_life_time.Ticks() != first.profile.next_life_time.Ticks() ||
        second.profile.daily_raward.Ticks() != first.profile.daily_raward.Ticks())
        std::abort();
    return 0;
}
