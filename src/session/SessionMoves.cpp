// Move search, hints and the shuffle of a board without moves.

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "session/ColourGrid.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Zelk {

namespace {

using Engine::Vector3;

// What an analysis swap must leave untouched: the chip's pose relative to its cell and its place among
// the cell's children. Re-parenting alone would round the pose through world space, and a chip a hair
// off its cell's centre would start falling, take a new movement stamp and set off a scan.
struct Pose {
    explicit Pose(const Chip& chip)
        : position(chip.transform().localPosition), scale(chip.transform().localScale),
          rotation(chip.transform().localRotation), sibling(chip.transform().GetSiblingIndex()) {}

    // Puts the chip into its new cell as it sat in its old one, in the place `other` had there.
    void Apply(Chip& chip, const Pose& other) const {
        Engine::Transform& t = chip.transform();
        t.localPosition = position;
        t.localScale = scale;
        t.localRotation = rotation;
        t.SetSiblingIndex(other.sibling);
    }

    Vector3 position;
    Vector3 scale;
    float rotation;
    int sibling;
};

// A cell's match: its square when that is worth more than its line.
const Solution* Best(const std::optional<Solution>& line, const std::optional<Solution>& square) {
    if (square && (!line || square->potential > line->potential))
        return &*square;
    return line ? &*line : nullptr;
}

// Two kind names, equal: most are 8 to 16 characters, compared as two overlapping words.
bool SameKind(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    if (a.size() < 8 || a.size() > 16)
        return a == b;
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + a.size() - 8, 8);
    std::memcpy(&b1, b.data() + b.size() - 8, 8);
    return a0 == b0 && a1 == b1;
}

// Which cells' chips are of a kind the mix table names. A swap can only be a mix when both kinds are
// named, so the table is searched for the few swaps of two such chips, and each kind on the board is
// looked up once rather than once per swap (a board has a handful of kinds; past the few kept, a kind is
// looked up in the table itself).
class MixKinds {
public:
    explicit MixKinds(const ColourGrid& grid) {
        const SessionAssistant* session = SessionAssistant::main;
        if (!session)
            return;
        for (const ColourGrid::Cell& cell : grid)
            if (const Chip* chip = grid.ChipAt(cell.at); chip && Named(session->mixes, chip->chipType))
                named_.Set(cell.at);
    }

    const ColourGrid::Bits& named() const { return named_; }
    bool Named(int at) const { return named_.Test(at); }

private:
    bool Named(const std::vector<Mix>& table, std::string_view kind) {
        // The kind of the chip before is the likeliest.
        if (last_ < count_ && SameKind(kinds_[last_].first, kind))
            return kinds_[last_].second;
        for (std::size_t i = 0; i < count_; ++i)
            if (SameKind(kinds_[i].first, kind)) {
                last_ = i;
                return kinds_[i].second;
            }
        const bool named = std::any_of(table.begin(), table.end(), [kind](const Mix& mix) {
            return mix.pair.a == kind || mix.pair.b == kind;
        });
        if (count_ < kinds_.size()) {
            last_ = count_;
            kinds_[count_++] = {kind, named};
        }
        return named;
    }

    ColourGrid::Bits named_;
    std::array<std::pair<std::string_view, bool>, 8> kinds_;
    std::size_t count_ = 0;
    std::size_t last_ = 0;
};

bool IsSugar(const Chip* chip) {
    return chip->chipType == "Sugar";
}

// The shrink and wobble of the board: the angle it swings through at this moment.
float Wobble() {
    return 3 * static_cast<float>(std::sin(40 * Engine::Time::unscaledTime()));
}

void PoseBoard(Engine::GameObject* board, float scale, float rotation) {
    if (!board)
        return;
    board->transform().localScale = Vector3::one() * scale;
    board->transform().localRotation = rotation;
}

std::vector<Slot*> Live(const std::vector<Engine::Ref<Slot>>& slots) {
    std::vector<Slot*> out;
    out.reserve(slots.size());
    for (const Engine::Ref<Slot>& slot : slots)
        if (slot)
            out.push_back(slot.get());
    return out;
}

} // namespace

std::vector<Move> SessionAssistant::FindMoves() {
    std::vector<Move> moves;
    FindMoves(moves);
    return moves;
}

