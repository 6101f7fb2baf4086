/*
 * Runs the hint card on the pop-up and in the level with one component. OnEnable collects the
 * level's hints and shows the first one due: unseen in the profile on the pop-up, listed in
 * freshThisRun in the level. Show on the pop-up adds to that list and Show in the level takes from
 * it, which is how hints pass from one to the other. Redraw works from shown_ alone, and token_
 * tells a waiting HideLater that a later Show or a disable has overtaken it.
 */
#include "ui/LevelHints.h"

#include "core/LevelProfile.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "store/ItemCounter.h"
#include "ui/HintTable.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>

namespace Zelk {

thread_local std::vector<std::string> LevelHints::freshThisRun;

namespace {

// Null without a service or a profile; the pop-up then counts every hint as unseen, and Show
// records none.
UserProfile* Profile() {
    ProfileAssistant* service = ProfileAssistant::main;
    return service ? service->local_profile.get() : nullptr;
}

} // namespace

std::vector<std::string> LevelHints::RequriedLocalizationKeys() const {
    return {"hint_next", "hint_gotit"};
}

void LevelHints::Awake() {
    const Engine::Ref<LevelHints> self = this;
    if (next)
        next->AddListener([self] {
            if (LevelHints* h = self.get()) {
                if (h->shown_ + 1 < static_cast<int>(h->hints_.size()))
                    h->Show(h->shown_ + 1);
                else
                    h->Hide();
            }
        });
    if (open)
        if (Engine::Button* button = open->GetComponent<Engine::Button>())
            button->AddListener([self] {
                if (LevelHints* h = self.get())
                    h->Show(0);
            });
    // A language picked meanwhile redraws the card.
    refreshToken_ = ItemCounter::refresh.AddListener([self] {
        if (self && self->gameObject().activeInHierarchy())
            self->Redraw();
    });
}

void LevelHints::OnDestroy() {
    ItemCounter::refresh.RemoveListener(refreshToken_);
}

void LevelHints::OnEnable() {
    // The pointers lead into the content's table, so they are collected afresh at each enable, for
    // the level chosen by then.
    hints_.clear();
    shown_ = -1;
    const HintTable* table = world().content() ? world().content()->Table<HintTable>() : nullptr;
    if (table && LevelProfile::main)
        hints_ = table->ForLevel(LevelProfile::main->level);
    UserProfile* profile = Profile();
    int first = -1;
    // Stops at the first match: with two hints and the first already seen, the pop-up opens on
    // index 1.
    for (int i = 0; i < static_cast<int>(hints_.size()) && first < 0; ++i) {
        const std::string& id = hints_[i]->id;
        if (inLevel ? std::find(freshThisRun.begin(), freshThisRun.end(), id) != freshThisRun.end()
                    : !(profile && profile->HasSeenHint(id)))
            first = i;
    }
    if (first >= 0)
        Show(first);
    else
        Hide();
}

void LevelHints::OnDisable() {
    // A HideLater started before the disable now holds an old token and does nothing when it
    // wakes.
    ++token_;
}

void LevelHints::Show(int index) {
    if (index < 0 || index >= static_cast<int>(hints_.size())) {
        Hide();
        return;
    }
    shown_ = index;
    const Hint& hint = *hints_[index];
    bool fresh = inLevel;
    if (inLevel) {
        // Shown in its level once: every hint of the level still owed goes with this card.
        for (const Hint* h : hints_)
            std::erase(freshThisRun, h->id);
    } else if (UserProfile* profile = Profile(); profile && profile->MarkHintSeen(hint.id)) {
        // Queued only when MarkHintSeen returns true, the same condition that lights the badge on
        // the pop-up.
        freshThisRun.push_back(hint.id);
        fresh = true;
    }
    if (badge)
        badge->SetActive(fresh);
    if (card)
        card->SetActive(true);
    if (open)
        open->SetActive(false);
    Redraw();
    // Each in-level Show takes a new token, so only the newest timer acts. If card 0 waits with
    // token 5 and `next` is clicked after one second, card 1 waits with token 6; the first timer
    // finds 6, does nothing, and card 1 keeps its full time.
    if (inLevel)
        StartCoroutine(HideLater(++token_));
}

void LevelHints::Hide() {
    shown_ = -1;
    if (card)
        card->SetActive(false);
    // The button comes back only on the pop-up, and only if the level has hints to show again.
    if (open)
        open->SetActive(!inLevel && !hints_.empty());
}

void LevelHints::Redraw() {
    // A language change while the card is away ends here, as shown_ is -1.
    if (shown_ < 0 || shown_ >= static_cast<int>(hints_.size()))
        return;
    const Hint& hint = *hints_[shown_];
    if (picture)
        picture->sprite = hint.picture;
    if (title)
        title->text = LocalizationAssistant::Phrase(hint.title_key());
    if (text)
        text->text = LocalizationAssistant::Phrase(hint.text_key());
    if (nextLabel)
        nextLabel->text = LocalizationAssistant::Phrase(
            shown_ + 1 < static_cast<int>(hints_.size()) ? "hint_next" : "hint_gotit");
}

Engine::Routine LevelHints::HideLater(int token) {
    co_await Engine::Seconds(seconds);
    // In the level the card goes on to the level's next hint by itself.
    if (token == token_) {
        // Walks hints_ and not freshThisRun, which the first in-level Show has already emptied of
        // this level's hints.
        if (shown_ + 1 < static_cast<int>(hints_.size()))
            Show(shown_ + 1);
        else
            Hide();
    }
}

} // namespace Zelk
