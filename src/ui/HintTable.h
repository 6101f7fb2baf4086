#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// One first-time hint: what a level brings that the player has not met before (a blocker, a power-up,
// mixing two of them), told once on the level's pop-up and at the start of the level.
struct Hint {
    std::string id;                    // also the profile's record that it was shown
    std::int32_t level = 0;            // the level that brings it
    std::vector<std::string> elements; // what of the boards it explains: blockers, chip kinds, Jelly ...
    std::string picture;               // a sprite

    std::string title_key() const { return "hint_" + id + "_title"; }
    std::string text_key() const { return "hint_" + id + "_text"; }
};

struct HintTableResult;

// The hints of data/config/hints.json (docs/content-format.md), in the file's order.
struct HintTable {
    std::vector<Hint> hints;

    // The hints of a level, in the file's order.
    std::vector<const Hint*> ForLevel(std::int32_t level) const;

    // Every problem is a line "FILE: FIELD: what was expected". The game's content set reads the file.
    static HintTableResult Parse(std::string_view text, const std::string& file);
};

struct HintTableResult {
    std::optional<HintTable> value;
    std::vector<std::string> errors;
};

// What a hint's identifier may be: 1 to 32 of a-z, 0-9 and '_' (it becomes a phrase key and a stored text).
bool IsHintIdentifier(std::string_view id);

} // namespace Zelk
