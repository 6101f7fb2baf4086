/*
 * Builds the board of the selected level and adds or replaces pieces on it during play. StartLevel
 * runs a coroutine that takes a life, resets the session, waits for CreateField and then starts
 * the session. CreateField works over many frames in a fixed order: cells with their contents,
 * walls, the outer frame, then markers and start-up boosters. The chip makers used in play get an
 * object from the catalogue and pass it to Place, which puts it into its cell. The steps share
 * `field`, `Slot::folder` and the `Slot::all` table, and a build that has been replaced stops
 * after its next wait.
 */
#include "board/FieldAssistant.h"

#include "blockers/IBlock.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/GameCamera.h"
#include "board/SimpleChip.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/StoneChip.h"
#include "boosters/SUBoosterButton.h"
#include "core/ChipInfo.h"
#include "core/LevelProfile.h"
#include "core/Pair.h"
#include "core/ProjectParameters.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "store/ItemCounter.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <vector>

namespace Zelk {

using Engine::Vector3;

namespace {

std::string CellName(std::string_view prefix, int2 c) {
    return fmt::format("{}{}x{}", prefix, c.x, c.y);
}

// Puts a freshly made object under `parent` at its local origin.
void Attach(Engine::GameObject& child, Engine::Transform& parent) {
    child.transform().SetParent(&parent, false);
    child.transform().localPosition = Vector3::zero();
}

// Null while no catalogue is registered, so callers check it unless something made in the same
// step proves that it exists.
ContentAssistant* Catalogue() {
    return ContentAssistant::main;
}

// A wall stands between two cells: both of them have it, each on its own side.
void WallBetween(int2 c, Side side) {
    Slot* cell = Slot::GetSlot(c);
    if (!cell)
        return;
    // The neighbour is fetched before the wall is set, so finding it does not depend on what
    // SetWall does to the cell's links.
    Slot* beyond = (*cell)[side];
    cell->SetWall(side);
    if (beyond)
        beyond->SetWall(Utils::MirrorSide(side));
}

} // namespace

void FieldAssistant::StartLevel() {
    // A second start while a board is still being built would build two boards into one table.
    StopAllCoroutines();
    StartCoroutine(StartLevelRoutine());
}

Engine::Routine FieldAssistant::StartLevelRoutine() {
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("Loading");
    // The count is polled once a frame; neither the life nor the old board is touched until the
    // interface animations have finished.
    while (CPanel::uiAnimation > 0)
        co_await Engine::NextFrame();

    if (ProfileAssistant::main && ProfileAssistant::main->local_profile) {
        UserProfile& profile = *ProfileAssistant::main->local_profile;
        profile.SetItemCount("life", profile.GetItemCount("life") - 1);
        // The lives on the screen (the level's bar, a page left on) show the life gone at once.
        ItemCounter::RefreshAll();
    }

    // The session stays disabled while the board is incomplete, which lasts many frames, and is
    // enabled again below once CreateField returns.
    if (SessionAssistant::main)
        SessionAssistant::main->SetEnabled(false);
    // The reset comes before CreateField because that writes the new attempt's colour mask into
    // the session.
    SessionAssistant::Reset();

    co_await CreateField();

    // Level and session are read again here, as many frames have passed since the start of the
    // routine.
    std::shared_ptr<const LevelProfile> level = LevelProfile::main;
    if (SessionAssistant* session = SessionAssistant::main) {
        session->SetEnabled(true);
        ++session->eventCount;
        if (level)
            session->StartSession(level->target, level->limitation);
    }
    // The board is centred on the origin, so the camera starts 20 units along y from the board's
    // centre.
    if (GameCamera::main && GameCamera::main->cam)
        GameCamera::main->cam->transform().SetPosition({0, 20, -10});
}

Engine::Routine FieldAssistant::CreateField() {
    // The old board goes first, even when no level is selected and nothing replaces it.
    RemoveField();
    std::shared_ptr<const LevelProfile> level = LevelProfile::main;
    if (!level) {
        spdlog::debug("FieldAssistant: no level is selected, no board is built");
        co_return;
    }
    field = std::make_shared<Field>(level->GetClone());
    // The session maps every designed colour it reads (generators, targets) through the attempt's mask.
    if (SessionAssistant::main)
        SessionAssistant::main->colorMask = field->colorMask;
    else
        spdlog::debug("FieldAssistant: no session to take the colour mask");
    // This build's own handles: a restart replaces `field` and the folder, and the old build must notice.
    std::shared_ptr<Field> building = field;

    Engine::GameObject* folderObject = world().CreateObject("Slots");
    Slot::folder = folderObject;
    Slot::all.Clear();
    Engine::Ref<Engine::GameObject> board = folderObject;
    // Has to be asked after each wait, before any cell is touched. The folder reference catches a
    // board that was removed without a successor, since RemoveField leaves `field` alone; the
    // comparison catches a newer build that has put its own field there.
    const auto stillBuilding = [&] { return board && field == building; };

    const float d = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
    // Half the board's extent, taken off each cell's position to centre the board. With 9 columns
    // and a distance of 0.7 it is 8 * 0.7 / 2 = 2.8, so column 0 lies at x = -2.8 and column 8 at
    // 2.8.
    const Vector3 half = Vector3(static_cast<float>(building->width - 1) * d,
                                 static_cast<float>(building->height - 1) * d, 0) /
                         2;
    const FieldTarget target = level->target;
    SessionAssistant* session = SessionAssistant::main;

    // `building` keeps this map alive through the waits, even if `field` is replaced in the middle
    // of the loop.
    for (const auto& [coord, s] : building->slots) {
        // One cell a frame spreads the cost of building: 81 designed cells take at least 81
        // frames.
        co_await Engine::NextFrame();
        if (!stillBuilding())
            co_return;
        const Vector3 p =
            Vector3(static_cast<float>(s.position.x) * d, static_cast<float>(s.position.y) * d, 0) - half;
        Engine::GameObject* cellObject = Catalogue() ? Catalogue()->GetItem("SlotEmpty", p) : nullptr;
        Slot* slot = cellObject ? cellObject->GetComponent<Slot>() : nullptr;
        // A cell without a usable template is left out of the table, and the later steps treat its
        // place as a gap.
        if (!slot)
            continue;
        cellObject->name = CellName("Slot_", s.position);
        cellObject->transform().SetParent(&board->transform(), true);
        // The coordinate is set before the cell enters the table, and before PlaceBlock, which
        // names the block after it.
        slot->coord = s.position;
        Slot::all.Add(slot->coord, slot);

        if (s.generator)
            cellObject->AddComponent<SlotGenerator>();

        // Just the coordinate is stored, because the target cell may not have been built yet.
        if (s.teleport != int2::Null) {
            if (slot->slotTeleport)
                slot->slotTeleport->target_postion = s.teleport;
        } else if (slot->slotTeleport) {
            // The template may bring a teleport that this cell does not use. The reference is
            // cleared along with it, so that MarkMoves does not see a teleport here.
            Engine::Destroy(slot->slotTeleport.get());
            slot->slotTeleport = nullptr;
        }

        if (slot->slotGravity)
            slot->slotGravity->gravityDirection = s.gravity;

        // The tag counts only in levels with the sugar drop target; elsewhere the cell stays
        // ordinary and gets no marker.
        if (target == FieldTarget::SugarDrop &&
            std::find(s.tags.begin(), s.tags.end(), "SugarDrop") != s.tags.end()) {
            slot->sugarDropSlot = true;
            // The catalogue needs no check here: the cell itself came out of it in this same step,
            // with no wait in between.
            if (Engine::GameObject* marker = Catalogue()->GetItem("SugarDrop", p)) {
                marker->name = "SugarDrop";
                Attach(*marker, slot->transform());
                marker->transform().localRotation = Utils::SideToAngle(s.gravity) + 90;
            }
        }

        // The block goes in before the chip, because the chip's condition further down asks the
        // block whether it can hold one.
        if (!s.block_type.empty())
            PlaceBlock(*slot, s.block_type, s.block_level);

        // Level 1 has a template of its own; level 2 and above share "Jelly" and differ by the
        // level stored in the component.
        if (target == FieldTarget::Jelly && s.jelly_level > 0)
            if (Engine::GameObject* jellyObject =
                    Catalogue()->GetItem(s.jelly_level == 1 ? "SingleLayerJelly" : "Jelly")) {
                jellyObject->name = CellName("Jelly_", s.position);
                Attach(*jellyObject, slot->transform());
                if (Jelly* jelly = jellyObject->GetComponent<Jelly>()) {
                    jelly->level = s.jelly_level;
                    slot->jelly = jelly;
                }
            }

        if (target == FieldTarget::Jam)
            Jam::JamIt(slot, s.jam);

        // The cell starts empty if its block refuses chips, if there is no session to look the
        // name up in, or if the name is unknown.
        if (!s.chip.empty() && (!slot->block || slot->block->CanItContainChip()))
            if (const ChipInfo* info = session ? session->FindChipInfo(s.chip) : nullptr)
                if (Engine::GameObject* chipObject = CreateChipObject(*info, s.color_id)) {
                    Attach(*chipObject, slot->transform());
                    if (Chip* chip = chipObject->GetComponent<Chip>())
                        slot->SetChip(chip);
                }
    }

    // The table is complete from here on. Walls and frames read a cell's neighbours, so they have
    // to come after this call.
    Slot::Initialize();

    // An entry names the cell to the right of the wall: (3,2) sets Left on that cell and Right on
    // its left neighbour, if there is one.
    for (const int2 c : building->wall_vertical) {
        co_await Engine::NextFrame();
        if (!stillBuilding())
            co_return;
        WallBetween(c, Side::Left);
    }
    // Here the entry names the cell above the wall, so (3,2) sets Bottom on it and Top on the
    // neighbour below.
    for (const int2 c : building->wall_horizontal) {
        co_await Engine::NextFrame();
        if (!stillBuilding())
            co_return;
        WallBetween(c, Side::Bottom);
    }

    // The loop below waits between frames, during which the table may change, so it walks a copy
    // of references instead of the table itself.
    std::vector<Engine::Ref<Slot>> cells;
    for (const auto& [coord, ref] : Slot::all)
        cells.push_back(ref);
    std::vector<Pair<int2>> drawn;
    for (const Engine::Ref<Slot>& cell : cells) {
        for (Side side : Utils::straightSides) {
            // A frame is drawn just where the cell has no neighbour to that side.
            if (!cell || (*cell)[side])
                continue;
            // An edge is identified by the two coordinates it separates, one of which may lie
            // outside the board.
            const Pair<int2> pair(cell->coord, cell->coord + Utils::SideOffset(side));
            if (std::find(drawn.begin(), drawn.end(), pair) != drawn.end())
                continue;
            co_await Engine::NextFrame();
            // The cell is checked as well as the board, since it could have been destroyed on its
            // own during the wait.
            if (!stillBuilding() || !cell)
                co_return;
            if (Engine::GameObject* wall = Catalogue() ? Catalogue()->GetItem("Wall") : nullptr) {
                wall->transform().SetParent(&cell->transform(), false);
                // This offset is fixed and does not follow slot_offset. At the default distance of
                // 0.7 the frame's centre lies 0.353 out, just past the halfway line at 0.35.
                wall->transform().localPosition = Vector3(static_cast<float>(Utils::SideOffsetX(side)),
                                                          static_cast<float>(Utils::SideOffsetY(side)), 0) *
                                                  0.353f;
                wall->name = std::string("Wall_") + Utils::SideName(side);
                // The template stands upright, as the left and right edges need it; the other two
                // edges use it turned.
                if (side == Side::Top || side == Side::Bottom)
                    wall->transform().localRotation = 90;
                // New chips come in over the edge a generator feeds from, starting a little outside the
                // cell; the frame there is widened outwards and lies over the chips, so they slide out
                // from behind it instead of being drawn on top of the board's edge.
                if (cell->GetComponent<SlotGenerator>() &&
                    side == Utils::MirrorSide(cell->slotGravity ? cell->slotGravity->gravityDirection
                                                                : Side::Bottom))
                    HoodGeneratorEdge(*wall, side);
            }
            drawn.push_back(pair);
        }
    }

    MarkMoves(cells);
    SlotGravity::Reshading();
    co_await Engine::NextFrame();
    // The folder is handed on as a plain pointer, so it is checked once more right before use.
    if (!stillBuilding())
        co_return;
    GenerateStartUpBoosters(board.get());
}

void FieldAssistant::HoodGeneratorEdge(Engine::GameObject& wall, Side side) {
    // A new chip starts 0.4 of a cell's distance outside its cell (SlotGenerator) and reaches about 0.6
    // of the distance out; the widened frame covers from the cell's edge to there.
    constexpr float kWidth = 2.8f;
    constexpr float kCentre = 0.485f;
    Engine::Transform& t = wall.transform();
    // Local x is the frame's thickness on all four sides, because top and bottom frames are the
    // same object turned by 90 degrees.
    t.localScale.x *= kWidth;
    // Scaling widens the frame both ways about its centre. Moving the centre from 0.353 to 0.485,
    // that is 0.132 outwards, puts most of the added width outside the cell.
    t.localPosition = Vector3(static_cast<float>(Utils::SideOffsetX(side)),
                              static_cast<float>(Utils::SideOffsetY(side)), 0) *
                      kCentre;
    for (Engine::SpriteRenderer* r : wall.GetComponents<Engine::SpriteRenderer>()) {
        r->sortingLayerName = "Chips";
        r->sortingOrder = kGeneratorHoodOrder;
    }
}

namespace {

// A marker drawn for chips falling down, put at `along` cells' distance from the cell's centre towards
// `side` and turned to `gravity`.
void Mark(Slot& cell, const char* item, Side side, float along, Side gravity) {
    Engine::GameObject* marker = Catalogue() ? Catalogue()->GetItem(item) : nullptr;
    if (!marker)
        return;
    marker->name = item;
    Attach(*marker, cell.transform());
    const float d = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
    // With the default distance, `along` = 0.5 gives 0.35, the middle of a straight edge. A
    // diagonal side moves that far on both axes, towards the corner. At 0 the marker stays in the
    // centre, whatever the side.
    marker->transform().localPosition = Vector3(static_cast<float>(Utils::SideOffsetX(side)),
                                                static_cast<float>(Utils::SideOffsetY(side)), 0) *
                                        (along * d);
    marker->transform().localRotation = Utils::SideToAngle(gravity) + 90;
}

} // namespace

void FieldAssistant::MarkMoves(const std::vector<Engine::Ref<Slot>>& cells) {
    // Cells that already have an exit marker. Several teleports may lead to one cell, which then
    // shows a single "TeleportOut".
    std::vector<const Slot*> exits;
    for (const Engine::Ref<Slot>& ref : cells) {
        Slot* cell = ref.get();
        if (!cell || !cell->slotGravity)
            continue;
        const Side g = cell->slotGravity->gravityDirection;
        // The arrow's head sits on the edge (or corner) the chips leave by.
        if (g != Side::Bottom && g != Side::Null)
            Mark(*cell, "GravityArrow", g, Utils::IsStraight(g) ? 0.39f : 0.42f, g);
        // A generator at the top or bottom edge shows its hood over the frame. One inside the board has no
        // frame on that side, and one at the left or right edge has its hood at the screen's edge, where the
        // board meets it: both show where the chips come in on the cell itself.
        const Side from = Utils::MirrorSide(g);
        if (cell->GetComponent<SlotGenerator>() && Utils::IsStraight(from) &&
            ((*cell)[from] || from == Side::Left || from == Side::Right))
            Mark(*cell, "Generator", Side::Null, 0, g);
        const SlotTeleport* teleport = cell->slotTeleport.get();
        Slot* target = teleport ? teleport->target.get() : nullptr;
        // A teleport whose target was not found, or has no gravity to orient the exit marker by,
        // gets neither of the two markers.
        if (!target || !target->slotGravity)
            continue;
        // The entrance sits on the edge chips leave this cell by, the exit on the edge they would
        // enter the target from. For a target with gravity Bottom the exit marker is at its Top.
        Mark(*cell, "TeleportIn", g, 0.5f, g);
        if (std::find(exits.begin(), exits.end(), target) != exits.end())
            continue;
        exits.push_back(target);
        const Side tg = target->slotGravity->gravityDirection;
        Mark(*target, "TeleportOut", Utils::MirrorSide(tg), 0.5f, tg);
    }
}

void FieldAssistant::GenerateStartUpBoosters(Engine::GameObject* boardFolder) {
    SUBoosterButton::Generate(boardFolder);
}

void FieldAssistant::RemoveField() {
    // Chips resting in the catalogue's stack are not under this folder, so they outlast the board.
    if (Slot::folder)
        Engine::Destroy(Slot::folder.get());
    Slot::folder = nullptr;
    // The table's entries read null from here on; emptying it keeps every walk over the board honest.
    Slot::all.Clear();
}

Engine::GameObject* FieldAssistant::CreateChipObject(const ChipInfo& info, std::int32_t colorId) {
    if (!Catalogue())
        return nullptr;
    // For coloured kinds the catalogue name is the content name followed by the colour's name. Ids
    // are clamped to the six colours, so 7 is read as 5 and -1 as 0. The object keeps this name,
    // and GetNewBomb reuses it.
    std::string item = info.contentName;
    if (info.color)
        item += Chip::chipTypes[static_cast<std::size_t>(std::clamp(colorId, 0, 5))];
    Engine::GameObject* o = Catalogue()->GetItem(item);
    if (o)
        o->name = item;
    return o;
}

Chip* FieldAssistant::Place(Engine::GameObject* object, int2 coord, const std::string& name) {
    if (!object)
        return nullptr;
    object->name = name;
    Chip* chip = object->GetComponent<Chip>();
    if (!chip)
        return nullptr;
    if (Slot* slot = Slot::GetSlot(coord)) {
        // The new chip takes over the position of the chip already in the cell, which replaces the
        // one the caller gave it.
        if (const Chip* previous = slot->chip())
            object->transform().SetPosition(previous->transform().position());
        slot->SetChip(chip);
    } else if (Slot::folder) {
        // Without a cell at the coordinate the chip still goes under the board's folder, so that
        // it is removed together with the board.
        object->transform().SetParent(&Slot::folder->transform(), true);
    }
    return chip;
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, Vector3 position) {
    // The draw runs over the colours this level uses, and the mask turns the result into a real
    // colour id. With colorCount 4, r is 0 to 3, and r = 2 gives colorMask[2]. Without a session r
    // itself is the id.
    const int count = field ? field->colorCount : 6;
    const int r = Engine::Random::Range(0, count);
    const int id = SessionAssistant::main
                       ? SessionAssistant::main->colorMask[static_cast<std::size_t>(std::clamp(r, 0, 5))]
                       : r;
    return GetNewSimpleChip(coord, position, id);
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, Vector3 position, std::int32_t id) {
    // An id outside 0 to 5 gives no chip here, whereas CreateChipObject clamps it.
    if (id < 0 || id > 5 || !Catalogue())
        return nullptr;
    const char* colour = Chip::chipTypes[static_cast<std::size_t>(id)];
    return Place(Catalogue()->GetItem(std::string("SimpleChip") + colour, position), coord,
                 std::string("Chip_") + colour);
}

Chip* FieldAssistant::GetNewStone(int2 coord, Vector3 position) {
    return Catalogue() ? Place(Catalogue()->GetItem("Stone", position), coord, "Stone") : nullptr;
}

Chip* FieldAssistant::GetSugarChip(int2 coord, Vector3 position) {
    return Catalogue() ? Place(Catalogue()->GetItem("Sugar", position), coord, "Sugar") : nullptr;
}

Chip* FieldAssistant::GetNewBomb(int2 coord, const std::string& powerup, Vector3 position, std::int32_t id) {
    const ChipInfo* info = SessionAssistant::main ? SessionAssistant::main->FindChipInfo(powerup) : nullptr;
    if (!info)
        return nullptr;
    Engine::GameObject* o = CreateChipObject(*info, std::clamp(id, 0, 5));
    if (!o)
        return nullptr;
    // CreateChipObject leaves the object where the template has it, so the position is set here,
    // before Place, which may override it with that of a chip in the cell.
    o->transform().SetPosition(position);
    return Place(o, coord, o->name);
}

Chip* FieldAssistant::AddPowerup(int2 coord, const std::string& powerup) {
    Slot* slot = Slot::GetSlot(coord);
    if (!slot)
        return nullptr;
    Chip* old = slot->chip();
    // A sugar drop leaves only at an exit: replaced, the level could no longer be won.
    if (old && old->chipType == "Sugar")
        return nullptr;
    // The powerup inherits the colour of the chip it replaces; an empty cell gets a random one of
    // the six, without going through the mask.
    const std::int32_t id = old ? old->id : Engine::Random::Range(0, 6);
    if (old) {
        // The old chip has to be out of the cell before GetNewBomb runs, or Place would start the
        // new one at the old chip's position instead of the cell's centre.
        old->ParentRemove();
        Engine::Destroy(&old->gameObject());
    }
    return GetNewBomb(slot->coord, powerup, slot->transform().position(), id);
}

void FieldAssistant::AddPowerup(const std::string& powerup) {
    std::vector<Chip*> candidates;
    // Simple chips that are not busy are the candidates, so existing powerups, stones and chips in
    // the middle of something are passed over unless they carry a SimpleChip themselves.
    for (SimpleChip* simple : world().FindObjectsOfType<SimpleChip>())
        if (Chip* c = simple->chip(); c && !c->busy())
            candidates.push_back(c);
    if (candidates.empty())
        return;
    Chip* chosen =
        candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // A chip that belongs to no cell at the moment gives no coordinate; the call then does nothing
    // and does not draw again.
    if (chosen->slot)
        AddPowerup(chosen->slot->coord, powerup);
}

IBlock* FieldAssistant::PlaceBlock(Slot& slot, const std::string& type, std::int32_t level) {
    Engine::GameObject* blockObject = Catalogue() ? Catalogue()->GetItem(type) : nullptr;
    if (!blockObject)
        return nullptr;
    blockObject->name = CellName(type + "_", slot.coord);
    Attach(*blockObject, slot.transform());
    IBlock* block = blockObject->GetComponent<IBlock>();
    if (block) {
        slot.SetBlock(block);
        // Cell and level are filled in before Initialize, so that it can rely on both.
        block->slot = &slot;
        block->level = level;
        block->Initialize();
    }
    return block;
}

void FieldAssistant::JellyCrush(int2 coord) {
    // Cells that do not exist or have no jelly are passed over, so callers may give any
    // coordinate.
    if (Slot* slot = Slot::GetSlot(coord); slot && slot->jelly)
        slot->jelly->JellyCrush();
}

void FieldAssistant::BlockCrush(int2 coord, bool radius, bool force) {
    // With `radius` the four straight neighbours are hit as well, diagonals excluded: for (4,4)
    // these are (3,4), (5,4), (4,3) and (4,5).
    if (radius)
        for (Side side : Utils::straightSides) {
            Slot* near = Slot::GetSlot(coord + Utils::SideOffset(side));
            if (!near)
                continue;
            // A neighbour's block decides whether a hit from next door counts; the block in the
            // centre cell below is not asked.
            if (IBlock* block = near->block.get(); block && block->CanBeCrushedByNearSlot())
                block->BlockCrush(force);
            // Stones are the one kind of chip that a hit next door destroys; the kind is told by
            // the type of the chip's logic.
            if (Chip* c = near->chip(); c && c->logic && dynamic_cast<StoneChip*>(c->logic))
                c->DestroyChip();
        }
    if (Slot* slot = Slot::GetSlot(coord); slot && slot->block)
        slot->block->BlockCrush(force);
}

} // namespace Zelk
