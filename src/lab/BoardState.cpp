#include "lab/BoardState.h"

#include "blockers/Block.h"
#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/RefillMap.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
    return fmt::format("{}:{}", BlockKindName(b->Kind()), b->level);
}

std::string JellyText(const Slot& s) {
    const Jelly* j = s.jelly.get();
    return j ? std::to_string(j->level) : "";
}

std::string JamText(const Slot& s) {
    return Jam::GetType(&s);
}

std::string Where(const Chip& c) {
    const Engine::Vector3 p = c.transform().position();
    return fmt::format("chip {} ({}) at ({:.2f}, {:.2f})", c.gameObject().name, c.chipType, p.x, p.y);
}

std::string Cell(const Slot& s) {
    return fmt::format("cell ({}, {})", s.x(), s.y());
}

// The board's extent: its cells' centres, widened by three cells on every side for the chips that slide
// in over a generator above the top row and the power-ups that fly to their targets.
struct Extent {
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    // Every cell of the table stands at a finite place and the widening is a finite length: then each
    // cell's place lies inside the extent.
    bool cellsInside = true;

    bool Outside(const Engine::Vector3& p) const {
        return p.x < left || p.x > right || p.y < bottom || p.y > top;
    }
};

// The cell table in one pass: every entry a live cell listed under its own coordinate, every cell's chip
// pointing back at it; and the extent the cells span.
Extent CheckCells(std::vector<std::string>& out) {
    const float cell =
        ProjectParameters::main ? ProjectParameters::main->slot_offset : GameParameters{}.slot_offset;
    Extent extent;
    for (const auto& entry : Slot::all) {
        const int2 coord = entry.first;
        const Slot* s = entry.second.get();
        if (!s) {
            out.push_back(fmt::format("cell ({}, {}) of the cell table is gone", coord.x, coord.y));
            continue;
        }
        if (!(s->coord == coord))
            out.push_back(fmt::format("{} is listed under ({}, {})", Cell(*s), coord.x, coord.y));
        if (const Chip* c = s->chip(); c && c->slot.get() != s)
            out.push_back(fmt::format("{} holds {}, which {}", Cell(*s), Where(*c),
                                      c->slot ? "belongs to " + Cell(*c->slot) : "has no cell"));
        const Engine::Vector3 p = s->transform().position();
        extent.cellsInside = extent.cellsInside && std::isfinite(p.x) && std::isfinite(p.y);
        extent.left = std::min(extent.left, p.x - 3 * cell);
        extent.right = std::max(extent.right, p.x + 3 * cell);
        extent.bottom = std::min(extent.bottom, p.y - 3 * cell);
        extent.top = std::max(extent.top, p.y + 3 * cell);
    }
    extent.cellsInside = extent.cellsInside && std::isfinite(cell) && cell >= 0;
    return extent;
}

// A chip at the very origin of a cell of the table (`listed`), under finite scale and turn, stands where
// that cell stands (the same sums on the same values, at most a zero's sign apart): then its place is one the
// extent was made from, finite and inside.
bool AtCellOfTable(const Chip& c, const Slot& s, bool listed, const Extent& extent) {
    const Engine::Transform& t = c.transform();
    const Engine::Transform& cell = s.transform();
    return listed && extent.cellsInside && t.parent() == &cell && t.localPosition.x == 0 &&
           t.localPosition.y == 0 && t.localPosition.z == 0 && std::isfinite(cell.localScale.x) &&
           std::isfinite(cell.localScale.y) && std::isfinite(cell.localScale.z) &&
           std::isfinite(cell.localRotation);
}

void CheckChips(std::vector<std::string>& out, const std::vector<Chip*>& chips, const Extent& extent) {
    for (const Chip* c : chips) {
        const Slot* s = c->slot.get();
        const bool listed = s && Slot::GetSlot(s->coord) == s;
        if (!s || !AtCellOfTable(*c, *s, listed, extent)) {
            const Engine::Vector3 p = c->transform().position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                out.push_back(fmt::format("{} is at no finite place", Where(*c)));
            else if (!c->destroying && extent.Outside(p))
                out.push_back(fmt::format("{} is outside the board", Where(*c)));
        }
        if (c->destroying)
            continue;
        // A busy chip may be between cells or on its way out (a power-up finishing its blast); the session
        // waits for it. One that is neither has lost its cell.
        if (!s && !c->busy())
            out.push_back(fmt::format("{} has no cell and is neither busy nor being destroyed", Where(*c)));
        else if (!s)
            continue;
        else if (const Chip* there = s->chip(); there != c)
            out.push_back(fmt::format("{} thinks it is in {}, which holds {}", Where(*c), Cell(*s),
                                      there ? Where(*there) : "no chip"));
        else if (!listed)
            out.push_back(fmt::format("{} is in {}, which is not a cell of the board", Where(*c), Cell(*s)));
    }
}

