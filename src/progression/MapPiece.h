#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace Zelk {

// A picture placed on a map piece for looks: a tree, a rock, a pond.
struct MapDecoration {
    std::string sprite;
    Engine::Vector2 at;
    float scale = 1;
};

// One piece of the level map as the designer wrote it (docs/map-format.md). Positions are world units from
// the piece's origin, which is its bottom edge at the middle; the piece is the map's width wide.
struct MapPiece {
    std::string name;
    float height = 20;
    std::string picture;    // the piece's own picture, drawn over its whole area
    std::string background; // the picture behind the board while a level of this piece is played
    Engine::Vector2 previousConnector{0, 0}; // bottom edge: meets the piece below
    Engine::Vector2 nextConnector{0, 20};    // top edge: meets the piece above
    // The button slots in level order along the road; the piece's level count is their number.
    std::vector<Engine::Vector2> slots;
    std::vector<MapDecoration> decorations;
};

// The whole map file: the map's tuning and its pieces, bottom to top.
struct MapSettings {
    float mapSize = 1024;     // map width in pixels at 100 pixels per world unit
    float friction = 10;      // how fast scrolling inertia dies out
    float spawnOffset = 0.1f; // margin around the screen, as a share of its larger side
    // The road drawn through each piece's slots, with a darker edge on both sides.
    Engine::Color roadColor{0.93f, 0.84f, 0.62f, 1};
    Engine::Color roadEdgeColor{0.6f, 0.45f, 0.3f, 1};
    float roadWidth = 0.45f;
    // Fully zoomed out, the least height of map the screen shows (world units). Where the map's width
    // filling the screen would show less (a landscape screen), the map is narrower than the screen and
    // beside it each piece's picture goes on mirrored, tinted by `sideColor`.
    float viewHeight = 12;
    Engine::Color sideColor{0.62f, 0.66f, 0.62f, 1};
    std::vector<MapPiece> pieces;
};

} // namespace Zelk
