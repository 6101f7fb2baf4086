/*
 * Fills text labels with live game values. A table built once maps word names to functions that
 * read the session, level, profile, store or wheel at the moment they are called, so the table
 * itself holds no values. A redraw looks up the word of each mask, pairs its value with the
 * placeholder and fills the raw text in one go. Redraws come from switching the label on, from the
 * item counters' refresh and from the timed check in Update. Where a session, level or profile is
 * absent, the words fall back to zero, an empty text or a fixed phrase.
 */
#include "ui/DinaLabel.h"

#include "blockers/Block.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Slot.h"
#include "boosters/BoosterButton.h"
#include "boosters/SUBoosterWorker.h"
#include "core/FieldTarget.h"
#include "core/LevelProfile.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/DateTime.h"
#include "engine/Text.h"
#include "engine/TextFill.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "store/SpinWheel.h"
#include "store/ZelkStoreAssistant.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Zelk {

namespace {

const ItemInfo* SelectedItem() {
    return ZelkStoreAssistant::main ? ZelkStoreAssistant::main->GetItemByID(BoosterButton::boosterSelectedId)
                                    : nullptr;
}

std::string Number(long long n) {
    return fmt::format("{}", n);
}

const SessionAssistant* Session() {
    return SessionAssistant::main;
}

const LevelProfile* CurrentLevel() {
    return LevelProfile::main.get();
}

const UserProfile* Profile() {
    return ProfileAssistant::main ? ProfileAssistant::main->local_profile.get() : nullptr;
}

// The reader runs only when a session exists, so it can use its reference freely. Its result
// passes through Number's long long, which would cut a fraction.
template <class F> std::string FromSession(F value) {
    return Session() ? Number(value(*Session())) : Number(0);
}

template <class F> std::string FromLevel(F value) {
    return CurrentLevel() ? Number(value(*CurrentLevel())) : Number(0);
}

// Walks the whole board on each call and skips null entries, so the test may rely on a real slot.
template <class F> long long CountSlots(F test) {
    long long n = 0;
    for (const auto& [coord, slot] : Slot::all)
        if (slot && test(*slot))
            ++n;
    return n;
}

std::string ColorCollections() {
    std::string out;
    for (std::size_t i = 0; i < LevelProfile::colorTargets; ++i) {
        const std::int32_t count = Session() ? Session()->countOfEachTargetCount[i] : 0;
        // A count below zero shows as 0, and finished colours keep their place so that position
        // still tells the colour: 3, -1, 0 reads "3,0,0".
        out += (i ? "," : "") + Number(std::max<std::int32_t>(count, 0));
    }
    return out;
}

// Without project parameters the limit is 0, so the timer reads as full. Without a profile but
// with a limit above 0 it reads "00:00".
std::string NextLifeTimer() {
    const UserProfile* profile = Profile();
    const int lifes = profile ? profile->GetItemCount("life") : 0;
    const int limit = ProjectParameters::main ? ProjectParameters::main->lifes_limit : 0;
    const double seconds = profile ? (profile->next_life_time - Engine::DateTime::Now()).TotalSeconds() : 0.0;
    return DinaLabel::NextLifeTimerFormat(lifes, limit, seconds);
}

// What leaving the level now costs: the life taken at its start, and the start-up boosters spent on it.
std::string QuitCost() {
    std::string boosters;
    if (const SessionAssistant* session = Session())
        for (const SUBoosterWorker* worker : session->world().FindObjectsOfType<SUBoosterWorker>())
            if (worker->spent)
                boosters += (boosters.empty() ? "" : ", ") +
                            LocalizationAssistant::Phrase("item_" + std::string(worker->ItemId()) + "_name");
    // Also the result when there is no session, since the list then stays empty.
    if (boosters.empty())
        return LocalizationAssistant::Phrase("quit_cost_life");
    return Engine::ReplaceAll(LocalizationAssistant::Phrase("quit_cost_boosters"), "{0}", boosters);
}

// The functions capture nothing and look their sources up anew on each call, so the table stays
// valid when a level or session is replaced.
DinaLabel::WordTable MakeWords() {
    using S = SessionAssistant;
    using L = LevelProfile;
    DinaLabel::WordTable w;
    // A level read from a file whose name carries no number has none: "Level ?", as the reader names it.
    w["CurrentLevel"] = [] {
        // With no level the first test fails and FromLevel gives "0"; the question mark needs a
        // level that is there.
        return CurrentLevel() && CurrentLevel()->level <= 0 ? std::string("?")
                                                            : FromLevel([](const L& l) { return l.level; });
    };
    w["CurrentScore"] = [] { return FromSession([](const S& s) { return s.score; }); };
    w["FirstStarScore"] = [] { return FromLevel([](const L& l) { return l.firstStarScore; }); };
    w["SecondStarScore"] = [] { return FromLevel([](const L& l) { return l.secondStarScore; }); };
    w["ThirdStarScore"] = [] { return FromLevel([](const L& l) { return l.thirdStarScore; }); };
    w["BestScore"] = [] {
        return Number(Profile() && CurrentLevel() ? Profile()->GetScore(CurrentLevel()->level) : 0);
    };
    w["BlockCount"] = [] {
        const Engine::World* world = Engine::World::CurrentOrNull();
        return Number(world ? static_cast<long long>(world->FindObjectsOfType<Block>().size()) : 0);
    };
    w["BlockCountTotal"] = [] { return FromSession([](const S& s) { return s.blockCountTotal; }); };
    w["JellyCount"] = [] {
        return Number(CountSlots([](const Slot& s) { return static_cast<bool>(s.jelly); }));
    };
    w["JellyCountTotal"] = [] { return FromSession([](const S& s) { return s.jellyCountTotal; }); };
    w["JamCount"] = [] {
        return Number(CountSlots([](const Slot& s) { return Jam::GetType(&s) == Jam::kJamA; }));
    };
    // The total is the number of entries in the slot map, not a total kept by the session as for
    // blocks and jelly.
    w["JamCountTotal"] = [] { return Number(static_cast<long long>(Slot::all.size())); };
    w["SugarCount"] = [] { return FromSession([](const S& s) { return s.targetSugarDropsCount; }); };
    w["SugarCountTotal"] = [] { return FromLevel([](const L& l) { return l.targetSugarDropsCount; }); };
    w["CurrentMoves"] = [] { return FromSession([](const S& s) { return s.movesCount; }); };
    w["CurrentTime"] = [] { return DinaLabel::CurrentTimeFormat(Session() ? Session()->timeLeft : 0.0f); };
    w["WaitingStatus"] = [] { return Utils::waitingStatus; };
    w["TargetModeName"] = [] {
        return CurrentLevel()
                   ? LocalizationAssistant::Phrase(
                         "targetmodename_" + std::string(FieldTargets::ToString(CurrentLevel()->target)))
                   : std::string();
    };
    // The booster the player went to the store for: its catalogue name and its description.
    w["BoosterSelectedName"] = [] {
        // An id the catalogue does not hold is shown as it is, while the description word gives an
        // empty text for it.
        const ItemInfo* item = SelectedItem();
        return item ? item->name : BoosterButton::boosterSelectedId;
    };
    w["BoosterSelectedPackDescription"] = [] {
        const ItemInfo* item = SelectedItem();
        return item ? LocalizationAssistant::Phrase(item->localization_description()) : std::string();
    };
    w["SpinCost"] = [] { return Number(SpinWheel::_spinCost); };
    w["LastReward"] = [] { return SpinWheel::lastReward; };
    w["LifesCount"] = [] { return Number(Profile() ? Profile()->GetItemCount("life") : 0); };
    w["ColorCollections"] = ColorCollections;
    w["NextLifeTimer"] = NextLifeTimer;
    w["QuitCost"] = QuitCost;
    // What to do with the booster chosen in the bar, in a phrase of its own per booster.
    w["BoosterPrompt"] = [] {
        return LocalizationAssistant::Phrase("booster_prompt_" + BoosterButton::boosterSelectedId);
    };
    return w;
}

} // namespace

