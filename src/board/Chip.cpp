#include "board/Chip.h"

#include "audio/AudioAssistant.h"
#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/Animation.h"
#include "engine/Content.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace Zelk {

using Engine::Vector3;

const std::array<Engine::Color, 6> Chip::colors{
    Engine::Color(0.75f, 0.3f, 0.3f),  Engine::Color(0.3f, 0.75f, 0.3f),  Engine::Color(0.3f, 0.5f, 0.75f),
    Engine::Color(0.75f, 0.75f, 0.3f), Engine::Color(0.75f, 0.3f, 0.75f), Engine::Color(0.75f, 0.5f, 0.3f)};

thread_local std::vector<Chip*> Chip::busyList;
thread_local std::vector<Chip*> Chip::gravityBlockers;
thread_local std::uint64_t Chip::motionWakeups = 0;

namespace {

// Lists for the chips a destruction takes with it, kept per thread and lent out one per asker: the scans
// ask a chip's worth for every chip of every match they find, and a fresh list each time was a good part of
// their cost. A deque, so a list lent out stays where it is while a nested asker borrows another.
class ChipListLoan {
public:
    ChipListLoan() {
        if (used_ == lists_.size())
            lists_.emplace_back();
        list_ = &lists_[used_++];
        list_->clear();
    }
    ~ChipListLoan() { --used_; }
    ChipListLoan(const ChipListLoan&) = delete;
    ChipListLoan& operator=(const ChipListLoan&) = delete;

    ChipList& list() const { return *list_; }

private:
    static thread_local std::deque<ChipList> lists_;
    static thread_local std::size_t used_;
    ChipList* list_;
};

thread_local std::deque<ChipList> ChipListLoan::lists_;
thread_local std::size_t ChipListLoan::used_ = 0;

// A chip is in the gravity list exactly while its gravity is off, and the setter only acts on a change:
// an addition needs no search of the list.
void AddTo(std::vector<Chip*>& list, Chip* c) {
    list.push_back(c);
}
void RemoveFrom(std::vector<Chip*>& list, Chip* c) {
    std::erase(list, c);
}

// Cells found by coordinate, so walls do not matter to the worth of a chip.
Slot* Beside(const Slot* s, Side side) {
    return Slot::GetSlot(s->coord + Utils::SideOffset(side));
}

int BlockedNeighbours(const Slot* s) {
    // The straight neighbours by coordinate; the cell table is reached once, as it is thread-local and
    // each reach costs a call. The move search asks this for every chip of every match it rates.
    constexpr std::array<int2, 4> steps{int2{0, 1}, int2{0, -1}, int2{1, 0}, int2{-1, 0}};
    const CellTable<Engine::Ref<Slot>>& cells = Slot::all;
    int n = 0;
    for (const int2 step : steps)
        if (const Engine::Ref<Slot>* b = cells.Find(s->coord + step); b && *b && (*b)->block)
            ++n;
    return n;
}

// The unit step from an offset towards the cell's centre, one axis at a time by the offset's signs. The nine
// answers are worked out once, by the same normalisation a falling chip did for itself every frame.
Vector3 TowardsCentre(Vector3 local) {
    static const std::array<Vector3, 9> steps = [] {
        std::array<Vector3, 9> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = Vector3(static_cast<float>(i % 3) - 1, static_cast<float>(i / 3) - 1, 0).normalized();
        return out;
    }();
    const std::size_t x = local.x < 0 ? 2 : (local.x > 0 ? 0 : 1);
    const std::size_t y = local.y < 0 ? 2 : (local.y > 0 ? 0 : 1);
    return steps[3 * y + x];
}

// What one chip that a destruction takes adds to the worth of `self` under a target other than the sugar
// drops', `blocked` telling how many of its cell's neighbours hold a blocker.
template <class Blocked>
std::int32_t Adds(FieldTarget target, const Chip& self, const Chip& c, const SessionAssistant* session,
                  Blocked blocked) {
    std::int32_t p = 0;
    switch (target) {
    case FieldTarget::None:
        p += self.logic ? self.logic->GetPotencial() : 0;
        if (c.slot)
            p += 10 * blocked();
        break;
    case FieldTarget::Jelly:
        if (const Slot* s = c.slot.get()) {
            if (s->jelly)
                p += 100;
            p += 5 * blocked();
        }
        break;
    case FieldTarget::Block:
        if (c.slot)
            p += 10 * blocked();
        break;
    case FieldTarget::Color:
        if (c.IsColored() && session && session->countOfEachTargetCount[static_cast<std::size_t>(c.id)] > 0)
            p += 10;
        break;
    default:
        break;
    }
    return p;
}

} // namespace

