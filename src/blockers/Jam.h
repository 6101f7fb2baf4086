#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

class Slot;

// A coat on a cell that spreads through the chips destroyed on it. Types are opaque strings compared
// exactly; the empty string means no jam.
class Jam : public Engine::Component {
public:
    // The type the game's own rules name.
    static constexpr const char* kJamA = "Jam A";

    std::string type;
    // The picture of "Jam A"; other types keep the template's own picture.
    std::string jamAsprite;
    std::string crush_effect; // authored on the template; nothing uses it

    // The jam type of a cell; empty when the cell is null or has no jam.
    static std::string GetType(const Slot* slot);
    // Coats the cell: nothing for a null cell or an empty type, nothing when the cell already has this
    // type; another type is replaced.
    static void JamIt(Slot* slot, const std::string& jamType);
    // A new jam object of `type` in the cell, named Jam_XxY; null when the catalogue has no "Jam".
    static Jam* AddNew(Slot* slot, const std::string& type);

protected:
    void Start() override;
};

} // namespace Zelk
