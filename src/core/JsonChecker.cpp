/*
 * Checks JSON values against an expected type and range, returning the value or recording a
 * message that names the place, the field and what was found. Problems pile up in the checker
 * instead of stopping the read, so a caller can go on to the next field and collect them all with
 * TakeErrors at the end. The static helpers word found values and build the field paths used in
 * those messages.
 */
#include "core/JsonChecker.h"

#include "engine/JsonValues.h"

#include <cmath>
#include <fmt/format.h>

namespace Zelk {

using nlohmann::json;

void JsonChecker::Error(std::string_view field, std::string_view what) {
    // The counter runs on past the cap while the list stops growing. With 130 errors the list
    // holds 100, and TakeErrors adds a line saying that 30 more are not shown.
    if (errorCount_++ < maxErrors)
        errors_.push_back(fmt::format("{}: {}: {}", prefix_, field, what));
}

void JsonChecker::Warning(std::string_view field, std::string_view what) {
    // Warnings past the cap are dropped without a summing-up line, unlike errors.
    if (warnings_.size() < maxErrors)
        warnings_.push_back(fmt::format("{}: {}: {}", prefix_, field, what));
}

std::vector<std::string> JsonChecker::TakeErrors() {
    std::vector<std::string> out = std::move(errors_);
    if (errorCount_ > maxErrors)
        out.push_back(fmt::format("{}: {} more problems not shown", prefix_, errorCount_ - maxErrors));
    // A moved-from vector has no promised content, so it is cleared; with the count back at zero
    // the checker can be used again and HasErrors is false.
    errors_.clear();
    errorCount_ = 0;
    return out;
}

std::string JsonChecker::Describe(const json& v) {
    switch (v.type()) {
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    // The cut is made by bytes and may split a UTF-8 character. The replace handler then writes a
    // substitute, where the default handler of dump would throw.
    case json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        // Long texts are cut, so a message stays one readable line.
        return s.size() > 40 ? json(s.substr(0, 40)).dump(-1, ' ', true, json::error_handler_t::replace) + "…"
                             : v.dump(-1, ' ', true, json::error_handler_t::replace);
    }
    default:
        return v.dump();
    }
}

std::string JsonChecker::Join(std::string_view parent, std::string_view child) {
    return parent.empty() ? std::string(child) : fmt::format("{}.{}", parent, child);
}

std::string JsonChecker::Index(std::string_view parent, std::size_t i) {
    return fmt::format("{}[{}]", parent, i);
}

std::optional<std::int64_t> JsonChecker::WholeNumber(const json& v) {
    // The unsigned case comes first because the library also calls unsigned values integers, and
    // one above INT64_MAX would turn negative when read as signed. A number written as 3.0 is a
    // floating-point value and gives nothing.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::int32_t> JsonChecker::Int(const json& v, std::string_view field, std::int64_t min,
                                             std::int64_t max) {
    const auto value = WholeNumber(v);
    // The range is tested in 64 bits, before narrowing. The cast below is exact only if the
    // caller's min and max themselves fit 32 bits.
    if (!value || *value < min || *value > max) {
        // A limit of INT32_MAX means no real upper bound, so the message says "0 or more" rather
        // than printing the huge number.
        const std::string range =
            max >= INT32_MAX ? fmt::format("{} or more", min) : fmt::format("from {} to {}", min, max);
        Error(field, fmt::format("expected a whole number {}, found {}", range, Describe(v)));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<float> JsonChecker::Number(const json& v, std::string_view field, double min, double max) {
    // Written as a negated "inside the range" so that a NaN, for which both comparisons are false,
    // is refused as well.
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
        Error(field, fmt::format("expected a number from {} to {}, found {}", min, max, Describe(v)));
        return std::nullopt;
    }
    return static_cast<float>(v.get<double>());
}

std::optional<bool> JsonChecker::Bool(const json& v, std::string_view field) {
    if (!v.is_boolean()) {
        Error(field, fmt::format("expected true or false, found {}", Describe(v)));
        return std::nullopt;
    }
    return v.get<bool>();
}

std::optional<std::string> JsonChecker::String(const json& v, std::string_view field) {
    if (!v.is_string()) {
        Error(field, fmt::format("expected a text, found {}", Describe(v)));
        return std::nullopt;
    }
    return v.get<std::string>();
}

bool JsonChecker::IsObject(const json& v, std::string_view field) {
    if (v.is_object())
        return true;
    Error(field, fmt::format("expected an object, found {}", Describe(v)));
    return false;
}

bool JsonChecker::IsArray(const json& v, std::string_view field) {
    if (v.is_array())
        return true;
    Error(field, fmt::format("expected a list, found {}", Describe(v)));
    return false;
}

void JsonChecker::OnlyFields(const json& object, std::string_view field,
                             std::initializer_list<std::string_view> allowed) {
    if (!object.is_object())
        return;
    // Each unknown member gets its own error under its full path; with an empty `field` Join gives
    // just the member's key.
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed)
            known |= a == key;
        if (!known)
            Error(Join(field, key),
                  fmt::format("unknown field (expected one of {})", fmt::join(allowed, ", ")));
    }
}

std::optional<json> JsonChecker::ParseText(std::string_view text) {
    std::string why;
    std::optional<json> value = Engine::ParseJson(text, why);
    if (!value)
        Error("JSON", why);
    return value;
}

} // namespace Zelk
