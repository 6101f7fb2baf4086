#include "lab/BoardState.h"

#include "blockers/Block.h"
#include "blockers/Branch.h"
#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "core/LevelProfile.h"
#include "session/SessionAssistant.h"

#include <fmt/format.h>

namespace Zelk::Lab {

namespace {

std::string ChipText(const Slot& s) {
    const Chip* c = s.chip();
    if (!c)
        return "";
    if (c->IsColored())
        return c->chipType + ":" + Chip::chipTypes[static_cast<std::size_t>(c->id)];
    return c->chipType;
}

std::string BlockerText(const Slot& s) {
    const IBlock* b = s.block.get();
    if (!b)
        return "";
    const char* kind = "Blocker";
    if (dynamic_cast<const Block*>(b))
        kind = "Block";
    else if (dynamic_cast<const Branch*>(b))
        kind = "Branch";
    return fmt::format("{}:{}", kind, b->level);
}

std::string JellyText(const Slot& s) {
    const Jelly* j = s.jelly.get();
    return j ? std::to_string(j->level) : "";
}

std::string JamText(const Slot& s) {
    return Jam::GetType(&s);
}

} // namespace

bool BoardState::BoardBuilt() {
    return SessionAssistant::main && SessionAssistant::main->isPlaying && Slot::folder;
}

bool BoardState::IsStill() {
    if (!BoardBuilt() || !Chip::busyList.empty())
        return false;
    for (const auto& [coord, ref] : Slot::all) {
        const Slot* s = ref.get();
        if (!s)
            continue;
        const Chip* chip = s->chip();
        if (!chip) {
            if (s->generator && !s->block && Chip::gravityBlockers.empty())
                return false;
            continue;
        }
        if (!chip->IsAtHome() || !(chip->impulse == Engine::Vector3::zero()))
            return false;
        const Slot* below = s->slotGravity ? (*s)[s->slotGravity->gravityDirection] : nullptr;
        if (below && !below->block && !below->chip() && Chip::gravityBlockers.empty() &&
            (!s->slotGravity || s->slotGravity->enabled()))
            return false;
        if (const SlotTeleport* t = s->slotTeleport.get();
            t && t->target && !t->target->chip() && !t->target->block && !s->block)
            return false;
    }
    return true;
}

nlohmann::ordered_json BoardState::Layer(std::string_view name) {
    std::string (*cell)(const Slot&) = &ChipText;
    if (name == "blockers")
        cell = &BlockerText;
    else if (name == "jelly")
        cell = &JellyText;
    else if (name == "jam")
        cell = &JamText;

    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !Slot::folder)
        return rows;
    for (int y = level->height - 1; y >= 0; --y) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int x = 0; x < level->width; ++x) {
            const Slot* s = Slot::GetSlot({x, y});
            row.push_back(s ? cell(*s) : std::string("#"));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int BoardState::Stars() {
    const SessionAssistant* s = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!s)
        return 0;
    int reached = 0;
    if (level)
        for (const std::int32_t threshold :
             {level->firstStarScore, level->secondStarScore, level->thirdStarScore})
            reached += s->score >= threshold ? 1 : 0;
    return std::max(static_cast<int>(s->stars), reached);
}

nlohmann::ordered_json BoardState::Counters() {
    nlohmann::ordered_json j;
    const SessionAssistant* s = SessionAssistant::main;
    j["score"] = s ? s->score : 0;
    j["movesCount"] = s ? s->movesCount : 0;
    j["timeLeft"] = s ? s->timeLeft : 0.0f;
    j["swapEvent"] = s ? s->swapEvent : 0;
    j["eventCount"] = s ? s->eventCount : 0;
    j["matchCount"] = s ? s->matchCount : 0;
    return j;
}

nlohmann::ordered_json BoardState::Session() {
    nlohmann::ordered_json j = Counters();
    const SessionAssistant* s = SessionAssistant::main;
    j["isPlaying"] = s && s->isPlaying;
    j["reachedTheTarget"] = s && s->reachedTheTarget;
    j["stars"] = Stars();
    for (const char* layer : {"board", "blockers", "jelly", "jam"})
        j[layer] = Layer(layer);
    return j;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    return fmt::format("{:016x}", value);
}

} // namespace Zelk::Lab
