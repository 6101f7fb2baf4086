#include "engine/JsonValues.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <set>
#include <vector>

namespace Engine {

using nlohmann::json;

std::optional<json> ParseContentJson(std::string_view file, std::string_view text,
                                     ContentProblems& problems) {
    // The standard parser lets a repeated key silently win; in hand-written content that is always a
    // mistake, so the keys of every open object are tracked while parsing.
    std::vector<std::set<std::string>> open;
    std::vector<std::string> repeated;
    // Content is read by recursive code; nothing hand-written nests this deep.
    struct TooDeep {};
    json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth > kMaxContentDepth)
            throw TooDeep{};
        switch (event) {
        case json::parse_event_t::object_start:
            open.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!open.empty())
                open.pop_back();
            break;
        case json::parse_event_t::key:
            if (!open.empty() && parsed.is_string() && !open.back().insert(parsed.get<std::string>()).second)
                repeated.push_back(parsed.get<std::string>());
            break;
        default:
            break;
        }
        return true;
    };
    try {
        json value = json::parse(text.begin(), text.end(), watch);
        for (const std::string& key : repeated)
            problems.Add(fmt::format("{}: key '{}' is given twice in one object", file, key));
        if (!repeated.empty())
            return std::nullopt;
        return value;
    } catch (const TooDeep&) {
        problems.Add(fmt::format("{}: nested more than {} levels deep", file, kMaxContentDepth));
        return std::nullopt;
    } catch (const json::exception& e) {
        // nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string message = e.what();
        if (const auto close = message.find("] ");
            message.starts_with("[json.") && close != std::string::npos)
            message = message.substr(close + 2);
        problems.Add(fmt::format("{}: not valid JSON: {}", file, message));
        return std::nullopt;
    }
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
        std::string s = value.dump();
        if (s.size() > 40)
            s = s.substr(0, 37) + "...";
        return "string " + s;
    }
    case json::value_t::array:
        return fmt::format("a list of {}", value.size());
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
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return Expected(what, value);
        float channels[4] = {1, 1, 1, 1};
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
    for (const float c : v)
        if (c < 0 || c > 1)
            return Expected(what, value);
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

} // namespace Engine
