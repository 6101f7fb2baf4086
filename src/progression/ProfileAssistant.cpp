#include "progression/ProfileAssistant.h"

#include "board/FieldAssistant.h"
#include "core/GameParameters.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "engine/DebugPanel.h"
#include "engine/World.h"
#include "progression/LevelMap.h"
#include "progression/UserProfileUtils.h"
#include "store/ItemCounter.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

const GameParameters& Parameters() {
    static const GameParameters defaults;
    return ProjectParameters::main ? *ProjectParameters::main : defaults;
}

// "FirstPass" is set by the first win; until then every start is a first start.
bool FirstPassDone() {
    return Engine::World::Current().store().GetInt("FirstPass") == 1;
}

} // namespace

void ProfileAssistant::Awake() {
    // Read as the service wakes, so every component that starts or shows itself at start-up (the level
    // list on the first page) sees the player's progress.
    local_profile = std::make_unique<UserProfile>(UserProfileUtils::ReadProfileFromDevice());
    spdlog::debug("profile read: {}", local_profile->ToString());
    UIAssistant::onShowPage.AddListener(
        [self = Engine::Ref<ProfileAssistant>(this)](const std::string& page) {
            if (self)
                self->TryToSaveProfile(page);
        });
    Engine::DebugPanel::AddDelegate("Clear Data", [self = Engine::Ref<ProfileAssistant>(this)] {
        if (self)
            self->ClearData();
    });
    Engine::DebugPanel::AddDelegate("Unlock all levels", [self = Engine::Ref<ProfileAssistant>(this)] {
        if (self)
            self->UnlockAllLevels();
    });
    Engine::DebugPanel::Watch(*this, [](ProfileAssistant& self, Engine::DebugPanel& panel) {
        if (self.local_profile)
            for (const auto& [id, count] : self.local_profile->inventory)
                panel.Set(id, "Items", count);
    });
}

void ProfileAssistant::Start() {
    started_ = true;
    // Before the life clock's first pass fills the lives of a new profile.
    giftDue_ = world().store().GetInt(kFirstStartGiftKey) != 1 && local_profile && local_profile->IsEmpty();
    StartCoroutine(LifeClock());
    if (!FirstPassDone())
        firstStart_ = StartCoroutine(FirstStart());
}

bool ProfileAssistant::Starting() const {
    return !local_profile || !started_ || firstStart_.IsRunning();
}

void ProfileAssistant::TryToSaveProfile(const std::string& page) {
    (void)page; // every page saves, whichever it is
    // The page the game opens on comes before this service has started (the page service is created
    // first): the profile is as it was read, and a stored profile stays as it is until there is
    // something to save — a damaged one included.
    if (local_profile && started_)
        UserProfileUtils::WriteProfileOnDevice(*local_profile);
}

void ProfileAssistant::SaveUserInventory() {
    StartCoroutine(SaveNextFrame());
}

Engine::Routine ProfileAssistant::SaveNextFrame() {
    co_await Engine::NextFrame();
    if (local_profile)
        UserProfileUtils::WriteProfileOnDevice(*local_profile);
}

void ProfileAssistant::UnlockAllLevels() {
    local_profile = std::make_unique<UserProfile>(UserProfileUtils::ReadProfileFromDevice());
    local_profile->current_level = 9999;
    UserProfileUtils::WriteProfileOnDevice(*local_profile);
    if (LevelMap::main)
        LevelMap::main->Refresh();
}

void ProfileAssistant::ClearData() {
    local_profile = std::make_unique<UserProfile>();
    world().store().DeleteAll();
    UserProfileUtils::WriteProfileOnDevice(*local_profile);
    ItemCounter::RefreshAll();
    if (LevelMap::main) {
        LevelMap::main->UpdateMapParameters();
        // The buttons on show re-read the profile too, or the map would go on showing the levels the
        // cleared profile had open until its page is shown again.
        LevelMap::main->UpdateMap();
    }
}

bool ProfileAssistant::DailyRewardAvailable() const {
    return local_profile && local_profile->daily_raward < Engine::DateTime::Now();
}

void ProfileAssistant::TakeDailyReward() {
    if (!local_profile)
        return;
    // Always a moment after now, so the same day's reward is never taken twice, whatever hour the stored
    // moment had (the authors may have moved the renewal hour since it was stored).
    const Engine::DateTime now = Engine::DateTime::Now();
    const int hour = std::clamp(Parameters().dailyreward_hour, 0, 23);
    Engine::DateTime next = now.Date() + Engine::TimeSpan::FromHours(hour);
    if (next <= now)
        next = next + Engine::TimeSpan::FromHours(24);
    local_profile->daily_raward = next;
}

Engine::Routine ProfileAssistant::LifeClock() {
    while (!local_profile)
        co_await Engine::NextFrame();
    while (true) {
        RefillLives();
        co_await Engine::Seconds(1);
    }
}

void ProfileAssistant::RefillLives() {
    if (!local_profile)
        return;
    UserProfile& p = *local_profile;
    const GameParameters& parameters = Parameters();
    const Engine::TimeSpan period = Engine::TimeSpan::FromMinutes(parameters.refilling_time);
    const std::int64_t limit = parameters.lifes_limit;
    const Engine::DateTime now = Engine::DateTime::Now();
    const std::int64_t lives = p.GetItemCount("life");
    // One life per whole period since next_life_time, as many as fit below the limit, counted at once
    // rather than one by one: a damaged count far below zero must not spin the loop for minutes. A clock
    // set back leaves next_life_time ahead, and nothing comes until the clock reaches it again.
    if (lives < limit && p.next_life_time <= now && period.ticks > 0) {
        const std::int64_t due = (now - p.next_life_time).ticks / period.ticks + 1;
        const std::int64_t added = std::min(due, limit - lives);
        p.SetItemCount("life", static_cast<std::int32_t>(lives + added));
        p.next_life_time = p.next_life_time + Engine::TimeSpan{added * period.ticks};
        ItemCounter::RefreshAll();
    }
    if (p.GetItemCount("life") >= limit)
        p.next_life_time = now + period;
}

Engine::Routine ProfileAssistant::FirstStart() {
    while (CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    if (!local_profile)
        co_return;

    // The gift comes once per profile, not on every start before the first win: it sets its items, and
    // would otherwise take back seeds bought meanwhile and fill the lives on every start. Its mark goes
    // into the store beside the profile and is committed with it at the next save (the loading page's),
    // so a game stopped before that gives the gift again, as it never reached the device. A profile that
    // already holds something (kept from before the mark existed) is not given it again.
    Engine::KeyValueStore& store = world().store();
    if (store.GetInt(kFirstStartGiftKey) != 1) {
        if (giftDue_) {
            std::vector<std::string> problems;
            for (const auto& [id, count] :
                 UserProfileUtils::ParseItems(firstStartInventory, "firstStartInventory", problems))
                local_profile->SetItemCount(id, count);
            for (const std::string& line : problems)
                spdlog::warn("ProfileAssistant: {}", line);
            local_profile->SetItemCount("life", Parameters().lifes_limit);
            // The counters on show were drawn from the profile before these items came.
            ItemCounter::RefreshAll();
        }
        store.SetInt(kFirstStartGiftKey, 1);
    }

    // Level 1 at once until a level is won, but only with a life to play it: starting takes one.
    if (firstStartMenuSkiping && local_profile->GetItemCount("life") > 0) {
        const auto first = Level::all().find(1);
        if (first == Level::all().end() || !FieldAssistant::main)
            co_return;
        LevelProfile::main = first->second;
        FieldAssistant::main->StartLevel();
    }
}

} // namespace Zelk
