/*
 * Makes the session's component classes known to the component registry by name, and gives those
 * with stored fields a reader that fills them in.
 */
#include "session/SessionComponents.h"

#include "engine/Animation.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Text.h"
#include "session/ComboFeedback.h"
#include "session/ScoreBubble.h"
#include "session/SessionAssistant.h"

#include <mutex>

namespace Zelk {

void RegisterSessionComponents() {
    static std::once_flag once;
    // The flag is shared by all callers, so a repeated call adds nothing a second time.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        // Its tables come from config/, not from the scene.
        registry.Add<SessionAssistant>("SessionAssistant");
        // The strings are the keys the fields are stored under, so renaming a member must leave
        // its string alone.
        registry.Add<ScoreBubble>("ScoreBubble", [](ScoreBubble& c, Engine::FieldReader& f) {
            f.Read("text", c.text);
            f.Read("animationc", c.animationc);
            f.Read("colorID", c.colorID);
            f.Read("score", c.score);
        });
        registry.Add<ComboFeedback>("ComboFeedback", [](ComboFeedback& c, Engine::FieldReader& f) {
            f.Read("text", c.text);
            f.Read("anim", c.anim);
        });
    });
}

} // namespace Zelk
