/*
 * Writes the benchmarks' square levels as JSON text in memory and has the level reader parse it,
 * with the game's content loaded first.
 */
#pragma once

#include "game/GameStart.h"
#include "lab/LabLevel.h"

#include <string>

namespace Zelk::Bench {

inline const Engine::Content& Content() {
    return GameStart::LoadContent(ZELK_DATA_DIR);
}

// An open square board of the given size with generators along the top, six colours, `moves` moves.
inline Lab::LabLevel OpenLevel(int size, int moves) {
    // Called only for its effect, the result being dropped: the content is loaded before the level
    // text is read.
    Content();
    // Size 3 gives ["GGG","...","..."]; size must be at least 1, since a negative one turns into a
    // huge length in the cast.
    std::string cells = "[\"" + std::string(static_cast<std::size_t>(size), 'G') + "\"";
    for (int y = 1; y < size; ++y)
        cells += ",\"" + std::string(static_cast<std::size_t>(size), '.') + "\"";
    cells += "]";
    const std::string text = "{\"width\": " + std::to_string(size) + ", \"height\": " + std::to_string(size) +
                             ", \"colorCount\": 6, \"limit\": " + std::to_string(moves) +
                             ", \"firstStarScore\": 1000, \"secondStarScore\": 2000, \"thirdStarScore\": 3000"
                             ", \"board\": {\"cells\": " +
                             cells + "}}";
    return Lab::LabLevel::FromText(text, "bench.json");
}

} // namespace Zelk::Bench
