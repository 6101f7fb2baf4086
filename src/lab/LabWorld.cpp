#include "lab/LabWorld.h"

#include "ads/GDPRConsent.h"
#include "blockers/Weed.h"
#include "board/ControlAssistant.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "core/LevelProfile.h"
#include "core/Limitation.h"
#include "engine/AudioLog.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/GameStart.h"
#include "lab/BoardState.h"
#include "lab/ButtonPress.h"
#include "lab/Finger.h"
#include "lab/ProfileReport.h"
#include "progression/LevelMap.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <cmath>
#include <fmt/format.h>

namespace Zelk::Lab {

namespace {

// The detection loop scans 0.2 s after the last movement; a player who waits a little longer than that
// never swaps into a cascade that is about to be found.
constexpr double kSettleSeconds = 0.3;

} // namespace

// The game scene comes after the consent question when that is asked, so this waits for its profile service.
Engine::Routine LabWorld::LeaveTheFirstLevelToTheLab() {
    while (!ProfileAssistant::main)
        co_await Engine::NextFrame();
    ProfileAssistant::main->firstStartMenuSkiping = false;
}

BoardBreach::BoardBreach(std::string level_, std::uint64_t seed_, std::int64_t frame_,
                         std::vector<std::string> breaches_)
    : std::runtime_error(fmt::format("level {}, seed {}, frame {}: the board breaks its rules:\n  {}", level_,
                                     seed_, frame_, fmt::join(breaches_, "\n  "))),
      level(std::move(level_)), seed(seed_), frame(frame_), breaches(std::move(breaches_)) {}

LabWorld::LabWorld(const Engine::Content& content, const LabLevel& level, std::uint64_t seed,
                   double frameTime, int screenWidth, int screenHeight, LabSetup setup)
    : world(Engine::WorldOptions{seed, frameTime}),
      settleFrames_(static_cast<int>(std::ceil(kSettleSeconds / frameTime))), levelName_(level.name),
      seed_(seed) {
    if (screenWidth > 0 && screenHeight > 0)
        world.input().Push(Engine::InputEvent::Resize(screenWidth, screenHeight));
    if (setup.now)
        world.clock().SetMoment(*setup.now);
    world.SetStore(std::move(setup.store));
    world.SetSystemLanguage(setup.systemLanguage);
    const bool startMenu = setup.startMenu;
    if (startMenu) {
        // As the desktop game starts: the consent scene first, which asks once and then loads the game.
        GameStart::Open(world, content);
        world.StartCoroutine(LeaveTheFirstLevelToTheLab());
    } else if (level.number > 0) {
        GameStart::Begin(world, content, level.number);
    } else {
        GameStart::Begin(world, content, *level.profile);
    }
    Step(); // the scene is created at the end of this frame; the level starts once the profile is read
}

void LabWorld::Step(FrameInput input) {
    if (onInput && !input.empty())
        onInput(frame_, input);
    for (const Engine::InputEvent& e : input.events)
        world.input().Push(e);
    if (input.continueOffer && SessionAssistant::main)
        SessionAssistant::main->Continue();
    world.Step();
    ++frame_;
    Watch();
    if (checkBoard != BoardChecks::Off)
        CheckBoard();
    if (onFrame)
        onFrame(frame_);
}

void LabWorld::Watch() {
    const SessionAssistant* s = SessionAssistant::main;
    if (BoardState::BoardBuilt())
        built_ = true;
    const std::int32_t movement = s ? s->lastMovementId : -1;
    // Not IsStill: a cell that only a diagonal slide could fill may stay empty for good.
    const bool quiet = movement == lastMovement_ && s && s->CanIWait() && !s->swaping;
    stableFrames_ = quiet ? stableFrames_ + 1 : 0;
    lastMovement_ = movement;
}

void LabWorld::CheckBoard() {
    if (!BoardState::BoardBuilt())
        return;
    const bool still = BoardState::IsStill();
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    if (!still)
        refillChecked_ = false;
    if (!still && checkBoard != BoardChecks::EveryFrame)
        return;
    // A check writes its line only when it fails: a board that holds costs no text.
    std::vector<std::string> breaches;
    if (!still) {
        breaches = BoardState::CheckFrame();
    } else if (checkBoard == BoardChecks::EveryFrame || stillFrames_ == 1 || ChangedSinceChecked()) {
        breaches = BoardState::CheckInvariants();
        checkedStamp_ = checkBoard == BoardChecks::StillBoards ? BoardState::Stamp() : 0;
    }
    // No chip moves, but a cell may have emptied in this very frame (a weed that withered lets go of its
    // cell at the end of its clip): its gravity, woken, fills it in the next one. The empty cells are looked
    // at once the gravity has nothing left to do.
    if (stillFrames_ >= kRefillFrames && !refillChecked_ && !BoardState::GravityAboutToAct()) {
        refillChecked_ = true;
        for (std::string& line : BoardState::CheckRefill())
            breaches.push_back(std::move(line));
    }
    if (!breaches.empty())
        throw BoardBreach(levelName_, seed_, frame_, std::move(breaches));
}

// Anything the still board's checks read has changed since they last ran, or the session's clock is out
// of its range (the clock runs down on every frame of a timed level, so it is looked at rather than
// stamped).
bool LabWorld::ChangedSinceChecked() const {
    const SessionAssistant* s = SessionAssistant::main;
    if (s && !(s->timeLeft >= 0 && std::isfinite(s->timeLeft)))
        return true;
    return BoardState::Stamp() != checkedStamp_;
}

bool LabWorld::RunUntilBuilt(int maxFrames) {
    for (int i = 0; i < maxFrames && !built_; ++i)
        Step();
    return built_;
}

void LabWorld::RunUntilStarted(int maxFrames) {
    const auto asking = [this] {
        const GDPRConsent* consent = world.FindObjectOfType<GDPRConsent>(true);
        return consent && consent->gdprMenu && consent->gdprMenu->activeInHierarchy();
    };
    for (int i = 0; i < maxFrames; ++i) {
        if (!world.sceneManager().loadPending() &&
            (asking() || (UIAssistant::main && !UIAssistant::main->GetCurrentPage().empty())))
            return;
        Step();
    }
}

bool LabWorld::RunUntilIdle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Idle() || OfferOpen() || Finished())
            return true;
        Step();
    }
    return Idle() || OfferOpen() || Finished();
}

