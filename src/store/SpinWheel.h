#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Animation;
class Button;
class GameObject;
class Image;
} // namespace Engine

namespace Zelk {

struct SpinWheelReward;

// The daily wheel of eight rewards (the tuning's spinWheelRewards). One spin a day is free; others cost
// a "spin" ticket or, without one, `spinCost` seeds. The wheel speeds up, the player stops it, and it
// slows down onto a sector drawn by the sectors' weights, first stopping a little short of it or
// overshooting it. The reward goes into the inventory (and onto the device) at the draw, and once the
// wheel stops the page "SpinWheelReward" says what it was.
class SpinWheel : public Engine::Component {
public:
    Engine::Ref<Engine::Button> spinButton;
    Engine::Ref<Engine::Button> stopButton;
    Engine::Ref<Engine::GameObject> freeCounter;
    Engine::Ref<Engine::GameObject> spinCounter;
    Engine::Ref<Engine::GameObject> seedCounter;
    Engine::Ref<Engine::GameObject> locker;
    Engine::Ref<Engine::Image> rewardIcon;
    Engine::Ref<Engine::GameObject> wheel; // children "Icon0" … "Icon7"
    Engine::Ref<Engine::Animation> cursor;
    float speed = 45; // degrees per second
    std::int32_t spinCost = 30;
    std::string cursorClipName;
    std::int32_t target = 0;
    float target_angle = 0;
    float current_angle = 0;
    float intrigue = 0;

    static thread_local std::int32_t _spinCost;
    static thread_local std::string lastReward;

    static constexpr int kSectors = 8;
    static constexpr float kSectorAngle = 45;
    static constexpr float kFullSpeed = 200;

    void Spin();
    void UpdateCounters();
    bool Spinning() const { return spin_.IsRunning(); }
    // The stop button's action while the wheel turns at full speed.
    void Stop() { stopPressed_ = true; }

    // The sector a draw `r` (0 … total − 1) lands on: the first whose cumulative weight is above r.
    static int ChooseSector(std::span<const std::int32_t> weights, std::int64_t r);
    // Adds a reward's items to the profile and describes them: "Life and 50 seeds".
    static std::string GrantReward(const SpinWheelReward& reward);
    // One item of a reward as the player reads it: its name, or with a count of 2 or more "150 seeds".
    static std::string DescribeItem(const std::string& id, std::int32_t count);
    // The wheel's angle about the viewing axis, 0 … 360.
    float WheelAngle() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Routine SpinRoutine();
    void SetWheelAngle(float degrees);
    void Turn(float degrees);

    Engine::RoutineHandle spin_;
    bool stopPressed_ = false;
};

} // namespace Zelk
