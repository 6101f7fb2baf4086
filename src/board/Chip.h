#pragma once

#include "board/IChipLogic.h"
#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Animation;
}

namespace Zelk {

class Slot;
enum class Side : std::int32_t;

// The piece in a cell. The object is the same for every kind; the kind's behaviour is the IChipLogic
// component beside it. Which cell holds the chip is decided by gravity, swaps and shuffles; the falling
// routine only brings the object home to that cell.
class Chip : public Engine::Component {
public:
    // One authored clip entry; equal by name.
    struct Clip {
        std::string name;
        std::string clip; // a clip of the content; empty for none
        bool operator==(const Clip& o) const { return name == o.name; }
    };

    static constexpr std::int32_t universalColorId = 10;
    static constexpr std::int32_t uncoloredId = -1;
    // Colour names by colour id; also the name suffix of coloured chip templates.
    static constexpr std::array<const char*, 6> chipTypes{"Red",    "Green",  "Blue",
                                                          "Yellow", "Purple", "Orange"};
    static const std::array<Engine::Color, 6> colors;

    // Chips moving or acting: the board is still when this is empty.
    static thread_local std::vector<Chip*> busyList;
    // Chips holding gravity still: while any is here nothing falls and nothing is generated.
    static thread_local std::vector<Chip*> gravityBlockers;
    // How often a falling routine looked at its chip (woke), for tests of the sleeping board.
    static thread_local std::uint64_t motionWakeups;

    Engine::Ref<Slot> slot;
    std::string chipType = "None";
    std::int32_t id = 0;
    bool destroyable = true;
    std::int32_t movementID = 0;
    Engine::Vector3 impulse;
    float velocity = 0;
    std::string jamType;
    bool destroying = false;
    IChipLogic* logic = nullptr; // a component of this same object, so it lives exactly as long
    // Authored (name, clip) entries; `clips` is built from them when the chip wakes.
    std::vector<Clip> clipList;
    // A short list searched in place: a chip has a handful of clips, told apart mostly by length, and the
    // kinds ask for one by name every frame while they wait for it to end.
    std::vector<std::pair<std::string, const Engine::AnimationClip*>> clips;

    bool busy() const { return busy_; }
    void SetBusy(bool value);
    bool gravity() const { return gravity_; }
    void SetGravity(bool value);

    bool IsColored() const { return id >= 0 && id <= 5; }
    bool IsUniversalColor() const { return id == universalColorId; }
    bool IsUncolored() const { return id == uncoloredId; }

    // Whether match detection may use the chip now: by kind and colour, and while anything on the board
    // moves only when it rests at home with no empty cell beside it (a refill could still change its line).
    bool IsMatcheble() const;
    // The kind-and-colour half alone: what a player's swap is judged by (see SwapByPlayerRoutine). Here,
    // as the scans ask it of every chip of the board.
    bool IsMatchebleByColour() const {
        return logic && logic->IsMatchable() && !IsUncolored() && !destroying;
    }
    ChipList& GetDangeredChips(ChipList& stack);
    // The worth of destroying this chip for the current level's target.
    std::int32_t GetPotencial();
    // The same worth, when it depends on nothing but this chip (its kind and colour) and the cell it
    // stands in and asking draws nothing (a chip that takes only itself, under any target but the sugar
    // drops', whose worth reads the chips above), worked out from `blockedNeighbours`: how many of its
    // cell's straight neighbours by coordinate hold a blocker. None for every other chip. For the scans,
    // which know the blockers of the whole board from one look.
    std::optional<std::int32_t> WorthOfItsCell(int blockedNeighbours);

    void DestroyChip();
    // Leaves without the kind's end (merging power-ups); the argument has no effect.
    void HideChip(bool collection);
    void Minimize();
    void ParentRemove();
    void SetScore(float s);
    void OnHit();
    void Flashing(std::int32_t eventCount);
    // Touch control's swap: the chip with its neighbour on `side` (which may hold no chip).
    static void Swap(Chip* chip, Side side);

    void Play(std::string_view name);
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // Lets a looping clip run to the start of a cycle, then stops it there.
    Engine::RoutineHandle Complete(std::string_view name);

    // The chip's position relative to its cell's centre (its world position when it has no cell).
    Engine::Vector3 LocalPosition() const;
    bool IsAtHome() const;
    // Whether the chip stands where `s` is (world positions within the usual tolerance).
    bool IsAt(const Slot& s) const;

    // A chip at rest in its cell lets its falling routine sleep; this wakes it. Called on every change the
    // routine reads: a new cell or none, the end of being busy, a push.
    void WakeMotion();
    // The routine sleeps (it found the chip at rest and waits to be woken).
    bool resting() const { return resting_; }

    static void ResetAll();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMarkedDestroyed() override;

private:
    Engine::Routine FallingRoutine();
    // Both end the inner loop by returning true.
    bool FallingStep(float dt);
    // The speed's fading in one resting frame.
    void Fade(float dt) {
        if (velocity > 0)
            velocity -= velocity * std::min(1.0f, 3 * dt);
    }
    bool PushingStep(float dt);
    Engine::Routine DestroyChipRoutine();
    Engine::Routine HideChipRoutine();
    Engine::Routine MinimizeRoutine();
    Engine::Routine FlashingRoutine(std::int32_t eventCount);
    Engine::Routine CompleteRoutine(std::string name);
    bool HasClip(std::string_view name) const;

    bool busy_ = false;
    std::size_t busyAt_ = 0; // where the chip stands in busyList while busy
    bool gravity_ = true;
    bool resting_ = false;
    Engine::RoutineHandle falling_;
    Engine::Ref<Engine::Animation> animation_;
};

} // namespace Zelk