bool LabWorld::Idle() const {
    const SessionAssistant* s = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    // Once the limit is used up the session refuses swaps until the offer is answered.
    const bool limitLeft =
        !level || (level->limitation == Limitation::Moves ? s && s->movesCount > 0 : s && s->timeLeft > 0);
    // A weed about to grow changes the board although every chip rests; the player sees it grow first.
    // A scan still due may find a line that the last chips to land have made: the board is not done yet.
    return s && s->CanIWait() && s->iteraction && !s->reachedTheTarget && !s->wait && !s->swaping &&
           limitLeft && stableFrames_ >= settleFrames_ && !s->ScanPending() && !Weed::GrowthDue();
}

bool LabWorld::OfferOpen() const {
    const SessionAssistant* s = SessionAssistant::main;
    return s && s->wait;
}

bool LabWorld::Finished() const {
    // The end pages come last, after the bonus and the board's removal.
    const std::vector<std::string>& pages = shownPages();
    return built_ && !pages.empty() &&
           (pages.back() == "YouLose" || pages.back() == "YouWin" || pages.back() == "YouWinBestScore");
}

void LabWorld::Drag(int2 cell, Side side) {
    for (std::vector<Engine::InputEvent>& events : Finger::Drag(cell, side, world.input().screenHeight()))
        Step(FrameInput{std::move(events), false});
}

void LabWorld::Tap(int2 cell) {
    for (std::vector<Engine::InputEvent>& events : Finger::Tap(cell))
        Step(FrameInput{std::move(events), false});
}

void LabWorld::AwaitAim(int2 cell) {
    Wait(0.2);
    Engine::Vector2 at = Finger::ScreenPointOf(cell);
    for (int i = 0; i < 600; ++i) {
        Step();
        const Engine::Vector2 now = Finger::ScreenPointOf(cell);
        if (now == at)
            return;
        at = now;
    }
}