void SessionAssistant::FindMoves(std::vector<Move>& moves) {
    moves.clear();
    const FieldAssistant* field = FieldAssistant::main;
    if (!field || !field->gameObject().activeInHierarchy() || !LevelProfile::main)
        return;
    // Most swaps make nothing. A look at the colours tells which cell of a swap may make a match, and only
    // those cells are analysed, with the two chips traded in the cells' tables and the grid alone. While
    // anything moves, whether a chip may match depends on where it stands, which the colours cannot tell:
    // then every swap is made for real, poses and all, and both cells are analysed.
    const bool still = Chip::busyList.empty();
    ColourGrid grid(false, squareCombination, true);
    const MixKinds mixKinds(grid);
    // While nothing moves the bits of the whole board say which swaps may be moves; the rest are rated 0.
    std::array<ColourGrid::Bits, 2> candidates; // rows, columns
    if (still) {
        grid.PrepareSwaps();
        candidates = {grid.SwapCandidates(true, mixKinds.named()),
                      grid.SwapCandidates(false, mixKinds.named())};
    }
    // The swap of a cell with its neighbour to the right (`rows`) or above.
    const auto consider = [&](const ColourGrid::Cell& cell, bool rows) {
        // A chip on both sides, no blocker on either, and a passable link.
        Slot* slot = cell.slot;
        const int at = cell.at;
        Slot* near = (*slot)[rows ? Side::Right : Side::Top];
        if (!near || !CellTable<int>::InRange(near->coord))
            return;
        const int nearAt = ColourGrid::Index(near->coord);
        if (!grid.Swappable(at) || !grid.Swappable(nearAt))
            return;
        const Chip* a = grid.ChipAt(at);
        const Chip* b = grid.ChipAt(nearAt);
        if (a->id == b->id)
            return;

        // What each cell may form after the swap; while anything moves, both analyses of both cells.
        const ColourGrid::MayForm everything{true, true};
        const ColourGrid::MayForm atSlotMay =
            !still ? everything
                   : (rows ? grid.MayMatchAfterSwapRight(at, nearAt) : grid.MayMatchAfterSwapUp(at, nearAt));
        const ColourGrid::MayForm atNearMay =
            !still ? everything
                   : (rows ? grid.MayMatchAfterSwapLeft(nearAt, at) : grid.MayMatchAfterSwapDown(nearAt, at));
        const bool mix =
            mixKinds.Named(at) && mixKinds.Named(nearAt) && Mix::ContainsThisMix(a->chipType, b->chipType);
        if (!atSlotMay.any() && !atNearMay.any() && !mix)
            return; // rated 0: not a move

        // The swap, made in the cells' tables and the grid alone while nothing moves, else for real, poses
        // and all; a second call undoes it.
        const auto swap = [&] {
            if (still) {
                Slot::TradeChips(*slot, *near);
                grid.Trade(at, nearAt);
            } else {
                AnalizSwap(Move{slot->coord, near->coord, std::nullopt, 0});
            }
        };
        // Each cell's square and line, made where they are kept (only the best is copied, into the move),
        // the square first: the order they were always analysed in, which matters to a worth that draws.
        const auto square = [&](Slot* s, bool tried) -> std::optional<Solution> {
            if (!tried)
                return std::nullopt;
            return still ? MatchSquareAnaliz(s, grid) : MatchSquareAnaliz(s);
        };
        const auto line = [&](Slot* s, bool tried) -> std::optional<Solution> {
            if (!tried)
                return std::nullopt;
            return still ? MatchAnaliz(s, grid) : MatchAnaliz(s);
        };
        const bool analysed = atSlotMay.any() || atNearMay.any();
        if (analysed)
            swap();
        const std::optional<Solution> squareAtSlot = square(slot, atSlotMay.square);
        const std::optional<Solution> lineAtSlot = line(slot, atSlotMay.line);
        const std::optional<Solution> squareAtNear = square(near, atNearMay.square);
        const std::optional<Solution> lineAtNear = line(near, atNearMay.line);
        if (analysed)
            swap();

        const Solution* atSlot = Best(lineAtSlot, squareAtSlot);
        const Solution* atNear = Best(lineAtNear, squareAtNear);
        std::int32_t potencial = 0;
        if (atSlot)
            potencial += atSlot->potential;
        if (atNear)
            potencial += atNear->potential;
        if (mix)
            potencial += 100;
        if (potencial <= 0)
            return;
        Move& move = moves.emplace_back();
        move.from = slot->coord;
        move.to = near->coord;
        move.potencial = potencial;
        if (const Solution* best =
                atSlot && (!atNear || atSlot->potential > atNear->potential) ? atSlot : atNear)
            move.solution.emplace(*best);
    };
    // Rows first, then columns, each in the board's order.
    for (const bool rows : {true, false}) {
        if (still)
            grid.ForEachCell(candidates[rows ? 0 : 1],
                             [&](const ColourGrid::Cell& cell) { consider(cell, rows); });
        else
            for (const ColourGrid::Cell& cell : grid)
                consider(cell, rows);
    }
}

void SessionAssistant::AnalizSwap(const Move& move) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (!a || !b || a == b)
        return;
    const Pose poseA(*a), poseB(*b);
    to->SetChip(a);
    from->SetChip(b);
    poseA.Apply(*a, poseB);
    poseB.Apply(*b, poseA);
}

void SessionAssistant::ShowHint() {
    if (!isPlaying)
        return;
    const std::vector<Move> moves = FindMoves();
    if (moves.empty())
        return;
    const Move& move =
        moves[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(moves.size())))];
    // A mix of two power-ups with nothing else to it has no match to show.
    if (!move.solution)
        return;
    for (Chip* chip : move.solution->chips)
        chip->Flashing(eventCount);
}

