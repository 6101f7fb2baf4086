#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <utility>
#include <vector>

namespace Zelk {

// The level's booster bar: of its children (the booster buttons) it shows the ones offered for the
// current level's limitation. The ones shown close up in the places of the first of them, centred on
// the line the places run along (a row on a portrait screen, whatever the buttons' landscape layouts
// draw on a landscape one), so a button not offered leaves no gap; when the screen turns they close up
// in the new places.
class BoosterList : public Engine::Component {
public:
    std::vector<std::pair<Limitation, Engine::Ref<Engine::GameObject>>> limitationPairs;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Puts the shown buttons in the first places, in order.
    void CloseUp();
    // Where child i is drawn for the screen as it is now.
    Engine::Vector2 Place(std::size_t i) const;

    std::vector<Engine::Vector2> places_; // the children's authored positions, in order
    int resizeToken_ = 0;
};

} // namespace Zelk
