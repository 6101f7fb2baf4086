#pragma once

#include "core/ChipInfo.h"
#include "core/FieldTarget.h"
#include "core/Limitation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"
#include "session/Combinations.h"
#include "session/Mix.h"
#include "session/Move.h"
#include "session/Solution.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Zelk {

class Chip;
class ColourGrid;
class Slot;

// How a session ends; see SessionAssistant::EndSession.
enum class SessionOutcome { Win, Loss, Quit, Restart, NextLevel };

// The session service: the play of one level, from the moment the board is ready until it is won, lost
// or quit. Its counters are how the board, the power-ups and the blockers notice what happened.
class SessionAssistant : public Engine::Service<SessionAssistant> {
public:
    // The score unit every award is a fraction of.
    static constexpr std::int32_t scoreC = 10;

    std::int32_t blockCountTotal = 0;
    std::int32_t jellyCountTotal = 0;
    bool squareCombination = true;
    // Match shape → power-up (config/combinations.json), sorted by priority.
    std::vector<Combinations> combinations;
    // The chip catalogue, from config/chipInfos.json.
    std::vector<ChipInfo> chipInfos;
    // Power-up pairs that merge when swapped (config/mixes.json).
    std::vector<Mix> mixes;
    std::int32_t lastMovementId = 0;
    std::int32_t movesCount = 0;
    std::int32_t swapEvent = 0;
    // Colour target: chips still to destroy per chip colour id; may go below 0.
    std::array<std::int32_t, 6> countOfEachTargetCount{};
    float timeLeft = 0;
    std::int32_t eventCount = 0;
    std::int32_t score = 0;
    // Entry i is the real chip colour that designed colour i (0-based) is shown in for this attempt.
    std::array<int, 6> colorMask{0, 1, 2, 3, 4, 5};
    std::int32_t targetSugarDropsCount = 0;   // sugar drops delivered to an exit
    std::int32_t creatingSugarDropsCount = 0; // sugar drops still to be generated
    bool isPlaying = false;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    std::int32_t matchCount = 0;
    std::int32_t stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool wait = false;
    bool swaping = false;
    bool iteraction = true;
    // The movement stamp the detection loop scanned last: a higher `lastMovementId` means a scan is due.
    std::int32_t lastScannedMovementId = 0;

    // Clears the counters of `main` before a board is built.
    static void Reset();
    // Starts the play of the built board.
    void StartSession(FieldTarget target, Limitation limitation);
    // A level is playing and the board is still.
    bool CanIWait() const;
    std::int32_t GetMovementID();
    // Something has moved that the detection loop has not scanned yet, so a match may still be found.
    bool ScanPending() const { return lastScannedMovementId < lastMovementId; }
    // The share of the limit that is left; 1 for a limitation that is neither moves nor time.
    float GetResource() const;
    void EventCounter();
    // Every point of a level comes through here: `fraction` of the score unit, rounded to the nearest
    // whole point (an exact half to even), added to `score` of `main`, and shown as a floating label at
    // `where` in the colour of `colourId` (-1 and unknown ids keep the label's own colours).
    static std::int32_t AwardScore(float fraction, const Engine::Transform& where,
                                   std::int32_t colourId = -1);

    // The catalogue entry of a chip-type name, or null.
    const ChipInfo* FindChipInfo(std::string_view name) const;

    // Match detection. Solutions point at chips and are meant for the frame they are found in. `byColour`
    // asks only whether the chips' kinds and colours make the line or square, whatever moves meanwhile
    // (Chip::IsMatchebleByColour); the scans leave it false.
    std::optional<Solution> MatchAnaliz(Slot* slot, bool byColour = false);
    std::optional<Solution> MatchSquareAnaliz(Slot* slot, bool byColour = false);
    // The same read from a grid of the board (taken with `byColour` false, and traded along with any
    // chips traded since): the same solutions without going through the cell table.
    std::optional<Solution> MatchAnaliz(Slot* slot, const ColourGrid& grid);
    std::optional<Solution> MatchSquareAnaliz(Slot* slot, const ColourGrid& grid);
    std::vector<Solution> FindSolutions();
    // The same into a list the caller keeps, so repeated scans reuse its storage.
    void FindSolutions(std::vector<Solution>& solutions);
    // Scans whenever a chip has moved since the last scan and resolves what it finds.
    Engine::Routine FindingSolutionsRoutine();
    // Resolves one scan: destroys the best non-overlapping matches, scores them and leaves power-ups.
    void MatchSolutions(std::vector<Solution>& solutions);

