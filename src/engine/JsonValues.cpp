/*
 * Turns JSON text from outside into values the engine can use, or into a message saying why not.
 * ParseJson feeds the text through ContentSax, which builds the value while noting repeated keys,
 * excess depth and range errors, and then picks one message from those notes. The JsonTo overloads
 * convert single values strictly, with DescribeJson wording what was found when a type or range
 * doesn't fit. Failure travels as returned text: an empty string from JsonTo means success.
 */
#include "engine/JsonValues.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

namespace Engine {

using nlohmann::json;

namespace {

// Builds the value as the library's own reader does, and watches what that reader lets pass: a key given
// twice in one object (the library lets the last one win), nesting beyond what the recursive readers of
// content should walk, and numbers out of range. Its callback reader would do the watching too, but it
// scans the parent's whole list again after every object it closes, so a list of n objects took n² steps.
class ContentSax {
public:
    // With false the builder doesn't throw on parse errors; parse_error below records them
    // instead.
    explicit ContentSax(json& result) : dom_(result, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        keys_.emplace_back();
        return Enter() && dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        // A failed insert means this object already has the key. Parsing goes on, so one message
        // can name several repeated keys, up to kMaxRepeated.
        if (!keys_.back().insert(k).second && repeated.size() < kMaxRepeated)
            repeated.push_back(k);
        return dom_.key(k);
    }
    bool end_object() {
        keys_.pop_back();
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        errorPosition = position;
        errorToken = token;
        error = e.what();
        // The library reports a number too large for a double with its out_of_range type, which is
        // how ParseJson tells it from a syntax error.
        outOfRange = std::is_same_v<Exception, json::out_of_range>;
        return false;
    }

