#pragma once

#include "core/int2.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/SystemLanguage.h"
#include "engine/World.h"
#include "lab/LabLevel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class Content;
}

namespace Zelk {
enum class Side : std::int32_t;
}

namespace Zelk::Lab {

// What the player put in before one frame: device events, and the answer to the out-of-limit offer (the
// offer page has no buttons yet, so the answer is a call on the session rather than a tap).
struct FrameInput {
    std::vector<Engine::InputEvent> events;
    bool continueOffer = false;

    bool empty() const { return events.empty() && !continueOffer; }
};

// The board broke one of its invariants (BoardState::CheckFrame, CheckInvariants): which play, which
// frame, and every breach seen in that frame.
class BoardBreach : public std::runtime_error {
public:
    BoardBreach(std::string level, std::uint64_t seed, std::int64_t frame, std::vector<std::string> breaches);

    std::string level;
    std::uint64_t seed;
    std::int64_t frame;
    std::vector<std::string> breaches;
};

// Which of the board's checks (BoardState) a lab world runs after its frames.
enum class BoardChecks {
    Off,         // none: a recording keeps a breaking play whole, a measurement wants the bare frame
    StillBoards, // all of them once per still board: when it became still, and when it changed while still
    EveryFrame,  // those, and the frame's checks after every other frame of a built board
};

// Where a lab world's player stands before the game scene starts: the wall clock's moment (default
// Engine::Clock::DefaultMoment()) and the device store (default a fresh MemoryStore, so a first start).
struct LabSetup {
    std::optional<Engine::DateTime> now = std::nullopt;
    std::unique_ptr<Engine::KeyValueStore> store = nullptr;
    // Start as `zelk` does (the consent question while it is not answered, then the game scene on its
    // default page) instead of choosing and building the level at once.
    bool startMenu = false;
    // The device's language, which a first start takes (default English).
    Engine::SystemLanguage systemLanguage = Engine::SystemLanguage::English;
};

// One headless game at a fixed frame time: the game scene started as the game starts it, one level built
// in it, and everything the player does going through the input queue, frame by frame, where a recorder
// can see it.
class LabWorld {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // A screen size other than the headless default (1080 × 1920) is set before the first frame. With
    // `startMenu` the game starts as `zelk` does, on its default page, and `level` is only a name for the
    // report; otherwise the level is chosen and built at once.
    LabWorld(const Engine::Content& content, const LabLevel& level, std::uint64_t seed,
             double frameTime = kFrameTime, int screenWidth = 0, int screenHeight = 0, LabSetup setup = {});

    Engine::World world;

    // Called with every frame's input before the frame is stepped (recording), and after every frame.
    std::function<void(std::int64_t frame, const FrameInput&)> onInput;
    std::function<void(std::int64_t frame)> onFrame;

    // After every frame of a built board its frame invariants are checked, and at every still board all of
    // them; the first breach throws BoardBreach. A play test checks the still boards only (see
    // PlaytestOptions::checks).
    BoardChecks checkBoard = BoardChecks::EveryFrame;

    // Frames stepped so far; the next frame's input is recorded under this number.
    std::int64_t frame() const { return frame_; }
    void Step(FrameInput input = {});

    bool RunUntilBuilt(int maxFrames = 5000);
    // Started on the menu: steps until the player sees the start, the consent question or the game scene's
    // first page (an answered question goes on to the game scene a frame later).
    void RunUntilStarted(int maxFrames = 600);
    // Steps until the player could act (Idle) or the level is over; false when neither came.
    bool RunUntilIdle(int maxFrames = 20000);

    // The player may act: the session plays and accepts swaps, some of the limit is left, no chip is busy,
    // no swap runs, and no movement has happened for long enough that the last one has been scanned.
    bool Idle() const;
    // The out-of-limit offer is open.
    bool OfferOpen() const;
    // The level is over: won, lost, or the board gone after it was built.
    bool Finished() const;
    bool everBuilt() const { return built_; }

    // A finger swipe from the cell towards a side (four frames).
    void Drag(int2 cell, Side side);
    // A finger down on the cell and up in the next frame: how an aimed booster is pointed at a cell.
    void Tap(int2 cell);
    // An aimed booster takes its tap or drag once the board has been still for a tenth of a second, and a
    // player aims at a cell where it stands on the screen: steps a fifth of a second and then until the
    // camera no longer moves the cell (the board glides in as the level starts).
    void AwaitAim(int2 cell);
    // Steps until the camera stands (the board glides in as the level starts and out as it ends), for
    // at most 10 seconds.
    void AwaitCamera();
    // Closes the out-of-limit offer without buying (one frame).
    void Continue();
    // Steps until the interface is at rest, then taps the pressable button whose object path ends with
    // `name` (see ButtonPress). A page still opening (a scene still loading) may not have it yet: the
    // press waits for it up to kPressWait seconds. A level button of the map out of reach is scrolled to
    // first, by drags of a finger. False, with `error` naming the buttons there are, when none matches by
    // then.
    bool Press(const std::string& name, std::string& error);
    static constexpr double kPressWait = 3;
    // Steps whole frames for `seconds`.
    void Wait(double seconds);
    // The texts the player can read now on the interface, by object path.
    nlohmann::ordered_json Labels() const;

    // The final state as `zelk-lab run` prints it; its `level` is the level on screen (the one chosen
    // last), null when none was chosen.
    nlohmann::ordered_json State(const LabLevel& level, std::uint64_t seed);
    const std::vector<std::string>& shownPages() const;

private:
    void Watch();
    void CheckBoard();
    bool ChangedSinceChecked() const;
    // On the menu the lab picks the level itself, by its buttons: a first start leaves the level to it.
    // A member, not a free or static function: clang 14 cannot emit those as coroutines under the fuzz
    // build's flags.
    Engine::Routine LeaveTheFirstLevelToTheLab();

    std::int64_t frame_ = 0;
    // Where the map's camera stands and how far it is zoomed, to tell whether a drag moved the map.
    std::string MapPlace() const;
    int stableFrames_ = 0;
    // Frames in a row the board has been still, and how many it takes before its empty cells must be full.
    int stillFrames_ = 0;
    static constexpr int kRefillFrames = 3;
    // Whether this still stretch's empty cells have been looked at (once the gravity has nothing to do).
    bool refillChecked_ = false;
    // BoardState::Stamp of the still board checked last (StillBoards).
    std::uint64_t checkedStamp_ = 0;
    int settleFrames_ = 0;
    std::int32_t lastMovement_ = -1;
    bool built_ = false;
    std::string levelName_;
    std::uint64_t seed_;
};

} // namespace Zelk::Lab