// Busy and gravity lists hold raw pointers; an entry that is not a live chip of the world is a chip that
// was freed without leaving the list. The entries are only compared, never followed: the live chips are
// counted in a sorted copy of the list, and whatever is left over is not one of them.
void CheckList(const std::vector<Chip*>& list, const std::vector<Chip*>& live, const char* name,
               std::vector<std::string>& out) {
    if (list.empty())
        return;
    thread_local std::vector<const Chip*> sorted;
    sorted.assign(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    std::size_t found = 0;
    for (const Chip* c : live) {
        const auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), c);
        found += static_cast<std::size_t>(to - from);
    }
    for (std::size_t stray = found; stray < list.size(); ++stray)
        out.push_back(fmt::format("the {} list holds a chip that is no longer on the board", name));
}

void CheckFrameWith(std::vector<std::string>& out, const std::vector<Chip*>& chips) {
    const Extent extent = CheckCells(out);
    CheckChips(out, chips, extent);
    CheckList(Chip::busyList, chips, "busy", out);
    CheckList(Chip::gravityBlockers, chips, "gravity-holding", out);
}

void CheckStillWith(std::vector<std::string>& out, const Engine::World& world,
                    const std::vector<Chip*>& chips) {
    for (const Chip* c : chips) {
        if (c->busy())
            out.push_back(fmt::format("{} is busy on a still board", Where(*c)));
        if (!c->gravity())
            out.push_back(fmt::format("{} holds gravity on a still board", Where(*c)));
        // A chip plays its end after it has left its cell; one that keeps its cell has stopped half-way.
        if (c->destroying && c->slot && c->slot->chip() == c)
            out.push_back(
                fmt::format("{} is being destroyed but keeps its cell on a still board", Where(*c)));
    }
    for (const std::string& owner : world.StrayRoutineOwners())
        out.push_back(fmt::format("a routine of the removed object {} is still scheduled", owner));

    const SessionAssistant* s = SessionAssistant::main;
    if (!s)
        return;
    if (s->swaping)
        out.push_back("the session still counts a swap under way on a still board");
    const auto below = [&](const char* name, double value, double least) {
        if (!(value >= least))
            out.push_back(fmt::format("the session's {} is {} (at least {} expected)", name, value, least));
    };
    below("movesCount", s->movesCount, 0);
    below("timeLeft", s->timeLeft, 0);
    if (!std::isfinite(s->timeLeft))
        out.push_back(fmt::format("the session's timeLeft is {}", s->timeLeft));
    below("score", s->score, 0);
    below("eventCount", s->eventCount, 0);
    below("swapEvent", s->swapEvent, 0);
    below("lastMovementId", s->lastMovementId, 0);
    below("matchCount", s->matchCount, 0);
    below("targetSugarDropsCount", s->targetSugarDropsCount, 0);
    below("creatingSugarDropsCount", s->creatingSugarDropsCount, 0);
    if (s->stars < 0 || s->stars > 3)
        out.push_back(fmt::format("the session's stars are {} (0 to 3 expected)", s->stars));
}

// The frame's checks and, on a still board, the still board's too, into `out`.
void Check(std::vector<std::string>& out, bool still) {
    const Engine::World* world = Engine::World::CurrentOrNull();
    if (!world || !Slot::folder)
        return;
    const std::vector<Chip*> chips = world->FindObjectsOfType<Chip>(true);
    CheckFrameWith(out, chips);
    if (still)
        CheckStillWith(out, *world, chips);
}

} // namespace

std::vector<std::string> BoardState::CheckFrame() {
    std::vector<std::string> lines;
    Check(lines, false);
    return lines;
}

std::vector<std::string> BoardState::CheckInvariants() {
    std::vector<std::string> lines;
    Check(lines, true);
    return lines;
}

bool BoardState::Holds(bool still) {
    return (still ? CheckInvariants() : CheckFrame()).empty();
}

namespace {

// Folds 64-bit words into one number (FNV-1a by words); floats go in by their bits, two to a word.
struct StampMix {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    void operator()(std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; }
    void operator()(const void* p) {
        (*this)(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    }
    void operator()(float a, float b) {
        (*this)(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(a)) << 32 |
                std::bit_cast<std::uint32_t>(b));
    }
    void operator()(const Engine::Transform& t, bool scaleAndTurn) {
        (*this)(static_cast<const void*>(t.parent()));
        (*this)(t.localPosition.x, t.localPosition.y);
        (*this)(t.localPosition.z, scaleAndTurn ? t.localRotation : 0.0f);
        if (scaleAndTurn) {
            (*this)(t.localScale.x, t.localScale.y);
            (*this)(t.localScale.z, 0.0f);
        }
    }
};

} // namespace

