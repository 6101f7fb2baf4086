#pragma once

#include "engine/Routine.h"
#include "engine/Service.h"
#include "progression/UserProfile.h"

#include <memory>
#include <string>

namespace Zelk {

// The profile service: owns the one live profile of the player, reads it when the game starts, writes it
// whenever a page is shown once it has started, hands out the first-start items once per profile, and runs
// the life clock.
// The game scene creates it after the page service, so the page the game opens on does not save.
class ProfileAssistant : public Engine::Service<ProfileAssistant> {
public:
    // Read from the device when the service is created; replaced only by the two debug actions.
    std::unique_ptr<UserProfile> local_profile;
    // On a first start, play level 1 at once instead of showing the map. A program that picks the level
    // itself (zelk --level, zelk-lab) turns it off before the service starts.
    bool firstStartMenuSkiping = true;
    // The items of a first start, "id:count" pieces joined by ";" (authored in the game scene), given
    // once per profile.
    std::string firstStartInventory;
    // 1 in the device store once the first-start items were given to the stored profile.
    static constexpr const char* kFirstStartGiftKey = "FirstStartGift";

    // Writes the live profile to the device; the page name is not used. Every page shown calls it.
    void TryToSaveProfile(const std::string& page);
    // Writes the live profile one frame from now (after a purchase or a reward).
    void SaveUserInventory();
    // Debug: reads the stored profile again, dropping what was not written, opens every level and writes.
    void UnlockAllLevels();
    // Debug: a new profile, every key of the device store erased (settings too), the new profile written.
    void ClearData();

    // The daily reward can be taken while its moment lies before the local time now.
    bool DailyRewardAvailable() const;
    // Taking it moves the moment to the next renewal hour after now.
    void TakeDailyReward();

    // The service has not started yet, or the first-start routine is still to hand out its items.
    bool Starting() const;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine LifeClock();
    Engine::Routine FirstStart();
    Engine::Routine SaveNextFrame();
    // One pass of the life clock: the lives due since next_life_time, up to the limit.
    void RefillLives();

    Engine::RoutineHandle firstStart_;
    // The profile read at the start has nothing yet and was never given the first-start items.
    bool giftDue_ = false;
    bool started_ = false;
};

} // namespace Zelk