void LabWorld::AwaitCamera() {
    const auto pose = [] {
        const Engine::Camera* cam = GameCamera::main ? GameCamera::main->cam.get() : nullptr;
        return cam ? std::pair{cam->transform().position(), cam->orthographicSize}
                   : std::pair{Engine::Vector3{}, 0.0f};
    };
    auto at = pose();
    for (int i = 0; i < 600; ++i) {
        Step();
        const auto now = pose();
        if (now == at)
            return;
        at = now;
    }
}

void LabWorld::Continue() {
    Step(FrameInput{{}, true});
}

bool LabWorld::Press(const std::string& name, std::string& error) {
    // A player waits for the button to come: for the interface to settle (a tap while it moves is
    // ignored), and for a page or scene still opening. Unscaled time: a paused page stops game time.
    const double until = world.time().unscaledTime + kPressWait;
    std::optional<ButtonPress::Target> target;
    for (;;) {
        for (int i = 0; i < 600 && CPanel::uiAnimation > 0; ++i)
            Step();
        target = ButtonPress::Find(world, name, error);
        if (target || world.time().unscaledTime >= until)
            break;
        Step();
        // A level button of the map out of reach is scrolled to rather than waited for.
        if (!ButtonPress::ScrollTowards(world, name).empty())
            break;
    }
    // A level button of the map out of reach: the finger drags the map until the button is in reach (or
    // the map goes no further), as a player scrolls to a level before tapping it.
    for (int drag = 0; drag < 40 && !target; ++drag) {
        const Finger::Frames scroll = ButtonPress::ScrollTowards(world, name);
        if (scroll.empty())
            break;
        const std::string before = MapPlace();
        for (const std::vector<Engine::InputEvent>& events : scroll)
            Step(FrameInput{events, false});
        target = ButtonPress::Find(world, name, error);
        if (!target && MapPlace() == before)
            break;
    }
    if (!target)
        return false;
    for (std::vector<Engine::InputEvent>& events : ButtonPress::Tap(*target))
        Step(FrameInput{std::move(events), false});
    return true;
}

std::string LabWorld::MapPlace() const {
    const LevelMap* map = LevelMap::main;
    const Engine::Camera* camera = map ? map->mapCamera.get() : nullptr;
    if (!camera)
        return {};
    const Engine::Vector3 p = camera->transform().position();
    return fmt::format("{} {} {}", p.x, p.y, camera->orthographicSize);
}

void LabWorld::Wait(double seconds) {
    const double until = world.time().unscaledTime + seconds - 1e-9;
    while (world.time().unscaledTime < until)
        Step();
}

nlohmann::ordered_json LabWorld::Labels() const {
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (const Engine::Text* text : world.FindObjectsOfType<Engine::Text>())
        if (text->enabled() && text->canvas() && !text->text.empty())
            labels[ButtonPress::PathOf(text->gameObject())] = text->text;
    return labels;
}

const std::vector<std::string>& LabWorld::shownPages() const {
    static const std::vector<std::string> none;
    return UIAssistant::main ? UIAssistant::main->shownPages : none;
}

nlohmann::ordered_json LabWorld::State(const LabLevel& level, std::uint64_t seed) {
    nlohmann::ordered_json j;
    // The level on screen: the one asked for, or chosen on the way (the win page's "Next" goes on to
    // the next one); a level file given by its path keeps its name.
    const LevelProfile* shown = LevelProfile::main.get();
    if (!shown)
        j["level"] = nullptr;
    else if (level.profile && level.number <= 0 && shown->level == level.profile->level)
        j["level"] = level.name;
    else
        j["level"] = shown->level;
    j["seed"] = seed;
    j["frames"] = frame_;
    nlohmann::ordered_json session = BoardState::Session();
    for (auto it = session.begin(); it != session.end(); ++it)
        j[it.key()] = it.value();
    j["pages"] = shownPages();
    j["labels"] = Labels();
    j["sounds"] = world.audioLog().clips();
    if (ProfileAssistant::main && ProfileAssistant::main->local_profile)
        j["profile"] = ProfileReport::Json(*ProfileAssistant::main->local_profile, world.clock());
    return j;
}

} // namespace Zelk::Lab
