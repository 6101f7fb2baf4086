/*
 * Runs a prize wheel as one coroutine: it takes the payment, turns the wheel until the stop is
 * pressed, draws a sector by weight, grants its reward and only then steers the wheel onto that
 * sector. The result therefore comes from the draw, and the slowing wheel merely shows it. Spin
 * starts the coroutine and spin_ keeps a second from running beside it, while the stop button
 * reaches it through stopPressed_. OnEnable drops an unfinished spin and restores the buttons.
 * Update poses the pointer from the wheel's angle, whatever turned it.
 */
#include "store/SpinWheel.h"

#include "core/GameParameters.h"
#include "core/ProjectParameters.h"
#include "core/SpinWheelReward.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/TextFill.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"
#include "store/ItemCounter.h"
#include "store/ZelkStoreAssistant.h"
#include "ui/LocalizationAssistant.h"
#include "ui/UIAssistant.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace Zelk {

// A copy of the component's spinCost for code that has no instance at hand; it holds this default
// until Awake runs.
thread_local std::int32_t SpinWheel::_spinCost = 30;
thread_local std::string SpinWheel::lastReward;

namespace {

// Returns a reference, so the case without parameters needs an empty list that outlives the call.
const std::vector<SpinWheelReward>& Rewards() {
    static const std::vector<SpinWheelReward> none;
    return ProjectParameters::main ? ProjectParameters::main->spinWheelRewards : none;
}

UserProfile* Profile() {
    ProfileAssistant* service = ProfileAssistant::main;
    return service ? service->local_profile.get() : nullptr;
}

// Gives back `to` itself once it is within one step, which lets the loops below compare floats
// with ==. From 10 towards 100 by 5 it gives 15; from 10 towards 12 it gives 12.
float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep)
        return to;
    return from + (to > from ? maxStep : -maxStep);
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool visible) {
    if (Engine::GameObject* o = object.get())
        o->SetActive(visible);
}

Engine::GameObject* ObjectOf(const Engine::Ref<Engine::Button>& button) {
    return button ? &button->gameObject() : nullptr;
}

Engine::Animation* AnimationOf(const Engine::Ref<Engine::Button>& button) {
    return button ? button->gameObject().GetComponent<Engine::Animation>() : nullptr;
}

} // namespace

void SpinWheel::Awake() {
    if (Engine::Button* button = spinButton.get())
        button->AddListener([self = Engine::Ref<SpinWheel>(this)] {
            if (self)
                self->Spin();
        });
    _spinCost = spinCost;
    const std::vector<SpinWheelReward>& rewards = Rewards();
    // Stops at the shorter of the sectors and the rewards; a sector without its icon child or
    // image is passed over.
    if (Engine::GameObject* w = wheel.get())
        for (int i = 0; i < kSectors && i < static_cast<int>(rewards.size()); ++i)
            if (Engine::Transform* icon = w->transform().Find(fmt::format("Icon{}", i)))
                if (auto* image = icon->gameObject().GetComponent<Engine::Image>())
                    image->sprite = rewards[static_cast<std::size_t>(i)].icon;
}

void SpinWheel::OnEnable() {
    // Stopping the old routine and clearing its handle lets Spin start anew. What that routine had
    // already paid or granted is not undone.
    if (spin_.IsRunning())
        StopCoroutine(spin_);
    spin_ = {};
    // Rests on a multiple of 45 degrees, as a finished spin does: index 3 gives 135.
    SetWheelAngle(static_cast<float>(Engine::Random::Range(0, kSectors)) * kSectorAngle);
    if (Engine::GameObject* button = ObjectOf(spinButton)) {
        button->SetActive(true);
        button->transform().localScale = Engine::Vector3::one();
    }
    if (Engine::GameObject* button = ObjectOf(stopButton)) {
        button->SetActive(false);
        button->transform().localScale = Engine::Vector3::one();
    }
    Show(locker, false);
    UpdateCounters();
}