void Chip::ResetAll() {
    busyList.clear();
    gravityBlockers.clear();
    motionWakeups = 0;
}

void Chip::Awake() {
    animation_ = GetComponent<Engine::Animation>();
    clips.clear();
    clips.reserve(clipList.size());
    const Engine::Content* content = world().content();
    for (const Clip& entry : clipList) {
        const Engine::AnimationClip* clip =
            content && !entry.clip.empty() ? content->FindClip(entry.clip) : nullptr;
        if (!clip)
            continue;
        if (auto known = std::find_if(clips.begin(), clips.end(),
                                      [&](const auto& c) { return c.first == entry.name; });
            known != clips.end())
            known->second = clip;
        else
            clips.emplace_back(entry.name, clip);
        if (!animation_)
            animation_ = gameObject().AddComponent<Engine::Animation>();
        animation_->AddClip(*clip, entry.name);
    }
    for (const auto& c : gameObject().components())
        if (c->Is<IChipLogic>()) {
            logic = Engine::ComponentAs<IChipLogic>(c.get());
            break;
        }
    if (logic)
        chipType = logic->GetChipType();
    Play("Awake");
    falling_ = StartCoroutine(FallingRoutine());
}

void Chip::OnDestroy() {
    SetBusy(false);
    SetGravity(true);
}

void Chip::OnMarkedDestroyed() {
    // The cell's reference to the chip reads null from now on: the cell is empty for whoever looks.
    if (Slot* s = slot.get())
        s->WakeAround();
}

void Chip::WakeMotion() {
    if (resting_ && falling_) {
        resting_ = false;
        world().WakeRoutine(falling_);
    }
}

void Chip::SetBusy(bool value) {
    if (busy_ == value)
        return;
    busy_ = value;
    if (value) {
        busyAt_ = busyList.size();
        busyList.push_back(this);
        return;
    }
    // A chip no longer busy is looked at again: by its own routine, its cell and the cells beside it.
    WakeMotion();
    if (Slot* s = slot.get())
        s->WakeAround();
    // The list's order means nothing (it is asked whether it is empty, and what it holds): the last chip
    // takes the leaving one's place, so a cascade of a whole board does not search the list per chip.
    if (busyAt_ < busyList.size() && busyList[busyAt_] == this) {
        Chip* last = busyList.back();
        busyList[busyAt_] = last;
        last->busyAt_ = busyAt_;
        busyList.pop_back();
    } else {
        RemoveFrom(busyList, this); // the list was emptied under it (a world reset)
    }
}

void Chip::SetGravity(bool value) {
    if (gravity_ == value)
        return;
    gravity_ = value;
    if (value)
        RemoveFrom(gravityBlockers, this);
    else
        AddTo(gravityBlockers, this);
}

Vector3 Chip::LocalPosition() const {
    return transform().localPosition;
}

bool Chip::IsAtHome() const {
    const Slot* s = slot.get();
    return s && IsAt(*s);
}

