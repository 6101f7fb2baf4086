#include "app/lab/StateText.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelk::LabCommands {

namespace {

// Indented JSON with every board row on one line, so a board reads as a board.
std::string StateJson(const nlohmann::ordered_json& state) {
    std::string out = "{\n";
    bool first = true;
    for (auto it = state.begin(); it != state.end(); ++it) {
        out += first ? "" : ",\n";
        first = false;
        out += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
        const auto& v = it.value();
        if (v.is_array() && !v.empty() && v.front().is_array()) {
            out += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i)
                out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
    }
    return out + "\n}";
}

// A power-up shows its colour followed by its letter in the level format's chips layer (the line bombs by
// the direction of their rays); a plain chip by its colour alone.
std::string PowerupMark(std::string_view kind) {
    static const std::pair<std::string_view, std::string_view> marks[] = {
        {"SimpleBomb", "B"}, {"CrossBomb", "X"},    {"LineBombH", "-"},      {"LineBombV", "|"},
        {"ColorBomb", "C"},  {"RainbowHeart", "H"}, {"UltraColorBomb", "U"}, {"Ladybird", "L"},
    };
    for (const auto& [name, mark] : marks)
        if (kind == name)
            return std::string(mark);
    return " ";
}

} // namespace

void PrintState(nlohmann::ordered_json state, bool json) {
    if (json) {
        fmt::print("{}\n", StateJson(state));
        return;
    }
    fmt::print("level {}  seed {}  after {} frames\n", state["level"].dump(), state["seed"].dump(),
               state["frames"].dump());
    fmt::print(
        "score {}  stars {}  moves left {}  time left {}  swaps {}  matches {}  playing {}  target {}\n",
        state["score"].dump(), state["stars"].dump(), state["movesCount"].dump(), state["timeLeft"].dump(),
        state["swapEvent"].dump(), state["matchCount"].dump(), state["isPlaying"].dump(),
        state["reachedTheTarget"].get<bool>() ? "reached" : "not reached");
    // Rows top first as in level files, each with its y (row 0 is the bottom one), the columns' x below:
    // what --swap X,Y,SIDE and --tap X,Y name.
    const auto& blockers = state["blockers"];
    const std::size_t height = state["board"].size();
    std::size_t width = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const auto& row = state["board"][y];
        width = std::max(width, row.size());
        std::string line;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::string c = row[x].get<std::string>();
            const auto colon = c.find(':');
            std::string shown = c.empty() ? "." : c == "#" ? " " : c.substr(0, 1);
            // A cell a blocker fills shows the blocker in lower case (w a weed, b a block), apart from the
            // colours' capitals.
            const std::string blocker =
                y < blockers.size() && x < blockers[y].size() ? blockers[y][x].get<std::string>() : "";
            if (c.empty() && !blocker.empty() && blocker != "#")
                shown =
                    std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(blocker[0]))));
            std::string mark = " ";
            if (colon != std::string::npos) {
                shown = c.substr(colon + 1, 1);
                mark = PowerupMark(std::string_view(c).substr(0, colon));
            }
            line += shown + mark;
        }
        fmt::print("  {:>2} {}\n", height - 1 - y, line);
    }
    std::string columns;
    for (std::size_t x = 0; x < width; ++x)
        columns += fmt::format("{:<2}", x % 10);
    fmt::print("     {}\n", columns);
    // Jelly and jam, when the board has any: the layers of jelly left, and the cells jam covers.
    for (const char* layer : {"jelly", "jam"}) {
        if (!state.contains(layer))
            continue;
        const auto& rows = state[layer];
        bool any = false;
        for (const auto& row : rows)
            for (const auto& cell : row)
                any = any || (cell.get<std::string>() != "" && cell.get<std::string>() != "#");
        if (!any)
            continue;
        fmt::print("{}:\n", layer);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            std::string line;
            for (const auto& cell : rows[y]) {
                const std::string c = cell.get<std::string>();
                line += (c == "#"                      ? " "
                         : c.empty()                   ? "."
                         : std::string(layer) == "jam" ? "j"
                                                       : c.substr(0, 1)) +
                        " ";
            }
            fmt::print("  {:>2} {}\n", rows.size() - 1 - y, line);
        }
    }
    fmt::print("pages: {}\nsounds: {}\n", fmt::join(state["pages"].get<std::vector<std::string>>(), ", "),
               fmt::join(state["sounds"].get<std::vector<std::string>>(), ", "));
    if (state.contains("profile"))
        fmt::print("profile: {}\n", state["profile"].dump());
    if (state.contains("labels") && !state["labels"].empty()) {
        fmt::print("labels:\n");
        for (auto it = state["labels"].begin(); it != state["labels"].end(); ++it)
            fmt::print("  {}: {}\n", it.key(), it.value().get<std::string>());
    }
}

} // namespace Zelk::LabCommands
