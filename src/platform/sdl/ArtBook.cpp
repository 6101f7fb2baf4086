/*
 * Reads the art direction from JSON into a palette, one silhouette per chip colour and an ordered
 * list of rules, and turns a sprite name into a description of how to draw it. Parse gathers the
 * problems of the whole text before it throws, so one run reports as many as it can. A lookup
 * tries the rules in file order and the first match decides, so specific patterns have to stand
 * before broad ones. What the match captures, a colour and a number, then fills in what the rule
 * leaves open. A name that no rule matches still gets a drawable answer, marked as a fallback.
 */
#include "platform/sdl/ArtBook.h"

#include "engine/ContentProblems.h"
#include "engine/JsonValues.h"
#include "engine/Resources.h"
#include "platform/sdl/ArtPainter.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>

namespace Zelk::Sdl {

using Engine::Color;
using nlohmann::json;

namespace {

// The words accepted as silhouettes in the art direction. Parse spells the same list out in its
// error message, so a change here has to be made there too.
constexpr std::array<std::string_view, 8> kSilhouettes{"circle",  "square", "triangle", "diamond",
                                                       "hexagon", "star",   "heart",    "drop"};

// substr cuts the count to what is there, so a text shorter than the prefix compares unequal
// instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

bool ArtBook::IsSilhouette(std::string_view s) {
    return std::find(kSilhouettes.begin(), kSilhouettes.end(), s) != kSilhouettes.end();
}

namespace {

// Matches pattern[i..] against name[j..]. Whether a rest matches depends only on where it starts, never on
// what was captured before, so a rest found not to match is remembered in `failed` and never tried again:
// a pattern of many stars ("A****…*B", "*a*a*a…") costs pattern × name steps instead of growing
// exponentially with its stars.
bool MatchFrom(std::string_view pattern, std::string_view name, std::size_t i, std::size_t j,
               ArtBook::Captures& captures, std::unordered_set<std::uint64_t>& failed) {
    // Literal characters one by one, up to the next star or placeholder.
    while (i < pattern.size() && pattern[i] != '*' && !StartsWith(pattern.substr(i), "{colour}") &&
           !StartsWith(pattern.substr(i), "{n}")) {
        // The length is tested first, as the name may run out before the pattern does. A mismatch
        // here is not put in `failed`: entries are made only for positions at a star or
        // placeholder.
        if (j >= name.size() || name[j] != pattern[i])
            return false;
        ++i;
        ++j;
    }
    // The pattern has to use up the whole name: "Block" does not match "Block1" unless a star or
    // placeholder takes the rest.
    if (i == pattern.size())
        return j == name.size();
    // One number for the pair (i, j). As j runs from 0 to name.size() inclusive, the factor is the
    // size plus one: for a name of 5 characters, (2, 5) gives 17 and (3, 0) gives 18, where a
    // factor of 5 would make both 15.
    const std::uint64_t here = static_cast<std::uint64_t>(i) * (name.size() + 1) + j;
    if (failed.count(here))
        return false;
    const std::string_view rest = name.substr(j);
    bool matched = false;
    // Each try works on its own copy, so a colour or number read on a branch that fails later
    // leaves no trace. The capture is made before the rest is matched, so when a placeholder
    // occurs twice the later one overwrites the earlier.
    auto attempt = [&](std::size_t nextI, std::size_t nextJ, auto&& capture) {
        ArtBook::Captures trial = captures;
        capture(trial);
        if (MatchFrom(pattern, name, nextI, nextJ, trial, failed)) {
            captures = std::move(trial);
            matched = true;
        }
    };
    if (pattern[i] == '*') {
        std::size_t next = i;
        while (next < pattern.size() && pattern[next] == '*')
            ++next; // a run of stars matches what one star does
        // The star takes as little as possible first, up to the whole rest. That leaves a
        // following placeholder its full run: "*{n}" on "Block12" gives the star "Block" and the
        // number 12, not 2.
        for (std::size_t skip = j; skip <= name.size() && !matched; ++skip)
            attempt(next, skip, [](ArtBook::Captures&) {});
    } else if (pattern[i] == '{' && pattern[i + 1] == 'c') {
        // The loop at the top stops only at a star, "{colour}" or "{n}", so the one letter after
        // the brace tells which it is. The 8 below is the length of "{colour}", as the 3 further
        // down is that of "{n}".
        for (std::size_t k = 0; k < ArtBook::kColours.size() && !matched; ++k)
            if (const std::string_view c = ArtBook::kColours[k]; StartsWith(rest, c))
                attempt(i + 8, j + c.size(), [&](ArtBook::Captures& t) { t.colour = c; });
    } else {
        // At most six digits are taken, which keeps std::stoi within an int. A seventh has to be
        // matched by what follows in the pattern, so "Block{n}" does not match "Block1234567".
        // Without a digit the loop below does not run and the placeholder fails.
        std::size_t digits = 0;
        while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        // Longest run first, so "Block12" reads 12 rather than 1 followed by a literal 2.
        for (std::size_t n = digits; n >= 1 && !matched; --n)
            attempt(i + 3, j + n,
                    [&](ArtBook::Captures& t) { t.number = std::stoi(std::string(rest.substr(0, n))); });
    }
    // Recorded only once each way on from here has been tried; an entry made earlier would cut off
    // branches still open.
    if (!matched)
        failed.insert(here);
    return matched;
}

} // namespace

// Writes to `captures` only on success. The set of failed positions is made anew for each call,
// because its keys mean something only for this one pattern and name.
bool ArtBook::Match(std::string_view pattern, std::string_view name, Captures& captures) {
    std::unordered_set<std::uint64_t> failed;
    return MatchFrom(pattern, name, 0, 0, captures, failed);
}

// Reads the sections in an order the checks depend on: the palette before the rules, whose colour
// names are looked up in it. A field with a bad value is reported and keeps its default, and
// reading goes on, until the throw at the end refuses the book as a whole.
ArtBook ArtBook::Parse(std::string_view text, const std::string& file) {
    Engine::ContentProblems problems;
    ArtBook book;
    const std::optional<json> parsed = Engine::ParseContentJson(file, text, problems);
    if (!parsed) {
        problems.ThrowIfAny("the art direction cannot be read");
        return book;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        problems.Add(fmt::format("{}: expected an object with palette, silhouettes and rules, got {}", file,
                                 Engine::DescribeJson(root)));
        // A problem was added just above, so this throws, and the code below can count on `root`
        // being an object.
        problems.ThrowIfAny("the art direction cannot be read");
    }
    // "comment" is allowed here and in a rule but not read, so notes can stand in the file; any
    // other unknown key, such as a misspelt one, is reported rather than ignored.
    static const std::set<std::string> kTopKeys{"pixelsPerUnit", "defaultSize", "palette",
                                                "silhouettes",   "rules",       "comment"};
    for (const auto& [key, value] : root.items())
        if (!kTopKeys.contains(key))
            problems.Add(fmt::format("{}: unknown key '{}'", file, key));

    // Optional, like defaultSize below: left out, the book keeps the value it was constructed
    // with.
    if (root.contains("pixelsPerUnit")) {
        float ppu = 0;
        const std::string error = Engine::JsonTo(root["pixelsPerUnit"], ppu);
        if (!error.empty() || ppu < 16 || ppu > 1024)
            problems.Add(fmt::format("{}: field pixelsPerUnit: expected a number from 16 to 1024{}", file,
                                     error.empty() ? "" : ", " + error));
        else
            book.pixelsPerUnit = ppu;
    }
    if (root.contains("defaultSize")) {
        Engine::Vector2 size;
        const std::string error = Engine::JsonTo(root["defaultSize"], size);
        if (!error.empty() || size.x <= 0 || size.y <= 0)
            problems.Add(fmt::format("{}: field defaultSize: expected [width, height] above 0{}", file,
                                     error.empty() ? "" : ", " + error));
        else
            book.defaultSize = size;
    }

    // A missing palette is no problem in itself, but then each rule that uses a palette name is
    // reported.
    if (const auto p = root.find("palette"); p != root.end()) {
        if (!p->is_object())
            problems.Add(fmt::format("{}: field palette: expected an object of named colours, got {}", file,
                                     Engine::DescribeJson(*p)));
        else
            for (const auto& [key, value] : p->items()) {
                Color c;
                const std::string error = Engine::JsonTo(value, c);
                // An entry that cannot be read stays out of the palette, so rules that name it are
                // reported as well.
                if (!error.empty())
                    problems.Add(fmt::format("{}: palette entry {}: {}", file, key, error));
                else
                    book.palette[key] = c;
            }
    }

    if (const auto s = root.find("silhouettes"); s != root.end() && s->is_object()) {
        for (const auto& [key, value] : s->items()) {
            // The keys have to be spelt exactly as in kColours, since Resolve looks the silhouette
            // up by that name.
            if (std::find(kColours.begin(), kColours.end(), key) == kColours.end()) {
                problems.Add(fmt::format("{}: silhouettes entry {}: not a chip colour (Red, Green, Blue, "
                                         "Yellow, Purple, Orange)",
                                         file, key));
                continue;
            }
            if (!value.is_string() || !IsSilhouette(value.get<std::string>())) {
                problems.Add(
                    fmt::format("{}: silhouettes entry {}: expected one of circle, square, triangle, "
                                "diamond, hexagon, star, heart, drop, got {}",
                                file, key, Engine::DescribeJson(value)));
                continue;
            }
            book.silhouettes[key] = value.get<std::string>();
        }
    } else if (s != root.end()) {
        problems.Add(
            fmt::format("{}: field silhouettes: expected an object, got {}", file, Engine::DescribeJson(*s)));
    }
    // Also covers a missing section, which the branches above pass over in silence. An entry
    // refused above shows up here a second time, as its colour still has no silhouette.
    for (const char* colour : kColours)
        if (!book.silhouettes.contains(colour))
            problems.Add(fmt::format("{}: silhouettes: the colour {} has no silhouette", file, colour));

    // A colour field: a colour value, a palette name, or "{colour}" for the colour the name carries.
    auto checkColour = [&](const std::string& where, const char* field, const json& value) -> ColourRef {
        // The order of the tests matters: "{colour}" is taken out first, or it would be looked up
        // in the palette as a name. Other strings not starting with '#' are palette names; '#'
        // strings, the empty string and values of other types are left to JsonTo.
        ColourRef ref;
        if (value.is_string() && value.get<std::string>() == "{colour}") {
            ref.name = "{colour}";
            return ref;
        }
        if (value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] != '#') {
            ref.name = value.get<std::string>();
            if (!book.palette.contains(ref.name))
                problems.Add(fmt::format("{}: {}: field {}: '{}' is not in the palette", file, where, field,
                                         ref.name));
            return ref;
        }
        Color c;
        const std::string error = Engine::JsonTo(value, c);
        if (!error.empty())
            problems.Add(
                fmt::format("{}: {}: field {}: expected a colour, a palette name or \"{{colour}}\", {}", file,
                            where, field, error));
        else
            ref.value = c;
        return ref;
    };

