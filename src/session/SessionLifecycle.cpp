// The play of one level from the built board to a win or a loss: the limitation, target and main
// routines, the win and loss sequences, the out-of-limit offer, pause, quitting and playing on.
#include "audio/AudioAssistant.h"
#include "blockers/Block.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/Slot.h"
#include "board/SugarChip.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/DebugPanel.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/LevelMap.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Zelk {

namespace {

constexpr const char* kGroup = "Session";

void LogBase(const std::string& text) {
    Engine::DebugPanel::Log("Status (Base)", kGroup, text);
}
void LogTarget(const std::string& text) {
    Engine::DebugPanel::Log("Status (Target)", kGroup, text);
}
void LogLimitation(const std::string& text) {
    Engine::DebugPanel::Log("Status (Limitation)", kGroup, text);
}
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Values of the level being played; a session started without one reads the defaults of a new level.
const LevelProfile& CurrentLevel() {
    // Built once and kept for the whole run, so the returned reference stays valid even when no
    // level is set.
    static const LevelProfile none;
    return LevelProfile::main ? *LevelProfile::main : none;
}

bool PanelsAnimating() {
    return CPanel::uiAnimation > 0;
}

void ShowPage(const std::string& name) {
    if (UIAssistant::main)
        UIAssistant::main->ShowPage(name);
}

UserProfile* Profile() {
    // Null when there is no profile service or it holds no profile; each caller checks, so play
    // goes on without one but saves and spends nothing.
    ProfileAssistant* service = ProfileAssistant::main;
    return service ? service->local_profile.get() : nullptr;
}

void RemoveBoard() {
    if (FieldAssistant::main)
        FieldAssistant::main->RemoveField();
}

// Buying extras changes the inventory the pages' item counters show.
void RefreshAllItemCounters() {
    ItemCounter::RefreshAll();
}

// The level map's first level number per location; without a map every level lies in location 0.
std::vector<int> LocationLevelNumbers() {
    return LevelMap::main ? LevelMap::main->locationLevelNumber : std::vector<int>{};
}

// Puts the location's picture behind the board.
void ApplyLocationBackground(int location) {
    if (LevelMap::main)
        LevelMap::main->ApplyLocationBackground(location);
}

bool AnyChipDestroying() {
    const std::vector<Chip*> chips = Engine::World::Current().FindObjectsOfType<Chip>();
    return std::any_of(chips.begin(), chips.end(), [](const Chip* c) { return c->destroying; });
}

} // namespace

