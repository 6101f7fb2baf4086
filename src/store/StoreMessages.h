#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/INeedLocalization.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Zelk {

// What the store page tells the player about a purchase. A line over the store's text says for a few
// seconds what came of the last one: what was bought, a payment cancelled or declined (nothing charged),
// a store that cannot sell now. A card comes up when an offer costs more seeds than the player has: it says
// how many are missing and offers the seed packs, and goes once seeds come or the player closes it.
class StoreMessages : public Engine::Component, public INeedLocalization {
public:
    Engine::Ref<Engine::GameObject> line;
    Engine::Ref<Engine::Text> lineText;
    Engine::Ref<Engine::GameObject> card;
    Engine::Ref<Engine::Text> cardText;
    Engine::Ref<Engine::Button> closeButton;
    float seconds = 3; // real time a line stays

    // The store page's messages while the page is on, else none: elsewhere purchases go by without a word.
    static StoreMessages* Shown();
    // Puts a text on the line (the card, if up, goes: what was said is the news).
    void Say(const std::string& text);
    // Brings up the card for an offer `missing` seeds short.
    void SeedsShort(std::int32_t missing);
    void CloseCard();

    bool cardShown() const;
    // What the store says, for the phrase check.
    std::vector<std::string> RequriedLocalizationKeys() const override;
    const std::string& lastSaid() const { return lastSaid_; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    double until_ = 0;
    std::string lastSaid_;
};

} // namespace Zelk
