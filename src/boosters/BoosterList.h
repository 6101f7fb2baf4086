#pragma once

#include "core/Limitation.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <utility>
#include <vector>

namespace Zelk {

// The level's booster bar: of its children (the booster buttons) it shows the ones offered for the
// current level's limitation.
class BoosterList : public Engine::Component {
public:
    std::vector<std::pair<Limitation, Engine::Ref<Engine::GameObject>>> limitationPairs;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
