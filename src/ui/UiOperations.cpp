/*
 * Keeps one table of named interface operations for the whole process and runs them on request.
 * RegisterUiOperations fills the table through Add, and Run finds an entry by name and calls its
 * action with the button's parameter. One mutex guards the table, but it is free again before an
 * action starts. The actions look up the page service, board, session or level profile when they
 * run, not when they are registered, and do nothing where the one they need is absent.
 */
#include "ui/UiOperations.h"

#include "board/FieldAssistant.h"
#include "boosters/BoosterButton.h"
#include "core/Level.h"
#include "core/LevelProfile.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <spdlog/spdlog.h>

namespace Zelk {

namespace {

// Built on first use, as the table below is, so registering does not depend on the order in which
// source files initialise their statics.
std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
// A deque keeps entries where they are, so Find may hand out pointers while others are added.
std::deque<UiOperations::Operation>& Table() {
    // Nothing here erases or changes an entry, and the pointers Find hands out rely on that as
    // well.
    static std::deque<UiOperations::Operation> table;
    return table;
}

// Reads the session pointer once, at the moment of the press; without a session `f` is not called.
template <class F> void WithSession(F&& f) {
    if (SessionAssistant* s = SessionAssistant::main)
        f(*s);
}

// An extra the player has none of opens the store on it, as a booster does; true when it did.
bool OpenStoreWithout(const char* item) {
    // False means either that the player has the item or that this cannot be judged: no profile,
    // no session, or no level being played. The caller then goes on to the session. With 0 of
    // "move" during play the store opens and the result is true; with 2 it is false.
    const ProfileAssistant* profiles = ProfileAssistant::main;
    const SessionAssistant* session = SessionAssistant::main;
    if (!profiles || !profiles->local_profile || !session || !session->isPlaying ||
        profiles->local_profile->GetItemCount(item) > 0)
        return false;
    // Set before the page is shown, so the item is already chosen while the store opens.
    BoosterButton::boosterSelectedId = item;
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("Store");
    // Reached without a page service too: the player has none of the item, so the caller must not
    // go on to spend one.
    return true;
}

} // namespace

// The search and the insertion share one lock, so two threads adding the same name cannot both
// find it free.
void UiOperations::Add(Operation operation) {
    std::lock_guard lock(TableMutex());
    for (const Operation& o : Table())
        if (o.name == operation.name)
            return;
    Table().push_back(std::move(operation));
}

// The lock covers the search alone; the pointer is used after it is released.
const UiOperations::Operation* UiOperations::Find(std::string_view name) {
    std::lock_guard lock(TableMutex());
    for (const Operation& o : Table())
        if (o.name == name)
            return &o;
    return nullptr;
}

// Copies in order of registration, so the caller holds nothing that needs the lock.
std::vector<std::string> UiOperations::Names() {
    std::lock_guard lock(TableMutex());
    std::vector<std::string> names;
    for (const Operation& o : Table())
        names.push_back(o.name);
    return names;
}

void UiOperations::Run(std::string_view name, const std::string& parameter) {
    // Find has released the mutex when it returns. The mutex is not recursive, so an action that
    // itself calls Run or Find would deadlock if it were still held.
    const Operation* operation = Find(name);
    if (!operation) {
        spdlog::debug("no interface operation '{}'", name);
        return;
    }
    // The parameter goes on as it stands; its declared kind is not checked here, so an action must
    // cope with bad text.
    operation->action(parameter);
}

void RegisterUiOperations() {
    // Later calls return at once, and a call from another thread waits until the first has filled
    // the table.
    static std::once_flag once;
    std::call_once(once, [] {
        using P = UiOperations::Parameter;
        UiOperations::Add(
            {"ShowPage", P::Page, "shows the page named by the parameter", [](const std::string& p) {
                 if (UIAssistant::main)
                     UIAssistant::main->ShowPage(p);
             }});
        UiOperations::Add(
            {"ShowPreviousPage", P::None, "shows the page shown before this one", [](const std::string&) {
                 if (UIAssistant::main)
                     UIAssistant::main->ShowPreviousPage();
             }});
        UiOperations::Add(
            {"LoadLevel", P::Level, "chooses the level numbered by the parameter", [](const std::string& p) {
                 // The whole text has to be a number: "12" loads level 12, while "12a", " 12", an
                 // empty text or a number too large for an int does nothing. A minus sign passes,
                 // so whether the level exists is not settled here.
                 int n = 0;
                 const auto [end, error] = std::from_chars(p.data(), p.data() + p.size(), n);
                 if (error == std::errc() && end == p.data() + p.size())
                     Level::LoadLevel(n);
             }});
        UiOperations::Add(
            {"LoadCurrentLevel", P::None,
             "chooses the current level again (a page that had no life for it, once there is one)",
             [](const std::string&) {
                 if (LevelProfile::main)
                     Level::LoadLevel(LevelProfile::main->level);
             }});
        UiOperations::Add(
            {"StartLevel", P::None, "builds the chosen level and plays it", [](const std::string&) {
                 if (FieldAssistant::main)
                     FieldAssistant::main->StartLevel();
             }});
        UiOperations::Add({"Quit", P::None, "leaves the level for the level list",
                           [](const std::string&) { WithSession([](SessionAssistant& s) { s.Quit(); }); }});
        UiOperations::Add({"RestartLevel", P::None, "plays the current level again", [](const std::string&) {
                               WithSession([](SessionAssistant& s) { s.RestartLevel(); });
                           }});
        UiOperations::Add(
            {"PlayNextLevel", P::None, "chooses the level after the current one",
             [](const std::string&) { WithSession([](SessionAssistant& s) { s.PlayNextLevel(); }); }});
        UiOperations::Add(
            {"Continue", P::None, "declines the offer of extra moves or time",
             [](const std::string&) { WithSession([](SessionAssistant& s) { s.Continue(); }); }});
        UiOperations::Add({"AddExtraMoves", P::None,
                           "spends an extra-moves item and plays on; the store without one",
                           [](const std::string&) {
                               // The store is tried first; the session is asked to spend an item
                               // only when it did not open.
                               if (!OpenStoreWithout("move"))
                                   WithSession([](SessionAssistant& s) { s.AddExtraMoves(); });
                           }});
        UiOperations::Add({"AddExtraTime", P::None,
                           "spends an extra-time item and plays on; the store without one",
                           [](const std::string&) {
                               if (!OpenStoreWithout("time"))
                                   WithSession([](SessionAssistant& s) { s.AddExtraTime(); });
                           }});
    });
}

} // namespace Zelk
