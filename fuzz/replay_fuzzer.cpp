// libFuzzer target for zelk-lab's replay files: any bytes give a replay or one error naming the file,
// never a crash; a short replay that reads is played back against the shipped content.
//
//   scripts/fuzz builds and runs it over replays recorded from the shipped levels.
#include "FuzzData.h"
#include "core/GameData.h"
#include "engine/Content.h"
#include "game/GameStart.h"
#include "lab/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Engine::Content& content = Zelk::GameStart::LoadContent(ZelkFuzz::DataDir());

    const std::string text(reinterpret_cast<const char*>(data), size);
    Zelk::Lab::Replay replay;
    try {
        replay = Zelk::Lab::Replay::FromJson(text, "fuzz.json");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find("fuzz.json") == std::string::npos)
            std::abort();
        return 0;
    }
    if (replay.frames <= 120)
        (void)Zelk::Lab::RunReplay(content, replay);
    return 0;
}
