#include "lab/Bot.h"

#include "core/LevelProfile.h"
#include "core/Side.h"
#include "lab/BoardState.h"
#include "lab/LabWorld.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Zelk::Lab {

Bot::Bot(std::uint64_t seed, double temperature)
    : random_(seed, 0xb07b07b07ULL), temperature_(temperature > 0 ? temperature : 0) {}

int Bot::Choose(const std::vector<Move>& moves) {
    if (moves.empty())
        return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (moves[i].potencial > moves[best].potencial)
            best = i;
    if (temperature_ <= 0)
        return static_cast<int>(best);

    // Softmax, shifted by the best rating so that no weight overflows.
    std::vector<double> weights(moves.size());
    double total = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The best move weighs exp(0) = 1 and the others at most that, so the total is never below
        // 1. Ratings 5 and 3 at temperature 2 weigh 1 and about 0.37, which gives the first
        // roughly 73% of the draws.
        weights[i] = std::exp((moves[i].potencial - moves[best].potencial) / temperature_);
        total += weights[i];
    }
    // 53 bits of the generator: the same pick on every machine.
    const std::uint64_t bits = (static_cast<std::uint64_t>(random_.Next()) << 21) ^ (random_.Next() >> 11);
    double pick = static_cast<double>(bits & ((1ULL << 53) - 1)) / static_cast<double>(1ULL << 53) * total;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        pick -= weights[i];
        if (pick < 0)
            return static_cast<int>(i);
    }
    // Rounding in the subtractions can leave `pick` at or just above zero after the last weight;
    // the last move takes that remainder.
    return static_cast<int>(moves.size() - 1);
}

PlayResult Bot::Play(LabWorld& w, std::int64_t maxFrames) {
    PlayResult result;
    w.RunUntilBuilt();
    std::vector<Move> moves;
    bool reached = false;
    while (!w.Finished() && w.frame() < maxFrames) {
        SessionAssistant* session = SessionAssistant::main;
        if (!session)
            break;
        if (!reached && session->reachedTheTarget) {
            reached = true;
            result.movesAtWin = session->movesCount;
            result.timeAtWin = session->timeLeft;
            result.scoreAtWin = session->score;
        }
        if (w.OfferOpen()) {
            // The limit is used up with the target unmet: what is left of it now is why the play is lost
            // (by its end page the board is gone).
            result.targetLeft = BoardState::TargetLeft();
            w.Continue();
            continue;
        }
        if (w.Idle()) {
            session->FindMoves(moves);
            const int chosen = Choose(moves);
            if (chosen >= 0) {
                const Move& m = moves[static_cast<std::size_t>(chosen)];
                // Moves point right or up from `from`.
                const Side side = m.to.x != m.from.x ? Side::Right : Side::Top;
                const int2 from = m.from;
                moves.clear(); // they point at chips, which the swipe moves
                w.Drag(from, side);
                ++result.swaps;
                continue;
            }
        }
        w.Step();
    }
    const SessionAssistant* session = SessionAssistant::main;
    result.finished = w.Finished();
    // A play that never ended is no win, whatever the target routine saw: the player never got the page.
    result.won = result.finished && session && session->reachedTheTarget;
    result.score = session ? session->score : 0;
    result.stars = BoardState::Stars();
    if (result.won)
        result.targetLeft = 0;
    if (LevelProfile::main)
        result.scoreShort = std::max(0, LevelProfile::main->firstStarScore - result.score);
    result.movesLeft = session ? session->movesCount : 0;
    result.timeLeft = session ? session->timeLeft : 0;
    result.frames = w.frame();
    return result;
}

PlayResult Bot::PlayOnce(const Engine::Content& content, const LabLevel& level, std::uint64_t seed,
                         double temperature, LabSetup setup, BoardChecks checks) {
    const auto started = std::chrono::steady_clock::now();
    PlayResult result;
    {
        LabWorld w(content, level, seed, LabWorld::kFrameTime, 0, 0, std::move(setup));
        w.checkBoard = checks;
        Bot bot(seed, temperature);
        result = bot.Play(w);
    }
    // Taken after the inner scope, so the time includes building the world and tearing it down.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace Zelk::Lab