const DinaLabel::WordTable& DinaLabel::words() {
    static const WordTable table = MakeWords();
    return table;
}

void DinaLabel::ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    text = Engine::ReplaceAll(text, placeholder, value);
}

std::string DinaLabel::CurrentTimeFormat(float seconds) {
    // Cutting toward zero comes first: 125.7 becomes 125, then 2 minutes and 5 seconds, "02:05".
    // It also makes -0.5 show "00:00", where rounding down would give -1 and so a minute of -1.
    const double t = std::trunc(static_cast<double>(seconds));
    const double minutes = std::floor(t / 60);
    const double rest = std::floor(t - minutes * 60);
    return fmt::format("{:02}:{:02}", static_cast<long long>(minutes), static_cast<long long>(rest));
}

std::string DinaLabel::NextLifeTimerFormat(int lifes, int lifesLimit, double secondsToNextLife) {
    // Tested before the time, so a leftover or past moment does not matter once the lives reach or
    // exceed the limit.
    if (lifes >= lifesLimit)
        return LocalizationAssistant::Phrase("full");
    if (secondsToNextLife <= 0)
        return "00:00";
    const auto whole = static_cast<long long>(std::floor(secondsToNextLife));
    // 3725 seconds are 62 minutes, of which 2 remain after the hour, and 5 seconds: "02:05".
    return fmt::format("{:02}:{:02}", whole / 60 % 60, whole % 60);
}