std::uint64_t BoardState::Stamp() {
    StampMix mix;
    const Engine::World* world = Engine::World::CurrentOrNull();
    if (!world || !Slot::folder)
        return mix.h;
    mix(static_cast<std::uint64_t>(world->objectCount()));
    mix(static_cast<std::uint64_t>(world->routineCount()));
    mix(Slot::folder->transform(), true);
    const auto packed = [](int2 c) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32 |
               static_cast<std::uint32_t>(c.y);
    };
    for (const auto& [coord, ref] : Slot::all) {
        const Slot* s = ref.get();
        mix(static_cast<const void*>(s));
        if (!s)
            continue;
        mix(packed(coord) ^ packed(s->coord) << 1);
        mix(s->transform(), true);
        const Chip* c = s->chip();
        mix(static_cast<const void*>(c));
        if (!c)
            continue;
        // A cell's address has its lowest bits clear: the chip's three flags go there.
        mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c->slot.get())) ^
            (static_cast<std::uint64_t>(c->busy()) | static_cast<std::uint64_t>(c->gravity()) << 1 |
             static_cast<std::uint64_t>(c->destroying) << 2));
        // Its own scale and turn place nothing (a resting chip's idle clip plays them).
        mix(c->transform(), false);
    }
    for (const std::vector<Chip*>* list : {&Chip::busyList, &Chip::gravityBlockers}) {
        mix(static_cast<std::uint64_t>(list->size()));
        for (const Chip* c : *list)
            mix(static_cast<const void*>(c));
    }
    if (const SessionAssistant* s = SessionAssistant::main) {
        mix(static_cast<std::uint64_t>(s->swaping));
        for (const std::int32_t counter :
             {s->movesCount, s->score, s->eventCount, s->swapEvent, s->lastMovementId, s->matchCount,
              s->targetSugarDropsCount, s->creatingSugarDropsCount, s->stars})
            mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(counter)));
    }
    return mix.h;
}

// On a still board every empty cell that some chip can reach by the board's own moves, as it stands (its
// blockers, its shadow), has been reached: one left empty waits for a move that never comes.
std::vector<std::string> BoardState::CheckRefill() {
    std::vector<std::string> out;
    if (!Chip::gravityBlockers.empty() || !BoardBuilt())
        return out;
    const RefillMap map = RefillMap::OfBoard();
    const std::vector<int2> unfed = map.Unfed();
    std::vector<int2> waiting;
    for (const RefillMap::Cell& cell : map.cells()) {
        const Slot* s = Slot::GetSlot(cell.coord);
        if (s && !cell.blocked && !s->chip() &&
            std::find(unfed.begin(), unfed.end(), cell.coord) == unfed.end())
            waiting.push_back(cell.coord);
    }
    if (!waiting.empty())
        out.push_back(fmt::format("{} {} {} empty on a still board although chips can reach {}",
                                  waiting.size() == 1 ? "cell" : "cells", RefillMap::Describe(waiting),
                                  waiting.size() == 1 ? "is" : "are", waiting.size() == 1 ? "it" : "them"));
    return out;
}

bool BoardState::GravityAboutToAct() {
    for (const auto& [coord, ref] : Slot::all)
        if (const Slot* s = ref.get(); s && s->slotGravity && !s->slotGravity->updateAsleep() &&
                                       s->slotGravity->isActiveAndEnabled() && s->slotGravity->WouldAct())
            return true;
    return false;
}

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
    return s ? static_cast<int>(s->stars) : 0;
}

int BoardState::TargetLeft() {
    const SessionAssistant* s = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!s || !level || !world)
        return 0;
    switch (level->target) {
    case FieldTarget::None:
        return 0;
    case FieldTarget::Jelly:
        return static_cast<int>(world->FindObjectsOfType<Jelly>().size());
    case FieldTarget::Block:
        return static_cast<int>(world->FindObjectsOfType<Block>().size());
    case FieldTarget::Color: {
        int left = 0;
        for (const std::int32_t count : s->countOfEachTargetCount)
            left += std::max(0, count);
        return left;
    }
    case FieldTarget::SugarDrop:
        return std::max(0, level->targetSugarDropsCount - s->targetSugarDropsCount);
    case FieldTarget::Jam: {
        int left = 0;
        for (const auto& [coord, slot] : Slot::all)
            left += slot && Jam::GetType(slot.get()).empty() ? 1 : 0;
        return left;
    }
    }
    return 0;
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
