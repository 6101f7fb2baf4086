#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
}

namespace Zelk {

// A button of the level's booster bar. An aimed booster (type Page) opens the "Booster" page and creates
// its logic object; the shaker (type Message) asks a component on the button's own object to act. Without
// the booster in the inventory the button sends the player to the store instead.
class BoosterButton : public Engine::Component {
public:
    enum class BoosterButtonType : std::int32_t { Page = 0, Message = 1 };

    // The booster last chosen or found missing; the store's labels name it.
    static thread_local std::string boosterSelectedId;

    std::string logic_content; // the content item with the logic object (type Page)
    std::string boosterItemId;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value; // the operation a Message button calls on its own object
    std::vector<Limitation> limitationMask;
    Engine::Ref<Engine::Button> button;

    void OnClick();

    // The player's count of an item; 0 while no profile is loaded.
    static std::int32_t ItemCount(std::string_view id);
    // Takes one of the item from the inventory, tells every counter and asks for the profile to be saved.
    // False, and nothing changes, when the player has none.
    static bool SpendItem(std::string_view id);

    // The operations a Message button may name, each answered by a component on the button's object.
    // Returns false when nothing on the object answers.
    static bool SendMessage(Engine::GameObject& object, std::string_view operation);

    // Every item counter and item mask among the object's children (inactive ones too) counts `id`
    // from now on, and shows it at once.
    static void CountItem(Engine::GameObject& object, const std::string& id);

    // Ends once a level is playing and its board has been still for longer than `delay` seconds.
    static Engine::Routine WaitForIdleBoard(float delay);

    static void ResetAll();

protected:
    void Awake() override;
};

} // namespace Zelk
