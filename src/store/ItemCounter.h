#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class Text;
}

namespace Zelk {

// Shows the player's count of one item on the label of its object. Whatever changes the inventory (or
// the language) raises `refresh`, and every counter, seed offer, item mask and live label redraws.
class ItemCounter : public Engine::Component {
public:
    static thread_local Engine::Event<> refresh;

    static void RefreshAll() { refresh.Invoke(); }

    Engine::Ref<Engine::Text> label; // the text on the same object
    std::string itemID;

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
};

} // namespace Zelk
