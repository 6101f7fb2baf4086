#include "progression/ProgressionComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "progression/ProfileAssistant.h"
#include "progression/UserProfileUtils.h"

#include <mutex>

namespace Zelk {

void RegisterProgressionComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::ComponentRegistry::Instance().Add<ProfileAssistant>(
            "ProfileAssistant", [](ProfileAssistant& c, Engine::FieldReader& f) {
                f.Read("firstStartMenuSkiping", c.firstStartMenuSkiping);
                f.Read("firstStartInventory", c.firstStartInventory);
                if (f.checking()) {
                    // The same text as the stored inventory, so the same reading; here a bad piece stops
                    // the load instead of being skipped.
                    std::vector<std::string> problems;
                    UserProfileUtils::ParseItems(c.firstStartInventory, "firstStartInventory", problems);
                    for (const std::string& line : problems)
                        f.Problem("firstStartInventory", line.substr(line.find(": ") + 2));
                }
            });
    });
}

} // namespace Zelk