// Old routines are stopped before new ones start, so two sets never work on the same counters. The
// board must already be built: the totals and the target tests below read the blocks, jellies and
// cells standing on it.
void SessionAssistant::StartSession(FieldTarget target, Limitation limitation) {
    StopAllCoroutines();

    if (GameCamera::main && GameCamera::main->cam) {
        // The board stays out of view while the session is set up; ShowField at the end brings the
        // camera in.
        GameCamera::main->cam->transform().SetPosition(GameCamera::kOffscreen);
        GameCamera::main->cam->orthographicSize = 5;
    }

    isPlaying = true;
    blockCountTotal = static_cast<std::int32_t>(world().FindObjectsOfType<Block>().size());

    switch (limitation) {
    case Limitation::Time:
        StartCoroutine(TimeLimitation());
        break;
    case Limitation::Moves:
        StartCoroutine(MovesLimitation());
        break;
    }

    const LevelProfile& level = CurrentLevel();
    std::function<bool()> test;
    switch (target) {
    case FieldTarget::None:
        // Without a target the score alone decides, and TargetSession then plays on to the third
        // star rather than the first.
        test = [] { return true; };
        break;
    case FieldTarget::Jelly:
        jellyCountTotal = static_cast<std::int32_t>(world().FindObjectsOfType<Jelly>().size());
        test = [this] { return world().FindObjectsOfType<Jelly>().empty(); };
        break;
    case FieldTarget::Block:
        test = [this] { return world().FindObjectsOfType<Block>().empty(); };
        break;
    case FieldTarget::Color:
        if (level.countOfEachTargetCount)
            for (std::size_t i = 0; i < level.countOfEachTargetCount->size(); ++i) {
                // The level lists its goals by position, and the mask turns a position into the
                // colour id in play: with colorMask[0] == 3, the first goal goes into counter 3.
                // Counters the mask does not reach keep the value they had.
                const int real = colorMask[i];
                // The mask only ever holds colour ids; a damaged one must not write past the counters.
                if (real >= 0 && real < static_cast<int>(countOfEachTargetCount.size()))
                    countOfEachTargetCount[static_cast<std::size_t>(real)] =
                        (*level.countOfEachTargetCount)[i];
            }
        // All counters must be at zero or below, so collecting more of a colour than asked does no
        // harm, while one colour short holds the win back.
        test = [this] {
            return std::all_of(countOfEachTargetCount.begin(), countOfEachTargetCount.end(),
                               [](std::int32_t left) { return left <= 0; });
        };
        break;
    case FieldTarget::SugarDrop: {
        targetSugarDropsCount = 0;
        creatingSugarDropsCount = level.targetSugarDropsCount;
        // Copied into the test, which outlives this call and so must not depend on a reference to
        // the level.
        const std::int32_t goal = level.targetSugarDropsCount;
        // Reaching the goal is not enough: a sugar chip still on the board keeps the level going
        // until it has left too.
        test = [this, goal] {
            return targetSugarDropsCount >= goal && world().FindObjectsOfType<SugarChip>().empty();
        };
        break;
    }
    case FieldTarget::Jam:
        test = [] {
            std::size_t cells = 0;
            std::size_t jammed = 0;
            // Empty entries of the table count on neither side. With 60 cells, 59 jammed is not
            // enough; the target is met at 60.
            for (const auto& [coord, slot] : Slot::all) {
                if (!slot)
                    continue;
                ++cells;
                if (!Jam::GetType(slot.get()).empty())
                    ++jammed;
            }
            return jammed == cells;
        };
        break;
    }
    // A target value without a case above leaves the test empty, and calling an empty
    // std::function throws, so no target routine is started for it.
    if (test)
        StartCoroutine(TargetSession(std::move(test)));

    StartCoroutine(BaseSession());
    StartCoroutine(ShowingHintRoutine());
    StartCoroutine(ShuffleRoutine());
    StartCoroutine(FindingSolutionsRoutine());
    StartCoroutine(IllnessRoutine());

    if (GameCamera::main)
        GameCamera::main->ShowField();
    ShowPage("Field");
}

// Polls about three times a second until the target is met or the limit is out. The target test
// searches the world, so the cheap score comparison stands before it and often spares the search.
Engine::Routine SessionAssistant::TargetSession(std::function<bool()> test) {
    reachedTheTarget = false;
    co_await Engine::NextFrame();

    LogTarget("Began.");
    const LevelProfile& level = CurrentLevel();
    // Two thresholds: the loop ends early only at `goal`, but running out of limit with the first
    // star still wins. With no target and stars at 1000 and 3000, play goes on until 3000, yet
    // 1500 at the end of the moves is a win.
    const std::int32_t goal = level.target == FieldTarget::None ? level.thirdStarScore : level.firstStarScore;
    const std::int32_t firstStar = level.firstStarScore;

    for (;;) {
        if (outOfLimit)
            break;
        if (score >= goal && test())
            break;
        LogTarget("Playing.");
        co_await Engine::Seconds(0.33);
        // The last move met the target: say so before the limitation routine decides about the offer.
        if (GetResource() == 0.0f && score >= firstStar && test())
            reachedTheTarget = true;
    }

    // Covers leaving the loop through outOfLimit, where the score may lie between the first star
    // and `goal`. It only ever raises the flag, so a verdict set earlier stands.
    if (score >= firstStar && test())
        reachedTheTarget = true;
    // Raised after the verdict and with no wait between them, since BaseSession reads
    // reachedTheTarget as soon as it sees this flag.
    targetRoutineIsOver = true;
    LogTarget("Complete.");
}

// Runs until the moves are gone and no more were bought. An accepted offer lifts movesCount above
// zero, so the loop simply goes round again; a declined or unneeded one lets it end.
Engine::Routine SessionAssistant::MovesLimitation() {
    LogLimitation("Began.");
    outOfLimit = false;
    while (movesCount > 0) {
        LogLimitation("Began.");
        co_await Engine::Seconds(1);
        if (movesCount <= 0)
            co_await OfferExtraResources();
    }
    LogLimitation("Waiting is over.");
    // The last move's cascade may still score or meet the target. This wait is also longer than
    // the 0.33 second poll of TargetSession, so the verdict is in before the flag below releases
    // BaseSession.
    co_await WaitForIdle(1.0f);
    outOfLimit = true;
    limitationRoutineIsOver = true;
    LogLimitation(std::string("End. Out of limit: ") + TrueFalse(outOfLimit));
}

