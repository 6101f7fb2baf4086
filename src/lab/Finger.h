#pragma once

#include "core/int2.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <vector>

namespace Zelk {
enum class Side : std::int32_t;
}

namespace Zelk::Lab {

// A finger on the board, as input events: what a player's press, drag and release put into the queue,
// frame by frame. Tests, the scenario runner and the bot all touch the board through here, so a swap
// made by any of them is the one the touch control sees from a real hand.
class Finger {
public:
    // The events of one gesture, one entry per frame, in order.
    using Frames = std::vector<std::vector<Engine::InputEvent>>;

    // Where the main camera shows a cell, in screen pixels; the origin when there is no such cell.
    static Engine::Vector2 ScreenPointOf(int2 cell);
    // Press on the cell, drag a tenth of the screen height towards `side` over two frames, release.
    static Frames Drag(int2 cell, Side side, int screenHeight);
    // Press on the cell and release in the next frame.
    static Frames Tap(int2 cell);
};

} // namespace Zelk::Lab