bool Chip::IsAt(const Slot& s) const {
    const Engine::Transform& t = transform();
    const Engine::Transform& cell = s.transform();
    // A chip resting at its cell's origin is there without walking up the board: its world position is
    // then the cell's own, worked out from equal values (at most a zero's sign apart).
    if (t.parent() == &cell && t.localPosition.x == 0 && t.localPosition.y == 0 && t.localPosition.z == 0)
        return true;
    return t.position() == cell.position();
}

bool Chip::IsMatcheble() const {
    if (!IsMatchebleByColour())
        return false;
    if (busyList.empty())
        return true;
    if (!IsAtHome())
        return false;
    for (Side side : Utils::straightSides)
        if (const Slot* n = (*slot)[side]; n && !n->block && !n->GetShadow() && !n->chip())
            return false;
    return true;
}

ChipList& Chip::GetDangeredChips(ChipList& stack) {
    if (std::find(stack.begin(), stack.end(), this) != stack.end() || !logic)
        return stack;
    return logic->GetDangeredChips(stack);
}

std::optional<std::int32_t> Chip::WorthOfItsCell(int blockedNeighbours) {
    const LevelProfile* level = LevelProfile::main.get();
    const FieldTarget target = level ? level->target : FieldTarget::None;
    if (!logic || !logic->DangersOnlyItself() || target == FieldTarget::SugarDrop)
        return std::nullopt;
    // What GetPotencial adds up for the one chip it takes, itself.
    return 1 + Adds(target, *this, *this, SessionAssistant::main,
                    [blockedNeighbours] { return blockedNeighbours; });
}

std::int32_t Chip::GetPotencial() {
    const ChipListLoan loan;
    ChipList& dangered = loan.list();
    GetDangeredChips(dangered);
    std::int32_t p = 1;
    const LevelProfile* level = LevelProfile::main.get();
    const SessionAssistant* session = SessionAssistant::main;
    const FieldTarget target = level ? level->target : FieldTarget::None;
    switch (target) {
    case FieldTarget::None:
    case FieldTarget::Jelly:
    case FieldTarget::Block:
    case FieldTarget::Color:
        for (Chip* c : dangered)
            p += Adds(target, *this, *c, session, [c] { return BlockedNeighbours(c->slot.get()); });
        break;
    case FieldTarget::SugarDrop:
        for (Chip* c : dangered) {
            if (c->chipType == "Sugar" || !c->slot)
                continue;
            std::vector<const Slot*> visited{c->slot.get()};
            int drops = 0;
            for (const Slot* s = c->slot.get();;) {
                const Slot* up = s->slotGravity ? Beside(s, s->slotGravity->fallingDirection) : nullptr;
                if (!up || !up->chip() || std::find(visited.begin(), visited.end(), up) != visited.end())
                    break;
                visited.push_back(up);
                if (up->chip()->chipType == "Sugar")
                    ++drops;
                s = up;
            }
            if (drops == 0)
                continue;
            p += 10 * drops;
            visited.clear();
            for (const Slot* s = c->slot.get();
                 s && std::find(visited.begin(), visited.end(), s) == visited.end();
                 s = s->slotGravity ? Beside(s, s->slotGravity->gravityDirection) : nullptr) {
                if (s->sugarDropSlot) {
                    p += 100;
                    break;
                }
                visited.push_back(s);
            }
        }
        break;
    default:
        p = 1;
        break;
    }
    return p;
}

void Chip::DestroyChip() {
    if (!destroyable || destroying)
        return;
    if (slot && slot->block) {
        slot->block->BlockCrush(false);
        return;
    }
    destroying = true;
    StartCoroutine(DestroyChipRoutine());
}

Engine::Routine Chip::DestroyChipRoutine() {
    if (jamType.empty())
        jamType = Jam::GetType(slot.get());
    Jam::JamIt(slot.get(), jamType);
    if (logic)
        co_await logic->Destroying();
    if (destroying) {
        if (IsColored() && SessionAssistant::main)
            --SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(id)];
        Engine::Destroy(&gameObject());
    }
}

