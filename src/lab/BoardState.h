#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk::Lab {

// Reads the live board of the current world: whether it has settled, and what is on it, as the JSON the
// lab prints and the hashes a replay checks.
class BoardState {
public:
    // The board has been built and the session plays.
    static bool BoardBuilt();
    // Built, no chip busy, every chip resting at home and nothing about to move (no empty generator, no
    // chip over an empty cell, no teleport ready to carry a chip).
    static bool IsStill();
    // A cell's gravity is awake and acts in the next frame: a chip is about to fall or slide (a blocker
    // that withered this frame let go of its cell, say), so the board is not yet at rest.
    static bool GravityAboutToAct();

    // What must hold after every frame of a built board: every chip that is not being destroyed and its
    // cell point at each other (so no cell holds two), a chip without a cell is busy or being destroyed,
    // every cell's chip points back at it, every busy or gravity-holding chip is a live chip, every chip
    // is at a finite place and one that is not being destroyed is on the board (within three cells of its
    // edge). One line per breach; empty when it holds.
    static std::vector<std::string> CheckFrame();
    // What must hold once the board is still, on top of CheckFrame: no chip busy, holding gravity or
    // being destroyed in its cell, no swap under way, no routine left of a removed object, and the session's
    // counters within their ranges.
    static std::vector<std::string> CheckInvariants();
    // What must hold once the board has stayed still for a few frames (a cell emptied in the frame the
    // board came to rest is filled by a slide in the next): no empty cell that chips can reach by the
    // board's moves as it stands (RefillMap), its blockers and its shadow as they are.
    static std::vector<std::string> CheckRefill();
    // Whether every check holds: CheckInvariants when `still`, else CheckFrame.
    static bool Holds(bool still);
    // One number that changes whenever anything changes that the still board's checks read: every cell's
    // coordinate, place and chip, every chip's cell, place in its cell, busy, gravity and destroying (not
    // its own scale or turn, which place nothing and which a resting chip's idle clip plays), the lists,
    // the world's objects and routines, and the session's counters but its clock (which runs down on every
    // frame of a timed level). A still board whose stamp is the one it was checked with is checked already.
    static std::uint64_t Stamp();

    // The layers, rows top first, one string per cell ("#" where there is no cell):
    //   board: "" for no chip, else the chip type, with ":Colour" for coloured chips ("SimpleChip:Red");
    //   blockers: "" or the blocker's kind and level ("Block:2", "Branch:1");
    //   jelly: "" or the layers left ("2"); jam: "" or the jam type.
    static nlohmann::ordered_json Layer(std::string_view name);
    // The session's counters and the four layers: what the final state is made of.
    static nlohmann::ordered_json Session();
    // The counters both the final state and the replay checkpoints begin with: score, moves and time left,
    // swaps, events and scans (zeros without a session).
    static nlohmann::ordered_json Counters();

    // Stars earned: the session's count, which only the in-level score bar raises as it passes each
    // threshold, exactly as the player sees them handed out.
    static int Stars();

    // What is left of the level's target: jelly cells, blocks, chips of the target colours, sugar drops
    // not brought out yet, cells without jam; 0 on a score level, whose target is the first star.
    static int TargetLeft();
};

// FNV-1a, 64 bits: small, stable across machines and libraries, good enough to tell two states apart.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL);
std::string Hex(std::uint64_t value);

} // namespace Zelk::Lab