    // Player swaps. `onlyForMatching` makes the exchange stand even without a match.
    void SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching);
    Engine::Routine SwapByPlayerRoutine(Engine::Ref<Chip> a, Engine::Ref<Chip> b, bool onlyForMatching);
    // Merges two power-ups of a mix row at b's cell and runs the primary's mix operation.
    void MixChips(Chip* a, Chip* b);

    // Move search, hints and shuffle.
    std::vector<Move> FindMoves();
    void FindMoves(std::vector<Move>& moves);
    // Exchanges the chips of the move's two cells in place, without animation or movement stamps; a second
    // call puts them back exactly.
    void AnalizSwap(const Move& move);
    void ShowHint();
    Engine::Routine ShowingHintRoutine();
    Engine::Routine ShuffleRoutine();
    Engine::Routine Shuffle(bool force);
    void RawShuffle(const std::vector<Slot*>& slots);
    // Exchanges two chips at once; they glide to their new cells.
    void Swap(Chip* a, Chip* b);

    // Weed growth (SessionIllness.cpp): once the board has settled after a player swap that destroyed no
    // weed, one more weed grows; ends at once on a board without weeds.
    Engine::Routine IllnessRoutine();
    // The end-of-level bonus (SessionBonus.cpp): the power-ups on the board go off one by one, then what is
    // left of the limit becomes bombs, at most eight at a time, that go off in turn.
    Engine::Routine BurnLastMovesToPowerups();
    Engine::Routine CollapseAllPowerups();
    // The chips of every power-up on the board, in no particular order.
    std::vector<Chip*> FindPowerups() const;

    // The lifecycle of one level (SessionLifecycle.cpp). StartSession starts the limitation routine, the
    // target routine and the main routine; the main routine turns their outcome into a win or a loss.
    Engine::Routine TargetSession(std::function<bool()> test);
    Engine::Routine MovesLimitation();
    Engine::Routine TimeLimitation();
    Engine::Routine BaseSession();
    Engine::Routine YouWin();
    // From the board back to the level list.
    Engine::Routine QuitRoutine();
    // Leaves the board and selects level `n`, as the level map would.
    Engine::Routine PlayLevelRoutine(int n);

    // The one way a session ends. Every routine of the session stops at once (the clock, the target
    // check, the main routine, hints, the shuffle, detection, weed growth, a swap under way, whose guards
    // let go of its chips and of `swaping`); the session stops playing and the offer closes. Then the
    // outcome's own sequence starts: the win routine, the loss page, the quit routine, or the play-level
    // routine for this level again or the next.
    void EndSession(SessionOutcome outcome);

    // Buttons of the out-of-limit page: buying spends one "move" (5 more moves) or one "time" (15 more
    // seconds) and plays on; without the item, or with no session playing, the offer stays open.
    void AddExtraMoves();
    void AddExtraTime();
    // Closes the offer; a limit still used up then ends the level.
    void Continue();
    void Quit();
    void RestartLevel();
    void PlayNextLevel();
    void ShowYouWinPopup();
    void ShowLosePopup();
    // The map location holding level `n`, from the first level number of each location.
    static int ChooseLocation(const std::vector<int>& locationLevelNumber, int n);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // Both limitation routines, once the limit is used up: the board settles, then extra moves or time
    // are offered unless the last move met the target.
    Engine::Routine WaitForIdle(float delay);
    Engine::Routine OfferExtraResources();
    // Takes one of the profile's `item` for the offer's extra moves or time: only while playing and when
    // the player owns one.
    bool SpendExtra(const char* item);
};

} // namespace Zelk
