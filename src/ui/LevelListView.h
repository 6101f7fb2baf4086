#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace Zelk {

// The plain list of levels the "LevelList" page shows until the level map takes its place: one button
// per level in a grid, the open ones (up to the profile's current level) choosing their level, the
// others shown locked. Rebuilt whenever it is switched on and whenever the page is shown.
class LevelListView : public Engine::Component {
public:
    std::string buttonPrefab; // a template with a Button, an OperationButton and a Text below it
    int columns = 4;
    Engine::Vector2 cellSize{220, 220}; // canvas units from one button's centre to the next
    Engine::Color lockedColor{0.55f, 0.55f, 0.6f, 1};

    void Rebuild();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int pageListener_ = -1;
};

} // namespace Zelk