    static constexpr std::size_t kMaxRepeated = 10;
    std::vector<std::string> repeated;
    bool tooDeep = false;
    bool outOfRange = false;
    std::string error;
    std::string errorToken;
    std::size_t errorPosition = 0;

private:
    // Objects and arrays share one depth count. Level 100 is accepted; level 101 returns false,
    // which makes the library stop parsing.
    bool Enter() {
        if (++depth_ <= kMaxContentDepth)
            return true;
        tooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    // One set for each object still open, innermost last. In [{"a":1},{"a":2}] the first set is
    // popped before the second opens, so "a" isn't counted as repeated.
    std::vector<std::set<std::string>> keys_;
    int depth_ = 0;
};

// Keys come from outside; control characters are shown escaped, and a long one is cut.
std::string Printable(std::string_view text) {
    std::string out;
    // Compared as unsigned char because a UTF-8 byte above 0x7f could be negative as a plain char
    // and would then be escaped too. A newline comes out as \x0a.
    for (const char c : text.substr(0, 60))
        out += static_cast<unsigned char>(c) < 0x20 ? fmt::format("\\x{:02x}", static_cast<unsigned char>(c))
                                                    : std::string(1, c);
    return text.size() > 60 ? out + "..." : out;
}

// "line 3, column 14" of a byte offset, as an editor counts them.
std::string LineAndColumn(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

} // namespace

std::optional<json> ParseJson(std::string_view text, std::string& why) {
    json value;
    ContentSax sax(value);
    const bool ok = json::sax_parse(text.begin(), text.end(), &sax);
    // Checked first because stopping for depth leaves no error text, and the general branch below
    // could only say "cannot be read".
    if (sax.tooDeep) {
        why = fmt::format("nested more than {} levels deep", kMaxContentDepth);
        return std::nullopt;
    }
    if (sax.outOfRange) {
        // The reported position is the end of the number, so its length is taken off to point at
        // its start. In [1e999] the position is 6 and the token has 5 characters: 6 - 5 + 1 = 2,
        // the column of the 1. The min keeps the unsigned subtraction from going below zero.
        why = fmt::format(
            "not valid JSON: the number {} at {} is out of range", Printable(sax.errorToken),
            LineAndColumn(text, sax.errorPosition - std::min(sax.errorPosition, sax.errorToken.size()) + 1));
        return std::nullopt;
    }
    if (!ok || !sax.error.empty()) {
        // nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string message = sax.error.empty() ? "cannot be read" : sax.error;
        if (const auto close = message.find("] ");
            message.starts_with("[json.") && close != std::string::npos)
            message = message.substr(close + 2);
        why = "not valid JSON: " + message;
        return std::nullopt;
    }
    // Reached only when the whole text parsed, so a syntax error is reported in preference to a
    // repeated key.
    if (!sax.repeated.empty()) {
        std::vector<std::string> keys;
        for (const std::string& key : sax.repeated)
            keys.push_back(fmt::format("'{}'", Printable(key)));
        why = keys.size() == 1 ? fmt::format("key {} is given twice in one object", keys.front())
                               : fmt::format("keys {} are given twice in one object", fmt::join(keys, ", "));
        return std::nullopt;
    }
    return value;
}

std::optional<json> ParseContentJson(std::string_view file, std::string_view text,
                                     ContentProblems& problems) {
    std::string why;
    std::optional<json> value = ParseJson(text, why);
    // Adds one problem per failed file, since ParseJson puts all the repeated keys it lists into a
    // single message.
    if (!value)
        problems.Add(fmt::format("{}: {}", file, why));
    return value;
}

std::string DescribeJson(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return fmt::format("bool {}", value.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return fmt::format("number {}", value.dump());
    case json::value_t::string: {
        // dump gives the string with its quotes and escapes, so a newline can't break the message.
        // A result over 40 bytes is cut to 37 plus three dots.
        std::string s = value.dump();
        if (s.size() > 40)
            s = s.substr(0, 37) + "...";
        return "string " + s;
    }
    case json::value_t::array:
        return value.empty()       ? "an empty list"
               : value.size() == 1 ? "a list of 1 entry"
                                   : fmt::format("a list of {} entries", value.size());
    case json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

namespace {
std::string Expected(std::string_view what, const json& got) {
    return fmt::format("expected {}, got {}", what, DescribeJson(got));
}

bool FiniteFloat(const json& value, float& out) {
    const double d = value.get<double>();
    // The range is tested before the cast, since converting a double beyond float's range is
    // undefined. 1e39 is a valid double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

// A list of `min` … `max` plain numbers.
std::string Numbers(const json& value, std::size_t min, std::size_t max, float* out, std::string_view what) {
    if (!value.is_array() || value.size() < min || value.size() > max)
        return Expected(what, value);
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!value[i].is_number() || !FiniteFloat(value[i], out[i]))
            return Expected(what, value);
    return {};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string JsonTo(const json& value, bool& out) {
    if (!value.is_boolean())
        return Expected("true or false", value);
    out = value.get<bool>();
    return {};
}

std::string JsonTo(const json& value, int& out) {
    // Unsigned comes first because is_number_integer is also true for unsigned values. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range test. A number written as
    // 3.0 is a float and is refused at the end.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return Expected("a whole number that fits 32 bits", value);
        out = static_cast<int>(value.get<std::uint64_t>());
        return {};
    }
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Expected("a whole number that fits 32 bits", value);
        out = static_cast<int>(v);
        return {};
    }
    return Expected("a whole number", value);
}

std::string JsonTo(const json& value, float& out) {
    float f = 0;
    if (!value.is_number() || !FiniteFloat(value, f))
        return Expected("a number", value);
    out = f;
    return {};
}

std::string JsonTo(const json& value, double& out) {
    if (!value.is_number())
        return Expected("a number", value);
    out = value.get<double>();
    return {};
}

std::string JsonTo(const json& value, std::string& out) {
    if (!value.is_string())
        return Expected("a string", value);
    out = value.get<std::string>();
    return {};
}

std::string JsonTo(const json& value, Vector2& out) {
    float v[2] = {};
    if (std::string why = Numbers(value, 2, 2, v, "a vector [x, y]"); !why.empty())
        return why;
    out = {v[0], v[1]};
    return {};
}

std::string JsonTo(const json& value, Vector3& out) {
    // Zeroed so that [x, y] leaves z at 0.
    float v[3] = {};
    if (std::string why = Numbers(value, 2, 3, v, "a vector [x, y] or [x, y, z]"); !why.empty())
        return why;
    out = {v[0], v[1], v[2]};
    return {};
}

std::string JsonTo(const json& value, Color& out) {
    constexpr std::string_view what = "a colour [r, g, b(, a)] with channels 0 … 1 or \"#rrggbb(aa)\"";
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Fixing the length at 7 or 9 leaves whole pairs after the #, so s[i + 1] below stays
        // inside the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return Expected(what, value);
        float channels[4] = {1, 1, 1, 1};
        // Pairs start at 1, 3, 5 and perhaps 7. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502
        // and 0, while alpha keeps its preset 1.
        for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                return Expected(what, value);
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return {};
    }
    float v[4] = {1, 1, 1, 1};
    if (std::string why = Numbers(value, 3, 4, v, what); !why.empty())
        return why;
    // Only the list form needs this test, as two hex digits can't leave 0 … 1. A missing alpha is
    // checked as its preset 1 and passes.
    for (const float c : v)
        if (c < 0 || c > 1)
            return Expected(what, value);
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

} // namespace Engine
