#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

namespace Engine {
class Text;
}

namespace Zelk {

class ModeMask;

// The colour counters of a colour-collection level: one item per chip colour with the chips still to
// destroy, shown only while some are left. The items are named "ColorTargetItem" + colour name, which is
// where destroyed chips fly to.
class ColorTargetBar : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> items; // 6, by chip colour id
    std::vector<Engine::Ref<Engine::Text>> counters;    // 6, by chip colour id
    Engine::Ref<ModeMask> modeMask;                     // the mask on the same object, if any
    int z = 0;
    bool active = true;

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Zelk
