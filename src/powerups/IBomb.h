#pragma once

#include "board/IChipLogic.h"
#include "core/int2.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Zelk {

class Chip;
class Slot;

// What marks a chip as a power-up: the session collects every live IBomb to find them. It also holds what
// every kind shares (its chip, the event it was born in) and the few ways a power-up hits a cell, so each
// kind's file reads as its blast pattern and nothing else.
class IBomb : public Engine::Component, public IChipLogic, public IAnimateChip {
public:
    // The session's eventCount when this power-up was made: it cannot go off during that event.
    std::int32_t birth = 0;

    Chip* chip() override { return chip_.get(); }

    // Inside the board's rectangle, whether or not a cell exists there.
    static bool InsideBoard(int2 coord);
    static int2 BoardSize();
    // Every plain coloured chip on the board (the live SimpleChips' chips).
    static std::vector<Chip*> PlainChips();
    // A chip colour's lightning colour; white for a chip without one.
    static Engine::Color ColourOf(std::int32_t id);
    // The number of cells of the board divided by the level's colour count (0 without colours).
    static double SlotsPerColour();

protected:
    void Awake() override;
    // The kind's sound when it appears; empty for none.
    virtual std::string CreationSound() const = 0;

    // The birth rule: true (and the chip is no longer being destroyed) while the event of its birth lasts.
    bool BornThisEvent();
    // The cell the chip stands in, or null.
    Slot* OwnSlot() const;
    // The chip's cell coordinate, or Null once it has left its cell.
    int2 OwnCoord() const;
    // Takes the jam type of the chip's own cell when that cell holds jam (the start of every mix).
    void TakeOwnJam();

    // Credits `score` to the cell's chip, hands it this power-up's jam and destroys it. Nothing without a
    // chip.
    void HitChip(Slot* slot, float score);
    static void BlockCrush(int2 coord, bool radius, bool force);
    static void JellyCrush(int2 coord);
    // The visual shove of an explosion, in board units.
    static void Explode(Engine::Vector3 center, float radius, float force);
    static void EventCounter();
    static std::int32_t EventCount();
    // A new effect from the catalogue under the board folder at `position`, its animation started.
    static Engine::GameObject* CreateEffect(std::string_view name, Engine::Vector3 position);

    // Waits frame by frame while the chip plays `clip` (any clip when empty).
    Engine::Routine WhilePlaying(std::string clip);

    Engine::Ref<Chip> chip_;
};

} // namespace Zelk