Engine::Routine SessionAssistant::TimeLimitation() {
    LogLimitation("Began.");
    outOfLimit = false;
    // Also ends when the target is met with time to spare, so the clock does not eat into the
    // seconds the bonus pays out.
    while (timeLeft > 0 && !targetRoutineIsOver) {
        LogLimitation("Began.");
        // Whole seconds of play: a page that slows or stops time stops the clock.
        if (Engine::Time::timeScale() == 1.0f)
            timeLeft -= 1;
        // Time can hold a fraction: 0.4 less a whole second would give -0.6, which is held at 0.
        // The warning then sounds from 5 down, so a clock at 6 gives its first one on the next
        // tick.
        timeLeft = std::max(timeLeft, 0.0f);
        if (timeLeft <= 5)
            AudioAssistant::Shot("TimeWarrning");
        co_await Engine::Seconds(1);
        if (timeLeft <= 0)
            co_await OfferExtraResources();
    }
    LogLimitation("Waiting is over.");
    co_await WaitForIdle(1.0f);
    // Time left over means the target ended the play, and outOfLimit stays false. With 20 seconds
    // left the bonus then makes 7 power-ups, 20 / 3 rounded up.
    if (timeLeft <= 0)
        outOfLimit = true;
    limitationRoutineIsOver = true;
    LogLimitation(std::string("End. Out of limit: ") + TrueFalse(outOfLimit));
}

// The board has been idle for longer than `delay`. The condition is a named local: a function object built
// inside a co_await expression is a temporary that g++ 12 may release twice.
Engine::Routine SessionAssistant::WaitForIdle(float delay) {
    const std::function<bool()> idle = [this] { return CanIWait(); };
    co_await Utils::WaitFor(idle, delay);
}

// Called when moves or time reach zero. It returns either because the target was met after all or
// because `wait` was cleared; the caller tells a purchase from a refusal by looking at its own
// counter again.
Engine::Routine SessionAssistant::OfferExtraResources() {
    LogLimitation("Out of limit. Waiting for destoying.");
    do {
        // Repeated as long as a chip is still being destroyed after a second of idle board, so the
        // offer does not appear over an unfinished cascade.
        co_await WaitForIdle(1.0f);
    } while (AnyChipDestroying());
    // Looked at only after the board has settled, because the last cascade can meet the target;
    // offering extras then would be pointless.
    if (reachedTheTarget)
        co_return;
    ShowPage("NoMoreMoves");
    AudioAssistant::Shot("NoMoreMoves");
    // Holds the limitation routine here until Continue or EndSession clears it.
    wait = true;
    LogLimitation("Out of limit. Extra resources offer.");
    while (wait)
        co_await Engine::Seconds(0.5);
}

Engine::Routine SessionAssistant::BaseSession() {
    LogBase("Began.");
    // Whichever routine ends first decides the moment, but the outcome comes from reachedTheTarget
    // alone, so a limit that runs out on a winning last move is still a win.
    while (!limitationRoutineIsOver && !targetRoutineIsOver)
        co_await Engine::NextFrame();
    LogBase("Waiting is over.");

    if (reachedTheTarget) {
        iteraction = false;
        LogBase("Session completed. Waiting the cutscene.");
        LogBase("Session completed. Target is reached.");
        co_await Engine::Seconds(0.2);
        ShowPage("TargetIsReached");
        AudioAssistant::Shot("TargetIsReached");
        // The page must have come to rest for 0.4 seconds before the board's page replaces it.
        const std::function<bool()> panelsAtRest = [] { return !PanelsAnimating(); };
        co_await Utils::WaitFor(panelsAtRest, 0.4f);

        ShowPage("Field");
        LogBase("Session completed. Bonus matching.");
        // isPlaying is still true here and has to be: MatchSolutions ignores matches without it,
        // and cascades set off by the bonus should still count. YouWin stores the score only
        // afterwards.
        co_await BurnLastMovesToPowerups();
        co_await WaitForIdle(1.0f);

        LogBase("Session completed. Clearing.");
        if (GameCamera* camera = GameCamera::main)
            co_await camera->HideFieldRoutine();
        // Removed only once the camera has finished hiding the field, so the board does not vanish
        // in plain sight.
        RemoveBoard();
        EndSession(SessionOutcome::Win);
        LogBase("Session completed. End.");
    } else {
        LogBase("Session failed. Clearing.");
        if (GameCamera* camera = GameCamera::main)
            co_await camera->HideFieldRoutine();
        RemoveBoard();
        EndSession(SessionOutcome::Loss);
        LogBase("Session failed. End.");
    }
}

