/*
 * Keeps the counters and lookup tables that the rest of the session works from. Awake copies the
 * chip catalogue and the matching tables in, and Reset puts the counters of `main` at the level's
 * starting values. During play, awards raise the score and also show a label, while movement ids
 * tell the detection loop that something has changed.
 */
#include "session/SessionAssistant.h"

#include "board/Chip.h"
#include "core/GameData.h"
#include "core/LevelProfile.h"
#include "session/MatchingConfig.h"
#include "session/ScoreBubble.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace Zelk {

void SessionAssistant::Awake() {
    const GameData* data = GameData::TryGet();
    if (!data)
        return;
    // Copied before the tables are tried, so the catalogue is there even when reading them throws.
    chipInfos = data->chipInfos;
    try {
        const MatchingConfig& tables = MatchingConfig::Loaded();
        squareCombination = tables.squareCombination;
        combinations = tables.combinations;
        mixes = tables.mixes;
    } catch (const std::exception& e) {
        // The tables are checked when content is checked; a session without them still plays, unmatched.
        spdlog::error("SessionAssistant: the matching tables cannot be read: {}", e.what());
    }
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main;
    if (!s)
        return;
    // The limit fills both the move count and the clock; GetResource reads only the one the level
    // is limited by.
    const std::int32_t limit = LevelProfile::main ? LevelProfile::main->limit : 0;
    s->stars = 0;
    s->eventCount = 0;
    s->matchCount = 0;
    s->lastMovementId = 0;
    s->swapEvent = 0;
    s->score = 0;
    s->isPlaying = false;
    s->movesCount = limit;
    s->timeLeft = static_cast<float>(limit);
    s->countOfEachTargetCount = {};
    s->reachedTheTarget = false;
    s->outOfLimit = false;
    // Both flags must be down before play starts, because BaseSession stops waiting as soon as
    // either is set.
    s->targetRoutineIsOver = false;
    s->limitationRoutineIsOver = false;
    s->iteraction = true;
    s->swaping = false;
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Chip::busyList.empty();
}

std::int32_t SessionAssistant::GetMovementID() {
    return ++lastMovementId;
}

// With a limit of 20 and 5 moves left this gives 0.25. A limit of 0 returns 1 before any division.
float SessionAssistant::GetResource() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->limit == 0)
        return 1;
    switch (level->limitation) {
    case Limitation::Time:
        return timeLeft / static_cast<float>(level->limit);
    case Limitation::Moves:
        return static_cast<float>(movesCount) / static_cast<float>(level->limit);
    }
    return 1;
}

void SessionAssistant::EventCounter() {
    ++eventCount;
}

std::int32_t SessionAssistant::AwardScore(float fraction, const Engine::Transform& where,
                                          std::int32_t colourId) {
    // A fraction of 0.25 makes 2.5 and awards 2 points; 0.75 makes 7.5 and awards 8.
    const auto amount = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(scoreC) * fraction));
    if (main)
        main->score += amount;
    ScoreBubble::Bubbling(amount, where, colourId);
    return amount;
}

const ChipInfo* SessionAssistant::FindChipInfo(std::string_view name) const {
    for (const ChipInfo& info : chipInfos)
        if (info.name == name)
            return &info;
    return nullptr;
}

} // namespace Zelk