    const auto r = root.find("rules");
    // The list is required but may be empty, in which case each name resolves to the fallback.
    if (r == root.end() || !r->is_array()) {
        problems.Add(fmt::format("{}: field rules: expected a list of rules", file));
    } else {
        static const std::set<std::string> kRuleKeys{"match", "shape",   "size",   "color", "accent",
                                                     "level", "checker", "border", "label", "comment"};
        for (std::size_t i = 0; i < r->size(); ++i) {
            const json& entry = (*r)[i];
            std::string where = fmt::format("rule #{}", i + 1);
            if (!entry.is_object()) {
                problems.Add(fmt::format("{}: {}: expected an object, got {}", file, where,
                                         Engine::DescribeJson(entry)));
                continue;
            }
            Rule rule;
            if (const auto m = entry.find("match");
                m != entry.end() && m->is_string() && !m->get<std::string>().empty()) {
                // Read before the other fields so that their messages can name the pattern as well
                // as the rule's number, which counts from 1.
                rule.match = m->get<std::string>();
                where += " (" + rule.match + ")";
            } else {
                problems.Add(fmt::format("{}: {}: field match: expected a name or pattern", file, where));
            }
            for (const auto& [key, value] : entry.items())
                if (!kRuleKeys.contains(key))
                    problems.Add(fmt::format("{}: {}: unknown field '{}'", file, where, key));
            if (const auto s = entry.find("shape");
                s != entry.end() && s->is_string() && ArtPainter::HasShape(s->get<std::string>()))
                rule.shape = s->get<std::string>();
            else
                problems.Add(fmt::format(
                    "{}: {}: field shape: expected one of {}, got {}", file, where, ArtPainter::ShapeList(),
                    s == entry.end() ? std::string("nothing") : Engine::DescribeJson(*s)));
            // Left out, the size stays unset and Resolve uses defaultSize.
            if (const auto s = entry.find("size"); s != entry.end()) {
                Engine::Vector2 size;
                const std::string error = Engine::JsonTo(*s, size);
                if (!error.empty() || size.x <= 0 || size.y <= 0 || size.x > 40 || size.y > 40)
                    problems.Add(
                        fmt::format("{}: {}: field size: expected [width, height] in world units above "
                                    "0 and up to 40{}",
                                    file, where, error.empty() ? "" : ", " + error));
                else
                    rule.size = size;
            }
            if (const auto c = entry.find("color"); c != entry.end())
                rule.color = checkColour(where, "color", *c);
            if (const auto c = entry.find("accent"); c != entry.end())
                rule.accent = checkColour(where, "accent", *c);
            if (const auto c = entry.find("checker"); c != entry.end())
                rule.checker = checkColour(where, "checker", *c);
            if (const auto l = entry.find("level"); l != entry.end()) {
                int level = 0;
                const std::string error = Engine::JsonTo(*l, level);
                if (!error.empty() || level < 0 || level > 99)
                    problems.Add(fmt::format("{}: {}: field level: expected a whole number 0 … 99{}", file,
                                             where, error.empty() ? "" : ", " + error));
                else
                    rule.level = level;
            }
            if (const auto b = entry.find("border"); b != entry.end()) {
                float border = 0;
                const std::string error = Engine::JsonTo(*b, border);
                if (!error.empty() || border < 0)
                    problems.Add(fmt::format("{}: {}: field border: expected world units, 0 or more{}", file,
                                             where, error.empty() ? "" : ", " + error));
                else
                    rule.border = border;
            }
            if (const auto l = entry.find("label"); l != entry.end()) {
                if (!l->is_string())
                    problems.Add(fmt::format("{}: {}: field label: expected a text, got {}", file, where,
                                             Engine::DescribeJson(*l)));
                else
                    rule.label = l->get<std::string>();
            }
            // A rule with problems is added too; the throw below keeps such a book from being
            // returned.
            book.rules.push_back(std::move(rule));
        }
    }
    problems.ThrowIfAny("the art direction cannot be read");
    return book;
}

// Walks the rules as Resolve does, so for the same name it gives the index Resolve puts in `rule`.
std::optional<std::size_t> ArtBook::FindRule(std::string_view name) const {
    for (std::size_t i = 0; i < rules.size(); ++i) {
        Captures captures;
        if (Match(rules[i].match, name, captures))
            return i;
    }
    return std::nullopt;
}

// A direct value wins over a name. For "{colour}" the captured colour is itself looked up in the
// palette, so a name carrying "Red" gets whatever the palette has under "Red". Empty when the
// palette has no such entry.
std::optional<Color> ArtBook::ColourOf(const ColourRef& ref, const Captures& captures) const {
    if (ref.value)
        return ref.value;
    const std::string& name = ref.name == "{colour}" ? captures.colour : ref.name;
    if (const auto p = palette.find(name); p != palette.end())
        return p->second;
    return std::nullopt;
}

SpriteArt ArtBook::Resolve(std::string_view name) const {
    SpriteArt art;
    art.name = name;
    art.size = defaultSize;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Fresh for each rule, so nothing captured for one rule can reach another.
        Captures captures;
        if (!Match(rules[i].match, name, captures))
            continue;
        const Rule& rule = rules[i];
        art.rule = static_cast<int>(i);
        art.shape = rule.shape;
        art.size = rule.size.value_or(defaultSize);
        // A rule naming a chip colour by its palette entry ("color": "Red") means that colour too.
        art.colourName = captures.colour;
        // A colour read from the name goes first; the rule's own is used only when the pattern
        // captured none.
        if (art.colourName.empty())
            for (const char* colour : kColours)
                if (rule.color.name == colour)
                    art.colourName = colour;
        // The id is the position in kColours, so reordering that array changes the ids.
        for (std::size_t c = 0; c < kColours.size(); ++c)
            if (art.colourName == kColours[c])
                art.colourId = static_cast<int>(c);
        if (const auto s = silhouettes.find(art.colourName); s != silhouettes.end())
            art.silhouette = s->second;
        // The main colour falls back to white, while accent and checker stay unset when no colour
        // is found for them.
        art.color = ColourOf(rule.color, captures).value_or(Color::white());
        art.accent = ColourOf(rule.accent, captures);
        art.checker = ColourOf(rule.checker, captures);
        // The rule's own level beats the number in the name, even when it is 0. With neither the
        // level is 0: "Block{n}" on "Block3" gives 3, or 1 if the rule says "level": 1.
        art.level = rule.level.value_or(captures.number.value_or(0));
        art.border = rule.border;
        art.label = rule.label;
        return art;
    }
    // Opaque magenta at the default size, labelled with the name asked for, so a sprite without a
    // rule stands out on screen and says which one it is.
    art.shape = "fallback";
    art.fallback = true;
    art.color = {1, 0, 1, 1};
    art.label = name;
    return art;
}

} // namespace Zelk::Sdl