void Chip::HideChip(bool collection) {
    (void)collection;
    if (destroying)
        return;
    destroying = true;
    ParentRemove();
    StartCoroutine(HideChipRoutine());
}

Engine::Routine Chip::HideChipRoutine() {
    co_await MinimizeRoutine();
    Engine::Destroy(&gameObject());
}

void Chip::Minimize() {
    StartCoroutine(MinimizeRoutine());
}

Engine::Routine Chip::MinimizeRoutine() {
    while (transform().localScale.x > 0) {
        transform().localScale =
            Vector3::MoveTowards(transform().localScale, Vector3::zero(), 6 * Engine::Time::deltaTime());
        co_await Engine::NextFrame();
    }
}

void Chip::ParentRemove() {
    if (Slot* s = slot.get(); s && s->chip() == this)
        s->SetChip(nullptr);
    slot = nullptr;
}

void Chip::SetScore(float s) {
    SessionAssistant::AwardScore(s, transform(), id);
}

void Chip::OnHit() {
    Play("Hit");
    AudioAssistant::Shot("ChipHit");
}

void Chip::Flashing(std::int32_t eventCount) {
    Play("Flashing");
    StartCoroutine(FlashingRoutine(eventCount));
}

Engine::Routine Chip::FlashingRoutine(std::int32_t eventCount) {
    while (SessionAssistant::main && SessionAssistant::main->eventCount == eventCount)
        co_await Engine::NextFrame();
    const std::string clip = "Flashing"; // named: no temporaries as arguments of a routine awaited in place
    co_await CompleteRoutine(clip);
}

void Chip::Swap(Chip* chip, Side side) {
    if (!chip || !chip->slot)
        return;
    Slot* neighbour = (*chip->slot)[side];
    if (!neighbour)
        return;
    // The other chip may be none: the swap routine refuses what it cannot do.
    if (SessionAssistant::main)
        SessionAssistant::main->SwapByPlayer(chip, neighbour->chip(), false);
}

bool Chip::HasClip(std::string_view name) const {
    return std::any_of(clips.begin(), clips.end(), [name](const auto& c) { return c.first == name; });
}

void Chip::Play(std::string_view name) {
    if (animation_ && HasClip(name))
        animation_->Play(name);
}

void Chip::Stop(std::string_view name) {
    if (animation_ && HasClip(name))
        animation_->Stop(name);
}

bool Chip::IsPlaying(std::string_view name) const {
    const Engine::Animation* a = animation_.get();
    return a && a->IsPlaying(name) && HasClip(name);
}

bool Chip::IsPlaying() const {
    return animation_ && animation_->IsPlaying();
}

Engine::RoutineHandle Chip::Complete(std::string_view name) {
    return StartCoroutine(CompleteRoutine(std::string(name)));
}

Engine::Routine Chip::CompleteRoutine(std::string name) {
    if (!animation_ || !HasClip(name))
        co_return;
    for (;;) {
        const Engine::AnimationState* state = animation_ ? animation_->GetState(name) : nullptr;
        if (!state || !state->enabled() || state->localTime() <= 0.1f)
            break;
        co_await Engine::NextFrame();
    }
    if (!animation_)
        co_return;
    if (Engine::AnimationState* state = animation_->GetState(name))
        state->time = 0;
    co_await Engine::NextFrame();
    if (animation_)
        animation_->Stop(name);
}

// ---- falling ----------------------------------------------------------------------------------------

