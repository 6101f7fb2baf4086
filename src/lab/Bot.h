#pragma once

#include "engine/Random.h"
#include "lab/LabWorld.h"
#include "session/Move.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk::Lab {

struct LabLevel;

// How one play went.
struct PlayResult {
    bool finished = false; // the level ended before the frame limit
    bool won = false;      // it ended, and with the target reached: a play that never ended is no win
    int score = 0;
    int stars = 0;
    int movesLeft = 0;  // Moves levels
    float timeLeft = 0; // Time levels, seconds
    std::int64_t frames = 0;
    int swaps = 0;      // drags the bot made
    double seconds = 0; // wall time of the play (for the report only; never part of a result compared)
    // What was left of the limit when the target was reached, before the end-of-level bonus spends it
    // (0 when it never was).
    int movesAtWin = 0;
    float timeAtWin = 0;
    int scoreAtWin = 0; // the score then
    // What was left of the target when the limit ran out (BoardState::TargetLeft; 0 for a won play), and
    // how far the score stayed below the first star: why a lost play was lost.
    int targetLeft = 0;
    int scoreShort = 0;

    int play = 0; // the play's index: it used seed `seed + play`
};

// A player that swipes the best move it sees. It acts only when the board is idle, as a patient player
// would, through the same touch input a finger gives; it answers the out-of-limit offer by closing it.
//
// Its own random numbers come from a generator of its own, so choosing never shifts the game's draws.
class Bot {
public:
    // A temperature of 0 always takes the best-rated move (the first of equals); above 0 it draws a move
    // with probability proportional to exp(rating / temperature).
    Bot(std::uint64_t seed, double temperature);

    // The index of the move to make; -1 for an empty list.
    int Choose(const std::vector<Move>& moves);

    // Plays the level of the world to its end, or until `maxFrames` frames have been stepped.
    PlayResult Play(LabWorld& world, std::int64_t maxFrames = kMaxFrames);

    // One play in a fresh world of its own, checked as `checks` says.
    static PlayResult PlayOnce(const Engine::Content& content, const LabLevel& level, std::uint64_t seed,
                               double temperature, LabSetup setup = {},
                               BoardChecks checks = BoardChecks::EveryFrame);

    // Ten minutes of game time: far beyond any shipped level, and a bound for a bot stuck on a board.
    static constexpr std::int64_t kMaxFrames = 60 * 60 * 10;

private:
    Engine::Pcg32 random_;
    double temperature_;
};

} // namespace Zelk::Lab