void DinaLabel::Awake() {
    (void)words();
    if (!label)
        label = GetComponent<Engine::Text>();
    // The listener holds a plain pointer to this label, so OnDestroy has to remove it or a later
    // refresh would call into a destroyed object.
    refreshToken_ = ItemCounter::refresh.AddListener([this] { UpdateLabel(); });
}

void DinaLabel::OnEnable() {
    UpdateLabel();
}

void DinaLabel::OnDestroy() {
    ItemCounter::refresh.RemoveListener(refreshToken_);
}

void DinaLabel::Update() {
    // Unscaled time keeps the label redrawing while the game's time stands still.
    const auto now = static_cast<float>(Engine::Time::unscaledTime());
    if (update && now - lastTime >= delay) {
        // Restarts the wait from now, so a long frame leads to one redraw and not several to catch
        // up.
        lastTime = now;
        UpdateLabel();
    }
}

std::string DinaLabel::GetText() const {
    return localized ? LocalizationAssistant::Phrase(key) : text;
}

std::string DinaLabel::Compose() const {
    const WordTable& table = words();
    std::vector<Engine::TextFill> fills;
    // Only words found in the table count here; a mask with an unknown word neither fills anything
    // nor keeps the label from going blank.
    bool allEmpty = true;
    for (const Mask& mask : masks) {
        const auto word = table.find(mask.value);
        if (word != table.end()) {
            fills.push_back({"{" + mask.key + "}", word->second()});
            allEmpty = allEmpty && fills.back().value.empty();
        }
    }
    // Without the last test, a label with no masks, or none that name a word, would lose its plain
    // text, because allEmpty starts out true.
    if (blankWhenEmpty && allEmpty && !fills.empty())
        return {};
    // All masks in one pass over the text: a long phrase full of placeholders costs its length once.
    return Engine::FillPlaceholders(GetText(), fills);
}

void DinaLabel::UpdateLabel() {
    if (Engine::Text* widget = label.get())
        widget->text = Compose();
}

std::vector<std::string> DinaLabel::RequriedLocalizationKeys() const {
    std::vector<std::string> keys{"full"}; // the life timer with every life there
    // The word TargetModeName builds its key from the level's target while the game runs, so a key
    // is listed for each target name. The prefix must match the one used there.
    for (const std::string_view target : FieldTargets::names)
        keys.push_back("targetmodename_" + std::string(target));
    return keys;
}

} // namespace Zelk