Engine::Routine SessionAssistant::ShowingHintRoutine() {
    std::int32_t shown = 0; // the event count of the last hint: one hint per board event
    const float idle = 5;
    const std::function<bool()> canWait = [this] { return CanIWait(); };
    co_await Engine::Seconds(1);
    while (!reachedTheTarget) {
        while (!isPlaying)
            co_await Engine::NextFrame();
        co_await Utils::WaitFor(canWait, idle);
        if (shown < eventCount) {
            shown = eventCount;
            ShowHint();
        }
    }
}

Engine::Routine SessionAssistant::ShuffleRoutine() {
    std::int32_t checked = 0; // the event count of the last check: nothing new, nothing to check
    const std::function<bool()> canWait = [this] { return CanIWait(); };
    for (;;) {
        co_await Utils::WaitFor(canWait, 1);
        if (checked < eventCount && !targetRoutineIsOver && Chip::busyList.empty()) {
            checked = eventCount;
            co_await Shuffle(false);
        }
    }
}

Engine::Routine SessionAssistant::Shuffle(bool force) {
    std::vector<Move> moves = FindMoves();
    if (!isPlaying || (!moves.empty() && !force))
        co_return;
    // Swaps, scans, hints and this check wait while the board is rearranged.
    isPlaying = false;
    std::vector<Engine::Ref<Slot>> slots;
    slots.reserve(Slot::all.size());
    for (const auto& [coord, ref] : Slot::all)
        slots.push_back(ref);
    const Engine::Ref<Engine::GameObject> board = Slot::folder;

    // Unscaled time throughout: the shake booster may shuffle while a page holds the game still.
    float u = 0;
    while (u < 1) {
        u += Engine::Time::unscaledDeltaTime() * 3;
        const float e = Engine::Clamp01(EasingFunctions::easeInOutQuad(u));
        PoseBoard(board.get(), Engine::Lerp(1, 0.6f, e), Engine::Lerp(0, Wobble(), e));
        co_await Engine::NextFrame();
    }

    if (force || moves.empty())
        RawShuffle(Live(slots));
    std::vector<Solution> solutions;
    for (int attempts = 0;; ++attempts) {
        // Looked for afresh in the frame they are used: solutions hold raw chips, and a chip a match held
        // may be gone by the next frame (the shaker booster shuffles while power-ups go off).
        moves = FindMoves();
        FindSolutions(solutions);
        if (solutions.empty() && !moves.empty())
            break;
        if (attempts > 100) {
            // No arrangement found: the level is lost; the board stays shrunk.
            EndSession(SessionOutcome::Loss);
            co_return;
        }
        const std::vector<Slot*> live = Live(slots);
        if (solutions.empty()) {
            RawShuffle(live);
        } else if (!live.empty()) {
            // Break each ready-made match by trading one of its chips (never the last) away.
            for (const Solution& solution : solutions) {
                Slot* slot = live[static_cast<std::size_t>(
                    Engine::Random::Range(0, static_cast<int>(live.size()) - 1))];
                Chip* other = slot->chip();
                if (other && !IsSugar(other) && other->id != solution.id) {
                    const int pick = Engine::Random::Range(0, static_cast<int>(solution.chips.size()) - 1);
                    Swap(solution.chips[static_cast<std::size_t>(pick)], other);
                }
            }
        }
        PoseBoard(board.get(), 0.6f, Wobble());
        co_await Engine::NextFrame();
    }

    u = 0;
    AudioAssistant::Shot("Shuffle");
    while (u < 1) {
        u += Engine::Time::unscaledDeltaTime() * 3;
        const float e = Engine::Clamp01(EasingFunctions::easeInOutQuad(u));
        PoseBoard(board.get(), Engine::Lerp(0.6f, 1, e), Engine::Lerp(Wobble(), 0, e));
        co_await Engine::NextFrame();
    }
    PoseBoard(board.get(), 1, 0);
    isPlaying = true;
}

void SessionAssistant::RawShuffle(const std::vector<Slot*>& slots) {
    ++eventCount;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto j = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(i) - 1));
        Chip* a = slots[i]->chip();
        Chip* b = slots[j]->chip();
        if (a && b && !IsSugar(a) && !IsSugar(b))
            Swap(a, b);
    }
}

void SessionAssistant::Swap(Chip* a, Chip* b) {
    if (!a || !b || a == b)
        return;
    Slot* slotA = a->slot.get();
    Slot* slotB = b->slot.get();
    // Chips under blockers stay where they are.
    if (!slotA || !slotB || slotA->block || slotB->block)
        return;
    a->movementID = ++lastMovementId;
    b->movementID = ++lastMovementId;
    slotB->SetChip(a);
    slotA->SetChip(b);
}

} // namespace Zelk
