#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <utility>
#include <vector>

namespace Zelk {

// The level's booster bar: of its children (the booster buttons) it shows the ones offered for the
// current level's limitation. The ones shown close up in the places of the first of them, centred on
// the bar, so a button not offered leaves no gap.
class BoosterList : public Engine::Component {
public:
    std::vector<std::pair<Limitation, Engine::Ref<Engine::GameObject>>> limitationPairs;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<float> places_; // the children's authored x positions, in order
};

} // namespace Zelk
