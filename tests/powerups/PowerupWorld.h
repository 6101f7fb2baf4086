#pragma once

// The real game over the shipped content with a level of fixed chips: the shared set-up of the power-up
// tests. A quiet world has no matching of its own, so a test sees exactly what a blast hit and nothing a
// cascade did afterwards.
#include "blockers/Jelly.h"
#include "board/Chip.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "core/int2.h"
#include "engine/Ref.h"
#include "session/SessionAssistant.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace Zelk::Testing {

// Line bombs have no letter of their own in the level format; the power-up levels name them like this.
inline nlohmann::json LineBombLegend() {
    return {{"chips", {{"h", "LineBombH"}, {"v", "LineBombV"}}}};
}

// Cells as (x, y) pairs, ordered so a failed comparison prints readably.
using Cells = std::set<std::pair<int, int>>;

class PowerupWorld {
public:
    explicit PowerupWorld(bool quiet, std::uint64_t seed = 1)
        : w(GameWorldOptions{.seed = seed, .sessionRoutines = !quiet}) {
        if (!ControlAssistant::main)
            w.world.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
    }

    // Every cell exists and holds the chips of `chips` (top row first); `record` adds anything else,
    // `cells` and layers under "board" included. With `jelly`, every cell carries one layer of jelly, so the
    // cells a blast reached are the cells whose jelly is gone.
    void Play(const std::vector<std::string>& chips, nlohmann::json record = nlohmann::json::object(),
              bool jelly = false) {
        record["board"]["chips"] = chips;
        if (!record.contains("colorCount"))
            record["colorCount"] = 6;
        if (!record.contains("legend"))
            record["legend"] = LineBombLegend();
        std::vector<std::string> cells(chips.size(), std::string(chips.front().size(), '.'));
        if (record["board"].contains("cells")) {
            cells = record["board"]["cells"].get<std::vector<std::string>>();
            record["board"].erase("cells");
        }
        if (jelly) {
            record["target"] = "Jelly";
            std::vector<std::string> layer = cells;
            for (std::string& row : layer)
                for (char& c : row)
                    c = c == '.' || c == 'G' ? '1' : '.';
            record["board"]["jelly"] = layer;
        }
        ASSERT_TRUE(w.PlayLevel(GameWorld::Level(cells, record))) << "the board did not settle";
    }

    SessionAssistant& session() { return *SessionAssistant::main; }
    static Chip* At(int2 cell) { return GameWorld::ChipAt(cell); }

    // Sets a chip off as any hit would, one event after whatever made it.
    void SetOff(int2 cell) {
        session().EventCounter();
        Chip* c = At(cell);
        ASSERT_NE(c, nullptr) << "no chip at (" << cell.x << ", " << cell.y << ")";
        c->DestroyChip();
    }

    // The cells of the board that have lost their jelly.
    static Cells WithoutJelly() {
        Cells cells;
        for (const auto& [coord, slot] : Slot::all)
            if (slot && !slot->jelly)
                cells.insert({coord.x, coord.y});
        return cells;
    }

    // Every chip of the board now, by cell, to tell afterwards which of them a blast took.
    static std::vector<std::pair<int2, Engine::Ref<Chip>>> Chips() {
        std::vector<std::pair<int2, Engine::Ref<Chip>>> chips;
        for (const auto& [coord, slot] : Slot::all)
            if (slot && slot->chip())
                chips.emplace_back(coord, slot->chip());
        return chips;
    }
    // The cells of `before` whose chip is gone or on its way out.
    static Cells Taken(const std::vector<std::pair<int2, Engine::Ref<Chip>>>& before) {
        Cells cells;
        for (const auto& [coord, chip] : before)
            if (!chip || chip->destroying)
                cells.insert({coord.x, coord.y});
        return cells;
    }

    // Cells within `reach` straight steps of `centre` (the diamond), clipped to the board.
    static Cells Diamond(int2 centre, int reach) {
        Cells cells;
        for (const auto& [coord, slot] : Slot::all)
            if (std::abs(coord.x - centre.x) + std::abs(coord.y - centre.y) <= reach)
                cells.insert({coord.x, coord.y});
        return cells;
    }

    // Rows of 3 or 4 colours with no line of three anywhere.
    static std::vector<std::string> Calm(int width, int height, int colours = 3) {
        std::vector<std::string> rows;
        for (int y = height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += static_cast<char>('1' + (x + 2 * y) % colours);
            rows.push_back(row);
        }
        return rows;
    }
    // Puts `kind` (a chips-layer character) into `rows` at a cell.
    static void Put(std::vector<std::string>& rows, int2 cell, char kind) {
        rows[rows.size() - 1 - static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] = kind;
    }

    GameWorld w;
};

} // namespace Zelk::Testing
