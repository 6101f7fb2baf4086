#pragma once

namespace Zelk {

// The version of seeded play: what the game does, frame by frame and draw by draw, for a given seed and
// the same input. Bump it when seeded play changes on purpose (a rule that acts otherwise, a random number
// drawn more or less often, a frame that does its work earlier or later), in the same change, and update
// the identity reference with it (`scripts/identity --update`). Replays carry it, so one recorded under
// other rules is refused by name instead of going another way at some checkpoint; the play reports and
// shards carry it too.
constexpr int rulesVersion = 2;

} // namespace Zelk
