#pragma once

#include "core/Field.h"
#include "core/int2.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Service.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace Zelk {

class Chip;
class IBlock;
class Slot;
struct ChipInfo;

// The board service: starts a level, builds the live board one cell per frame and removes it, and is the
// one place chips, stones, sugar drops and power-ups are made and blockers and jelly are hit by
// coordinate.
class FieldAssistant : public Engine::Service<FieldAssistant> {
public:
    // The attempt being played: the level with its starting colours decided.
    std::shared_ptr<Field> field;

    void StartLevel();
    Engine::Routine StartLevelRoutine();
    Engine::Routine CreateField();
    void RemoveField();

    // A coloured chip of one of the level's colours, through the attempt's colour mask.
    Chip* GetNewSimpleChip(int2 coord, Engine::Vector3 position);
    Chip* GetNewSimpleChip(int2 coord, Engine::Vector3 position, std::int32_t id);
    Chip* GetNewStone(int2 coord, Engine::Vector3 position);
    Chip* GetSugarChip(int2 coord, Engine::Vector3 position);
    // Null for a kind the chip catalogue does not know.
    Chip* GetNewBomb(int2 coord, const std::string& powerup, Engine::Vector3 position, std::int32_t id);

    // Replaces the chip of the cell (silently, no score or target count) by a new power-up of its colour.
    // Never a sugar drop: null then, and the drop stays.
    Chip* AddPowerup(int2 coord, const std::string& powerup);
    // The same on a random resting coloured chip of the board.
    void AddPowerup(const std::string& powerup);

    // Makes the catalogue's blocker `type` and puts it in `slot` at `level`, as the board does when it
    // builds a level; null when the catalogue has no such blocker.
    static IBlock* PlaceBlock(Slot& slot, const std::string& type, std::int32_t level);

    void JellyCrush(int2 coord);
    // With `radius` the four straight neighbours are hit first (walls do not shield them): their blockers
    // when those break from a neighbouring match, and their stones.
    void BlockCrush(int2 coord, bool radius, bool force = false);

protected:
private:
    // Names, places and hands a freshly made chip object to the cell at `coord`.
    Chip* Place(Engine::GameObject* object, int2 coord, const std::string& name);
    Engine::GameObject* CreateChipObject(const ChipInfo& info, std::int32_t colorId);
    // The equipped start-up boosters become their workers on the finished board.
    void GenerateStartUpBoosters(Engine::GameObject* boardFolder);
    // The frame on the edge a generator feeds from, widened outwards and laid over the chips.
    static void HoodGeneratorEdge(Engine::GameObject& wall, Side side);
    // What the player is shown of the board's moves: which way chips fall where it is not down, where a
    // generator inside the board brings chips in, and the two mouths of every teleport.
    static void MarkMoves(const std::vector<Engine::Ref<Slot>>& cells);
    static constexpr int kGeneratorHoodOrder = 20;
};

} // namespace Zelk
