#include "board/BoardComponents.h"

#include "board/ContentAssistant.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

void RegisterBoardComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<ContentAssistant>("ContentAssistant", [](ContentAssistant& c, Engine::FieldReader& f) {
            f.ReadList("cItems", c.cItems, [](CItem& entry, Engine::FieldReader& e) {
                if (!e.Has("item"))
                    e.Problem("item", "an entry needs the name of a template");
                e.ReadPrefab("item", entry.item);
                e.Read("category", entry.category);
            });
        });

        Engine::World::AddResetHook([] { ContentAssistant::main = nullptr; });
    });
}

} // namespace Zelk
