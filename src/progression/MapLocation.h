#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace Engine {
class SpriteRenderer;
}

namespace Zelk {

class LevelMap;

// One created piece of the level map: its connectors to the pieces below and above, its button slots
// under "Buttons", and the picture put behind the board for the levels it holds.
class MapLocation : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> nextLocationConnector;     // top edge
    Engine::Ref<Engine::GameObject> previousLocationConnector; // bottom edge
    int number = 0;
    Engine::Ref<MapLocation> nextLocation;
    Engine::Ref<MapLocation> previousLocation;
    Engine::Ref<LevelMap> map;
    // The piece's own picture and the area it covers, in the piece's space.
    Engine::Ref<Engine::SpriteRenderer> mapRect;
    Engine::Vector2 mapSize;
    std::string background;

    // Puts this piece's picture behind the board and tells the listeners of screen-size changes, so the
    // board background reloads it.
    void ApplyBackground();
    static void ApplyBackground(const std::string& picture);
    // The number of button slots; 0 when the piece has no "Buttons".
    int GetLevelCount() const;
    // After creation and after every map move: leaves when wholly outside the visible band and brings in
    // the neighbours whose connectors came into it.
    void OnPositionChanged();

protected:
    void Start() override;

private:
    void CreateButtons();
};

} // namespace Zelk