Engine::Routine SessionAssistant::YouWin() {
    AudioAssistant::Shot("YouWin");
    world().store().SetInt("FirstPass", 1);
    isPlaying = false;
    // Copied now because the routine waits over several frames below.
    const std::int32_t levelNumber = CurrentLevel().level;
    if (UserProfile* profile = Profile()) {
        // The life taken when the level started comes back.
        profile->SetItemCount("life", profile->GetItemCount("life") + 1);
        // Only winning the newest open level opens the next; replaying an older one unlocks nothing.
        if (profile->current_level == levelNumber && Level::all().contains(profile->current_level + 1))
            ++profile->current_level;
        profile->SetScore(levelNumber, score);
    }
    if (GameCamera::main)
        GameCamera::main->HideField();
    co_await Engine::NextFrame();

    while (PanelsAnimating())
        co_await Engine::NextFrame();
    ShowPage("YouWin");
    // Asked for again instead of carrying a pointer across the frames waited above. The new life
    // count, open level and score are all set by now, so one write holds them together.
    if (UserProfile* profile = Profile())
        UserProfileUtils::WriteProfileOnDevice(*profile);
}

void SessionAssistant::ShowYouWinPopup() {
    UserProfile* profile = Profile();
    const std::int32_t levelNumber = CurrentLevel().level;
    // An equal score is not a new best: 4000 against a stored 4000 shows the plain page. Without a
    // profile there is nothing to compare with, so it is the plain page too.
    if (!profile || profile->GetScore(levelNumber) >= score) {
        ShowPage("YouWin");
        return;
    }
    profile->SetScore(levelNumber, score);
    ShowPage("YouWinBestScore");
}

// Unlike YouWin this gives no life back, stores no score and needs no routine, as it waits for
// nothing.
void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    isPlaying = false;
    if (GameCamera::main)
        GameCamera::main->HideField();
    ShowPage("YouLose");
}

void SessionAssistant::AddExtraMoves() {
    if (SpendExtra("move")) {
        // Raised before Continue lets the offer return, so MovesLimitation finds 5 rather than 0
        // and keeps playing.
        movesCount += 5;
        Continue();
    }
}

void SessionAssistant::AddExtraTime() {
    if (SpendExtra("time")) {
        timeLeft += 15;
        Continue();
    }
}

// Takes one item and reports whether it did; the caller grants the extra only on true, so a
// refused purchase changes nothing and leaves the offer open.
bool SessionAssistant::SpendExtra(const char* item) {
    UserProfile* profile = Profile();
    // A count below zero (a damaged profile) owns nothing either.
    if (!isPlaying || !profile || profile->GetItemCount(item) <= 0)
        return false;
    profile->SetItemCount(item, profile->GetItemCount(item) - 1);
    RefreshAllItemCounters();
    return true;
}

void SessionAssistant::Continue() {
    ShowPage("Field");
    wait = false;
}

void SessionAssistant::OnApplicationPause(bool paused) {
    (void)paused; // going away and coming back both land on the pause page
    if (isPlaying)
        ShowPage("Pause");
}

// The common way out of a session. The follow-up routine is started after the stop, since the
// other order would stop it as well.
void SessionAssistant::EndSession(SessionOutcome outcome) {
    // Stopping from inside one of them (the main routine, the shuffle) only marks that one; it ends at its
    // next wait, which comes right after this call.
    StopAllCoroutines();
    isPlaying = false;
    // A stopped offer never gets to see this flag change, so it is cleared here and does not stay
    // set for the next session.
    wait = false;
    switch (outcome) {
    case SessionOutcome::Win:
        StartCoroutine(YouWin());
        break;
    case SessionOutcome::Loss:
        ShowLosePopup();
        break;
    case SessionOutcome::Quit:
        StartCoroutine(QuitRoutine());
        break;
    case SessionOutcome::Restart:
    case SessionOutcome::NextLevel: {
        // Read before the routine starts, as the number must survive the quitting that comes
        // first: on level 7 a restart passes 7 and the next level 8.
        const int n = LevelProfile::main ? LevelProfile::main->level : 0;
        StartCoroutine(PlayLevelRoutine(outcome == SessionOutcome::NextLevel ? n + 1 : n));
        break;
    }
    }
}

