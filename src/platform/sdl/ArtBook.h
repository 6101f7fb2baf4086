#pragma once

#include "engine/Math.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk::Sdl {

// Everything the painter needs to draw one sprite, decided by the rule its name matched.
struct SpriteArt {
    std::string name;
    std::string shape; // the painter ("chip", "cell", "block", ...; "fallback" for names no rule knows)
    Engine::Vector2 size{0.6f, 0.6f}; // world units
    Engine::Color color = Engine::Color::white();
    std::optional<Engine::Color> accent;
    std::string colourName; // the chip colour the name carries ("Red" … "Orange"), or empty
    int colourId = -1;
    std::string silhouette; // the outline of that colour, so colours also differ by shape
    int level = 0;          // a number the name carries (block strength, jelly layers), or the rule's
    std::optional<Engine::Color> checker; // tint of every other cell, for tiles that make a board
    float border = 0;                     // world units kept unstretched at each edge (sliced images)
    std::string label;
    bool fallback = false;
    int rule = -1; // index into the rules, -1 for the fallback
};

// The art direction of the procedural sprites (data/art.json): a palette, the silhouette of each chip
// colour, and rules that turn sprite names into shapes, colours and sizes. The first rule in file order
// whose pattern matches a name draws it; a name no rule matches draws as a labelled magenta square. The
// format is described in docs/art.md.
class ArtBook {
public:
    static constexpr std::array<const char*, 6> kColours{"Red",    "Green",  "Blue",
                                                         "Yellow", "Purple", "Orange"};

    // A colour as a rule gives it: a value, a palette name, or "{colour}" for the colour in the name.
    struct ColourRef {
        std::string name;
        std::optional<Engine::Color> value;
        bool empty() const { return name.empty() && !value; }
    };

    struct Rule {
        std::string match;
        std::string shape;
        std::optional<Engine::Vector2> size;
        ColourRef color;
        ColourRef accent;
        std::optional<int> level;
        ColourRef checker;
        float border = 0;
        std::string label;
    };

    float pixelsPerUnit = 160;
    Engine::Vector2 defaultSize{0.6f, 0.6f};
    std::map<std::string, Engine::Color, std::less<>> palette;
    std::map<std::string, std::string, std::less<>> silhouettes; // colour name → silhouette
    std::vector<Rule> rules;

    // Checks a file's text (LoadBook reads it); throws Engine::ContentError listing every problem (file,
    // entry, field).
    static ArtBook Parse(std::string_view text, const std::string& file);

    // The index of the first rule matching the name, if any.
    std::optional<std::size_t> FindRule(std::string_view name) const;
    SpriteArt Resolve(std::string_view name) const;

    // The silhouettes a chip colour may take.
    static bool IsSilhouette(std::string_view silhouette);

    // Whether a pattern ("Chip{colour}", "Block{n}", "Item*") matches a name; the captures fill in.
    struct Captures {
        std::string colour;
        std::optional<int> number;
    };
    static bool Match(std::string_view pattern, std::string_view name, Captures& captures);

private:
    std::optional<Engine::Color> ColourOf(const ColourRef& ref, const Captures& captures) const;
};

} // namespace Zelk::Sdl
