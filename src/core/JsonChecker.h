#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// Reads values out of a content file's JSON and collects every problem as "PREFIX: FIELD: what was
// expected", so one pass over a file reports all that is wrong with it.
class JsonChecker {
public:
    // Beyond this many problems a file is hopeless; the rest are summed up in one line.
    static constexpr std::size_t maxErrors = 100;

    explicit JsonChecker(std::string prefix) : prefix_(std::move(prefix)) {}

    void Error(std::string_view field, std::string_view what);
    void Warning(std::string_view field, std::string_view what);

    // Each gives nothing (and records an error) for a value of the wrong type or out of range.
    std::optional<std::int32_t> Int(const nlohmann::json& v, std::string_view field, std::int64_t min,
                                    std::int64_t max);
    std::optional<float> Number(const nlohmann::json& v, std::string_view field, double min, double max);
    std::optional<bool> Bool(const nlohmann::json& v, std::string_view field);
    std::optional<std::string> String(const nlohmann::json& v, std::string_view field);
    bool IsObject(const nlohmann::json& v, std::string_view field);
    bool IsArray(const nlohmann::json& v, std::string_view field);
    // Records an error for every member of an object that is not in `allowed`.
    void OnlyFields(const nlohmann::json& object, std::string_view field,
                    std::initializer_list<std::string_view> allowed);

    // The JSON of a whole file, or nothing with the syntax error recorded.
    std::optional<nlohmann::json> ParseText(std::string_view text);

    // Errors in the order found, capped at maxErrors plus one summing-up line.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeWarnings() { return std::move(warnings_); }
    bool HasErrors() const { return errorCount_ > 0; }

    // A whole number of any JSON integer type that fits 64 signed bits.
    static std::optional<std::int64_t> WholeNumber(const nlohmann::json& v);
    // How a found value reads in a message: `"nine"`, `13`, `a list`, `an object`.
    static std::string Describe(const nlohmann::json& v);
    // "a.b", "a[2]" — field paths as the messages name them.
    static std::string Join(std::string_view parent, std::string_view child);
    static std::string Index(std::string_view parent, std::size_t i);

private:
    std::string prefix_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::size_t errorCount_ = 0;
};

} // namespace Zelk