void SpinWheel::Update() {
    Engine::Animation* pointer = cursor.get();
    Engine::AnimationState* state = pointer ? pointer->GetState(cursorClipName) : nullptr;
    if (!state)
        return;
    if (!pointer->IsPlaying(cursorClipName)) {
        pointer->Play(cursorClipName);
        state->speed = 0; // driven by the wheel's angle, not by time
    }
    // One tick of the pointer per sector passing under it.
    state->time = (1 - std::fmod(WheelAngle(), kSectorAngle) / kSectorAngle) * state->length();
    // At a wheel angle of 100, 10 degrees are left over from whole sectors, so the pose is taken
    // at 35/45 of the clip. Clockwise turning lowers the angle, which moves the clip forward.
    pointer->Sample();
}

float SpinWheel::WheelAngle() const {
    const Engine::GameObject* w = wheel.get();
    if (!w)
        return 0;
    // Turn adds up without wrapping, so the rotation can be far below zero, and fmod keeps the
    // sign: -450 becomes -90 and then 270.
    const float angle = std::fmod(w->transform().localRotation, 360.0f);
    return angle < 0 ? angle + 360 : angle;
}

void SpinWheel::SetWheelAngle(float degrees) {
    if (Engine::GameObject* w = wheel.get())
        w->transform().localRotation = degrees;
}

void SpinWheel::Turn(float degrees) {
    if (Engine::GameObject* w = wheel.get())
        w->transform().localRotation += degrees;
}

void SpinWheel::UpdateCounters() {
    Show(freeCounter, false);
    Show(spinCounter, false);
    Show(seedCounter, false);
    // Whole, not only switched on: after a spin the button still has the hide clip's last pose (scale 0),
    // and a button at scale 0 cannot be seen or pressed.
    if (Engine::GameObject* button = ObjectOf(spinButton)) {
        button->SetActive(true);
        button->transform().localScale = Engine::Vector3::one();
    }
    // The order free spin, ticket, seeds must match the payment in SpinRoutine, or the label would
    // promise another price. The seed counter also appears when the seeds do not suffice or there
    // is no profile.
    const UserProfile* profile = Profile();
    if (ProfileAssistant::main && ProfileAssistant::main->DailyRewardAvailable())
        Show(freeCounter, true);
    else if (profile && profile->GetItemCount("spin") >= 1)
        Show(spinCounter, true);
    else
        Show(seedCounter, true);
}

void SpinWheel::Spin() {
    if (spin_.IsRunning())
        return;
    // SpinRoutine indexes eight rewards without checking, so a short list is turned away here,
    // before anything is paid.
    if (Rewards().size() < static_cast<std::size_t>(kSectors)) {
        spdlog::warn("the spin wheel needs {} rewards, the tuning has {}", kSectors, Rewards().size());
        return;
    }
    spin_ = StartCoroutine(SpinRoutine());
}

// With weights 10, 0, 30, a draw of 0 to 9 gives sector 0 and 10 to 39 gives sector 2; the zero
// weight adds nothing to the sum and is passed over. A draw that no sum exceeds gives the last
// sector, and an empty list gives -1.
int SpinWheel::ChooseSector(std::span<const std::int32_t> weights, std::int64_t r) {
    std::int64_t cumulative = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        cumulative += weights[i];
        if (cumulative > r)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

std::string SpinWheel::GrantReward(const SpinWheelReward& reward) {
    UserProfile* profile = Profile();
    std::vector<std::string> described;
    for (const std::string& item : reward.items) {
        // An entry reads as identifier, colon, count: "seed:50" adds 50 to "seed". One without a
        // colon is skipped and left out of the text.
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string id = item.substr(0, colon);
        std::int32_t count = 0;
        const char* end = item.data() + item.size();
        if (std::from_chars(item.data() + colon + 1, end, count).ptr != end)
            continue; // the tuning's reader lets no such text through
        if (profile) {
            // Added in 64 bits and clamped, so a nearly full count stops at the limit instead of
            // overflowing: 2147483600 plus 100 is stored as 2147483647.
            const std::int64_t sum = std::int64_t{profile->GetItemCount(id)} + count;
            profile->SetItemCount(id, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                          sum, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max())));
        }
        described.push_back(DescribeItem(id, count));
    }
    // Read as a sentence: "Life and 50 seeds", "150 seeds, 2 lives and Bombs".
    std::string text;
    // Of three parts, the second is preceded by a comma and the last by the "and" phrase, which
    // has to bring its own spaces.
    for (std::size_t i = 0; i < described.size(); ++i) {
        if (i > 0)
            text += i + 1 == described.size() ? LocalizationAssistant::Phrase("spinreward_and") : ", ";
        text += described[i];
    }
    return text;
}