void SessionAssistant::Quit() {
    EndSession(SessionOutcome::Quit);
}

// Leaves the board for the level list. PlayLevelRoutine awaits it as its first half, so replaying
// or moving on clears the old board in the same way.
Engine::Routine SessionAssistant::QuitRoutine() {
    while (PanelsAnimating())
        co_await Engine::NextFrame();
    isPlaying = false;

    GameCamera* camera = GameCamera::main;
    // Only a field still in play is hidden with its animation; after a normal win or loss it is
    // hidden already and the loading page can come at once.
    if (camera && camera->playing) {
        ShowPage("Field");
        co_await camera->HideFieldRoutine();
        RemoveBoard();
        while (PanelsAnimating())
            co_await Engine::NextFrame();
        ShowPage("Loading");
    } else {
        // A level lost to a failed shuffle leaves its board behind the loss page; the list must not keep it.
        RemoveBoard();
        ShowPage("Loading");
    }

    while (PanelsAnimating())
        co_await Engine::NextFrame();
    co_await Engine::Seconds(0.5);
    ShowPage("LevelList");
}

void SessionAssistant::RestartLevel() {
    // A press while pages are moving is dropped, so a quick second press does not break into a
    // change already under way.
    if (PanelsAnimating() || !LevelProfile::main)
        return;
    EndSession(SessionOutcome::Restart);
}

void SessionAssistant::PlayNextLevel() {
    if (PanelsAnimating() || !LevelProfile::main)
        return;
    EndSession(SessionOutcome::NextLevel);
}

Engine::Routine SessionAssistant::PlayLevelRoutine(int n) {
    co_await QuitRoutine();
    // QuitRoutine ends by opening the level list, whose animation must finish before the new level
    // is loaded over it.
    while (PanelsAnimating())
        co_await Engine::NextFrame();
    ApplyLocationBackground(ChooseLocation(LocationLevelNumbers(), n));
    Level::LoadLevel(n);
}

// Gives the index of the last entry below n, stopping at the first that is not, so the numbers
// must be in rising order. For {0, 10, 20} and n = 15 it passes 0 and 10, stops at 20 and returns
// 1. An empty list gives 0.
int SessionAssistant::ChooseLocation(const std::vector<int>& locationLevelNumber, int n) {
    int location = 0;
    for (std::size_t i = 0; i < locationLevelNumber.size(); ++i) {
        if (locationLevelNumber[i] >= n)
            break;
        location = static_cast<int>(i);
    }
    return location;
}

void SessionAssistant::Start() {
    Engine::DebugPanel::Watch(*this, [](SessionAssistant& self, Engine::DebugPanel& panel) {
        panel.Set("Busy", kGroup, Chip::busyList.size());
        panel.Set("Can I Wait", kGroup, TrueFalse(self.CanIWait()));
    });
    // Testers' shortcuts. They act on whichever session is `main` when pressed, and only during play.
    Engine::DebugPanel::AddDelegate("Complete the level", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying)
            return;
        // With both counters at zero the limitation routine runs out by itself, skips the offer
        // because the target counts as reached, and leaves the bonus nothing to pay out.
        s->movesCount = 0;
        s->timeLeft = 0;
        s->reachedTheTarget = true;
        s->score = CurrentLevel().thirdStarScore;
    });
    Engine::DebugPanel::AddDelegate("Fail the level", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying)
            return;
        s->reachedTheTarget = false;
        s->movesCount = 0;
        // Releases BaseSession at its next look, without waiting for the offer; reachedTheTarget
        // was cleared first, so it takes the losing branch.
        s->limitationRoutineIsOver = true;
        s->timeLeft = 0;
    });
    Engine::DebugPanel::AddDelegate("Add a bomb", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying || !FieldAssistant::main)
            return;
        std::vector<std::string> names;
        for (const ChipInfo& info : s->chipInfos)
            names.push_back(info.name);
        // Works on a copy of the names, so the session's own list keeps its plain chips. What
        // remains is the choice of power-ups, and an empty choice must return before a random
        // index is drawn.
        for (const char* plain : {"SimpleChip", "Sugar", "Stone"}) {
            const auto it = std::find(names.begin(), names.end(), plain);
            if (it != names.end())
                names.erase(it);
        }
        if (names.empty())
            return;
        FieldAssistant::main->AddPowerup(
            names[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))]);
    });
}

} // namespace Zelk
