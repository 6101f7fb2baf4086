#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Service.h"
#include "progression/MapPiece.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Zelk {

class MapLocation;

// The level map: a tall picture made of pieces, scrolled with a finger or the mouse, zoomed with two
// fingers or the wheel, with a button per level. Only the pieces near the visible band exist; the others
// are made and removed as the map moves.
class LevelMap : public Engine::Service<LevelMap> {
public:
    float mapSize = 1024;
    Engine::Ref<Engine::Camera> mapCamera;
    // A share of the larger screen side until the map is created, pixels after.
    float spawnOffset = 0.1f;
    Engine::Ref<Engine::GameObject> content;
    float friction = 10;
    // The piece templates, bottom to top: read from the map file when the scene gives none.
    std::vector<MapPiece> locations;
    std::map<int, Engine::Ref<MapLocation>> locationsList;
    std::vector<int> locationLevelNumber;
    Engine::Vector2 inertion;
    bool drag = false;
    std::array<Engine::Vector2, 2> lastPosition{};
    Engine::Vector3 clickInfo;
    std::map<int, Engine::Vector2> touches;
    float camSizeMin = 0;
    float camSizeMax = 0;
    // The road through each piece's slots.
    Engine::Color roadColor{0.93f, 0.84f, 0.62f, 1};
    Engine::Color roadEdgeColor{0.6f, 0.45f, 0.3f, 1};
    float roadWidth = 0.45f;
    // Fully zoomed out the screen shows at least this much of the map top to bottom; on a screen too wide
    // for that the map is narrower than the screen, its pieces' pictures mirrored beside it in `sideColor`.
    float viewHeight = 12;
    Engine::Color sideColor{0.62f, 0.66f, 0.62f, 1};

    // Rebuilds the map around the level to show, when it is switched on.
    void Refresh();
    void UpdateMapParameters();
    // Every button re-reads the profile.
    void UpdateMap();
    // Number of levels below each piece: entry i + 1 is entry i plus the slots of piece i.
    void ComputeLocationLevelNumber();
    // 1 below the visible band, −1 above it, 0 within.
    int IsVisible(const Engine::Transform& node) const;
    MapLocation* ShowNextLocation(MapLocation& location);
    MapLocation* ShowPreviuosLocation(MapLocation& location);
    // Puts the background of piece `number` behind the board, whether or not the piece exists now (the
    // session does this for the level it starts).
    void ApplyLocationBackground(int number) const;
    // Moves the map by a screen delta in pixels, within the stops at the first and last pieces.
    void Move(Engine::Vector2 delta);
    void Zoom(float z);

    void Update() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    MapLocation* CreateLocation(int number, Engine::Vector3 position);
    void HandleTouches();
    void HandleMouse();
    void BeginDrag(Engine::Vector2 pointer);
    void EndDrag(Engine::Vector2 end);
    float ScreenY(const Engine::Transform& node) const;
    // How far the camera may move sideways from the middle at half-height `size`: the margin between the
    // map's width and the view's, none while the view is the wider.
    float SidewaysMargin(float size) const;

    int resizeListener_ = 0;
    int pageListener_ = 0;
    bool touchDrag_ = false;
};

} // namespace Zelk