std::string SpinWheel::DescribeItem(const std::string& id, std::int32_t count) {
    // An item the catalogue does not know is still given, and named by its identifier.
    const ItemInfo* info = ZelkStoreAssistant::main ? ZelkStoreAssistant::main->GetItemByID(id) : nullptr;
    const std::string name = info ? LocalizationAssistant::Phrase(info->localization_name()) : id;
    // A count of 1 or less is not written out; the name stands alone.
    if (count < 2)
        return name;
    // Many of a kind by the kind's plural ("150 seeds"), or by its name where the phrases give none.
    const LocalizationAssistant* localization = LocalizationAssistant::main;
    // For "seed" the key is "item_seed_plural". Whether it exists decides both the sentence
    // template and the word put into it.
    const std::string pluralKey = "item_" + id + "_plural";
    const bool plural = localization && localization->phrases.contains(pluralKey);
    return Engine::FillPlaceholders(
        LocalizationAssistant::Phrase(plural ? "spinreward_many" : "spinreward_count"),
        {{"{n}", fmt::format("{}", count)},
         {"{item}", plural ? LocalizationAssistant::Phrase(pluralKey) : name}});
}

// Each co_await hands control back for a frame, and OnEnable may end the routine at any of them.
// Payment is therefore complete before the first wait, and the draw, grant and save run without a
// wait between them.
Engine::Routine SpinWheel::SpinRoutine() {
    ProfileAssistant* service = ProfileAssistant::main;
    UserProfile* profile = Profile();
    if (!service || !profile)
        co_return;
    // 1. Payment: the day's free spin, else a ticket, else seeds, else the store.
    if (service->DailyRewardAvailable()) {
        service->TakeDailyReward();
    } else if (profile->GetItemCount("spin") >= 1) {
        profile->SetItemCount("spin", profile->GetItemCount("spin") - 1);
        ItemCounter::RefreshAll();
    } else if (profile->GetItemCount("seed") >= spinCost) {
        profile->SetItemCount("seed", profile->GetItemCount("seed") - spinCost);
        ItemCounter::RefreshAll();
    } else {
        // Nothing has been taken and the wheel has not moved, so the routine can simply end.
        if (UIAssistant::main)
            UIAssistant::main->ShowPage("Store");
        co_return;
    }
    // 2.–3. The spin button goes. (The profile is looked up again after every wait: the debug panel's
    // "Clear Data" replaces it.)
    service->SaveUserInventory();
    // Shows what the next spin would cost, and also brings the spin button back to full scale
    // before its hide clip plays.
    UpdateCounters();
    Show(locker, true);
    if (Engine::Animation* clip = AnimationOf(spinButton)) {
        clip->Play("SWButtonHide");
        while (clip->IsPlaying("SWButtonHide"))
            co_await Engine::NextFrame();
    }
    if (Engine::GameObject* button = ObjectOf(spinButton))
        button->SetActive(false);
    speed = 0;

    // 4. Speed-up, clockwise.
    while (speed < kFullSpeed) {
        const float dt = world().time().deltaTime;
        // Gains 90 degrees per second every second, so full speed comes after about 2.2 seconds.
        // MoveTowards lands on it exactly, which ends the loop.
        speed = MoveTowards(speed, kFullSpeed, 90 * dt);
        Turn(-speed * dt);
        co_await Engine::NextFrame();
    }

    // 5.–6. Full speed until the player stops it.
    stopPressed_ = false;
    // The flag is cleared before the button appears, so a press from an earlier spin does not
    // count. The listener is added anew for each spin, hence the removal first.
    if (Engine::Button* stop = stopButton.get()) {
        stop->gameObject().SetActive(true);
        if (Engine::Animation* clip = AnimationOf(stopButton))
            clip->Play("SWButtonShow");
        stop->RemoveAllListeners();
        stop->AddListener([self = Engine::Ref<SpinWheel>(this)] {
            if (self)
                self->Stop();
        });
    }
    while (!stopPressed_) {
        Turn(-speed * world().time().deltaTime);
        co_await Engine::NextFrame();
    }

    // 7. The draw, by the weights of the eight sectors.
    if (Engine::Button* stop = stopButton.get()) {
        // Taken off before the hide clip plays, so presses during it have no effect.
        stop->RemoveAllListeners();
        if (Engine::Animation* clip = AnimationOf(stopButton))
            clip->Play("SWButtonHide");
    }
    const std::vector<SpinWheelReward>& rewards = Rewards();
    std::vector<std::int32_t> weights;
    std::int64_t total = 0;
    for (int i = 0; i < kSectors; ++i) {
        weights.push_back(rewards[static_cast<std::size_t>(i)].probability);
        total += weights.back();
    }
    // If the weights sum to 0, r is 0 and no cumulative weight exceeds it, so ChooseSector falls
    // back to the last sector, 7.
    const std::int64_t r = total > 0 ? Engine::Random::Range(0, static_cast<int>(total)) : 0;
    target = ChooseSector(weights, r);
    // The reward is the player's from the draw on, stored at once: the spin was paid for, and the back key
    // or closing the game while the wheel slows down must not lose it. It is shown when the wheel stops.
    const SpinWheelReward& reward = rewards[static_cast<std::size_t>(target)];
    const std::string won = GrantReward(reward);
    if (UserProfile* winner = Profile())
        UserProfileUtils::WriteProfileOnDevice(*winner);

    // 8.–9. Slow-down onto the sector, four turns on, with a stop short of it or an overshoot.
    target_angle = static_cast<float>(target) * kSectorAngle - 360 - 1080;
    // Angles fall as the wheel turns, so 12.5 halts it before the target angle and -32.5 carries
    // it past, to come back afterwards.
    intrigue = Engine::Random::value() > 0.5f ? 12.5f : -32.5f;
    current_angle = WheelAngle();
    while (!(intrigue == 0 && current_angle == target_angle)) {
        const float dt = world().time().deltaTime;
        // The wanted speed is a third of the remaining degrees plus 2: 102 with 300 left, and the
        // full 200 from 594 up. The 2 keeps the wheel creeping at the end, where a pure fraction
        // would fade towards zero.
        const float goal = std::min(kFullSpeed, std::abs(current_angle - intrigue - target_angle) / 3 + 2);
        // The allowed change grows with the speed, 410 degrees per second each second at 200 but
        // only 10 at rest, so the braking softens as the wheel slows.
        speed = MoveTowards(speed, goal, 2 * dt * (std::abs(speed) + 5));
        current_angle = MoveTowards(current_angle, target_angle + intrigue, speed * dt);
        SetWheelAngle(current_angle);
        // Ends the first leg; with the offset gone, the next frames move on or back to the target
        // angle itself. The equality holds because MoveTowards returns this same sum when it
        // arrives.
        if (current_angle == target_angle + intrigue)
            intrigue = 0;
        co_await Engine::NextFrame();
    }

    // 10. The reward.
    if (Engine::GameObject* button = ObjectOf(stopButton))
        button->SetActive(false);
    Show(locker, false);
    if (Engine::Image* icon = rewardIcon.get())
        icon->sprite = reward.icon;
    // Set before the reward page opens, so that the page can find the text as soon as it is shown.
    lastReward = won;
    UpdateCounters();
    ItemCounter::RefreshAll();
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("SpinWheelReward");
}

} // namespace Zelk