Engine::Routine Chip::FallingRoutine() {
    Engine::Transform& t = transform();             // the object's own, as long-lived as the routine
    const Engine::TimeState& time = world().time(); // the live world's clock, Time's
    bool rest = false;
    for (;;) {
        if (rest) {
            // At rest: nothing to look at until something wakes the chip (a new cell or none, the end of
            // being busy, a push). The speed fades as it would have frame by frame meanwhile.
            const std::int64_t from = time.frameCount + 1;
            resting_ = true;
            co_await Engine::UntilWoken();
            resting_ = false;
            time.ForEachFrameTime(from, time.frameCount - 1, [this](float dt, std::int64_t frames) {
                for (std::int64_t i = 0; i < frames; ++i) {
                    const float before = velocity;
                    Fade(dt);
                    if (velocity == before) // settled: every further frame of this run leaves it so
                        break;
                }
            });
        } else {
            co_await Engine::NextFrame();
        }
        rest = false;
        ++motionWakeups;
        Fade(time.deltaTime);
        const SessionAssistant* session = SessionAssistant::main;
        if (!session || !session->isPlaying || busy() || destroying)
            continue;
        if (!slot) {
            if (!destroying)
                DestroyChip();
            co_return;
        }
        // Busy from the first step until the chip is home. The steps end the walk themselves, and free the
        // chip as they do; one brought home by something else is freed here, as it is found there.
        for (;;) {
            if (t.localPosition == Vector3::zero() && impulse == Vector3::zero()) {
                if (busy()) // a resting chip is found here every frame, and is not busy
                    SetBusy(false);
                else
                    rest = true;
                break;
            }
            SetBusy(true);
            if (!destroying) {
                const float dt = time.deltaTime;
                const bool ended = impulse == Vector3::zero() ? FallingStep(dt) : PushingStep(dt);
                if (ended)
                    break;
            }
            co_await Engine::NextFrame();
        }
    }
}

bool Chip::FallingStep(float dt) {
    const ProjectParameters* parameters = ProjectParameters::main;
    const float a = parameters ? parameters->chip_acceleration : 20;
    const float vmax = parameters ? parameters->chip_max_velocity : 17;

    velocity += a * dt;
    if (velocity > vmax)
        velocity = vmax;
    Engine::Transform& t = transform();
    const Vector3 from = t.localPosition; // where the step began, under the same parent until the cell acts

    const float step = velocity * dt;
    if (std::abs(t.localPosition.x) < step) {
        t.localPosition.x = 0;
        t.localPosition.z = 0;
    }
    if (std::abs(t.localPosition.y) < step) {
        t.localPosition.y = 0;
        t.localPosition.z = 0;
    }

    if (t.localPosition.magnitude() < 2 * dt) {
        // The world position the step began at (what position() gave then), for a chip its cell passes on.
        const Engine::Transform* parent = t.parent();
        const Vector3 lastPosition = parent ? parent->TransformPoint(from) : from;
        Slot* s = slot.get();
        if (!s) {
            // Lost its cell on the way; the outer loop removes it, but only once the chip is not busy.
            SetBusy(false);
            return true;
        }
        if (s->slotGravity)
            s->slotGravity->GravityReaction();
        if (t.localPosition == Vector3::zero()) {
            SetBusy(false);
            if (SessionAssistant::main)
                movementID = SessionAssistant::main->GetMovementID();
            velocity *= 0.5f;
            OnHit();
            return true;
        }
        t.SetPosition(lastPosition);
    }

    const Vector3 local = t.localPosition;
    t.localPosition = local + TowardsCentre(local) * velocity * dt;
    return false;
}

bool Chip::PushingStep(float dt) {
    const ProjectParameters* parameters = ProjectParameters::main;
    const float d = parameters ? parameters->slot_offset : 0.7f;
    Engine::Transform& t = transform();

    if (t.localPosition.magnitude() < d && slot && slot->slotGravity)
        slot->slotGravity->GravityReaction();
    if (impulse.sqrMagnitude() > 16)
        impulse = impulse.normalized() * 4;

    t.SetPosition(t.position() + impulse * dt);
    t.SetPosition(t.position() - t.localPosition * dt);

    impulse -= impulse * dt;
    impulse -= t.localPosition * 3;
    impulse *= std::max(0.0f, 1 - 6 * dt);

    if (impulse.magnitude() < 2 * dt) {
        impulse = Vector3::zero();
        SetBusy(false);
        return true;
    }
    return false;
}

} // namespace Zelk
