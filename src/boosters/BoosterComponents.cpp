/*
 * Registers the booster components with the engine's ComponentRegistry under the names that data
 * uses for them, some with a reader that fills their fields. A reader loads its fields first; on a
 * checking pass, some readers go on to report values that could be read but would not work at run
 * time. Those checks only report and change no field.
 */
#include "boosters/BoosterComponents.h"

#include "boosters/BoosterButton.h"
#include "boosters/BoosterCut.h"
#include "boosters/BoosterFinger.h"
#include "boosters/BoosterList.h"
#include "boosters/BoosterShake.h"
#include "boosters/BoosterSwitch.h"
#include "boosters/SUBoosterBombs.h"
#include "boosters/SUBoosterButton.h"
#include "boosters/SUBoosterLadybird.h"
#include "boosters/SUBoosterLocker.h"
#include "boosters/SUBoosterRainbow.h"
#include "boosters/SelectedBoosterIcon.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

namespace {

// Takes the base class, so the finger, spoon and hand readers can share it and then read their own
// animation part. A loaded field added to IBoosterLogic belongs here, or each of the three would
// need it.
void ReadLogic(IBoosterLogic& c, Engine::FieldReader& f) {
    f.Read("booster", c.booster);
    f.Read("turnOffController", c.turnOffController);
}

} // namespace

void RegisterBoosterComponents() {
    static std::once_flag once;
    // Repeat calls do nothing, and a call from another thread waits until the first has finished.
    // If registration throws, the flag stays unset and the next call starts again from the top.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<BoosterButton>("BoosterButton", [](BoosterButton& c, Engine::FieldReader& f) {
            using T = BoosterButton::BoosterButtonType;
            f.ReadPrefab("logic_content", c.logic_content);
            f.Read("boosterItemId", c.boosterItemId);
            f.ReadEnum("type", c.type, {{"Page", T::Page}, {"Message", T::Message}});
            f.Read("value", c.value);
            f.ReadEnumList("limitationMask", c.limitationMask, Limitations::Parse, "limitation");
            f.Read("button", c.button);
            // New fields must be read above this return; below it they would be loaded on checking
            // passes only.
            if (!f.checking())
                return;
            // The logic objects and the shaker spend these very items.
            if (c.boosterItemId != "finger" && c.boosterItemId != "spoon" && c.boosterItemId != "hand" &&
                c.boosterItemId != "shaker")
                f.Problem("boosterItemId",
                          "expected an in-game booster: finger, spoon, hand or shaker, got '" +
                              c.boosterItemId + "'");
            // For a Page button OnClick asks the catalogue for this item after opening the page. A
            // Message button returns before that point, so it may leave the name empty.
            if (c.type == T::Page && c.logic_content.empty())
                f.Problem("logic_content", "a Page booster needs the content item of its logic object");
            // SendMessage compares against this same literal, case included: "boosterActivate"
            // would leave a click with nothing but a debug log line. A new operation has to be
            // added both there and here.
            if (c.type == T::Message && c.value != "BoosterActivate")
                f.Problem("value", "a Message booster names what its object answers: BoosterActivate, got '" +
                                       c.value + "'");
        });
        // Needs no reader: the bar builds its pairs and places from its children in Awake.
        registry.Add<BoosterList>("BoosterList");
        registry.Add<BoosterFinger>("BoosterFinger", [](BoosterFinger& c, Engine::FieldReader& f) {
            ReadLogic(c, f);
            f.Read("finger", c.finger);
        });
        registry.Add<BoosterCut>("BoosterCut", [](BoosterCut& c, Engine::FieldReader& f) {
            ReadLogic(c, f);
            f.Read("spoon", c.spoon);
        });
        registry.Add<BoosterSwitch>("BoosterSwitch", [](BoosterSwitch& c, Engine::FieldReader& f) {
            ReadLogic(c, f);
            f.Read("hand", c.hand);
        });
        // BoosterShake derives straight from Component, not from IBoosterLogic, so ReadLogic
        // cannot take it.
        registry.Add<BoosterShake>(
            "BoosterShake", [](BoosterShake& c, Engine::FieldReader& f) { f.Read("booster", c.booster); });
        registry.Add<SelectedBoosterIcon>("SelectedBoosterIcon",
                                          [](SelectedBoosterIcon& c, Engine::FieldReader& f) {
                                              f.ReadSprite("icons", c.icons);
                                              f.Read("names", c.names);
                                              // Icons and names pair up by position: three icons
                                              // with two names would leave the last icon unnamed.
                                              // Only the sizes are compared, so a wrong order
                                              // passes unnoticed.
                                              if (f.checking() && c.icons.size() != c.names.size())
                                                  f.Problem("names", "needs one name per icon");
                                          });

        registry.Add<SUBoosterButton>("SUBoosterButton", [](SUBoosterButton& c, Engine::FieldReader& f) {
            f.Read("boosterItemId", c.boosterItemId);
            f.Read("selected", c.selected);
            f.Read("unselected", c.unselected);
            f.ReadEnumList("limitationMask", c.limitationMask, Limitations::Parse, "limitation");
            f.Read("button", c.button);
            // WorkerContent serves as the list of known start-up boosters: an empty answer marks
            // the id as unknown. A new booster therefore needs its entry there before this check
            // accepts it.
            if (f.checking() && SUBoosterButton::WorkerContent(c.boosterItemId).empty())
                f.Problem("boosterItemId", "expected a start-up booster: bombs, rainbow or ladybird, got '" +
                                               c.boosterItemId + "'");
        });
        registry.Add<SUBoosterBombs>("SUBoosterBombs");
        registry.Add<SUBoosterRainbow>("SUBoosterRainbow");
        registry.Add<SUBoosterLadybird>("SUBoosterLadybird");
        registry.Add<SUBoosterLocker>("SUBoosterLocker", [](SUBoosterLocker& c, Engine::FieldReader& f) {
            f.Read("unlockFrom", c.unlockFrom);
            f.ReadSprite("lockedIcon", c.lockedIcon);
        });
    });
}

} // namespace Zelk
