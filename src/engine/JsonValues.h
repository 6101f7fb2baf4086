#pragma once

#include "engine/ContentProblems.h"
#include "engine/Math.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The JSON side of content files: parsing with a clear message, and strict conversion of single values.
// Prefab fields, clip keys and scene entries all read their values through these, so a colour or a vector
// is written the same way everywhere.

// Deeper nesting is refused: readers of content walk it recursively.
inline constexpr int kMaxContentDepth = 100;

// The one reading of JSON for everything read from outside: linear in the text, and strict where the
// library is lenient. Gives the value, or nothing with `why`: "not valid JSON: ..." (syntax, bad UTF-8, a
// number out of range), "key 'x' is given twice in one object", "nested more than 100 levels deep".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& why);

// Parses a whole content file. A syntax error or a key given twice in one object goes to `problems` as
// "<file>: ..." and gives nothing.
std::optional<nlohmann::json> ParseContentJson(std::string_view file, std::string_view text,
                                               ContentProblems& problems);

// A short description of a value for messages: `string "abc"`, `number 3.5`, `an object`.
std::string DescribeJson(const nlohmann::json& value);

// Each conversion gives an empty string when it read the value, or otherwise what was expected and what
// was found ("expected a number, got string \"3\""). `out` is only written on success.
std::string JsonTo(const nlohmann::json& value, bool& out);
std::string JsonTo(const nlohmann::json& value, int& out);
std::string JsonTo(const nlohmann::json& value, float& out);
std::string JsonTo(const nlohmann::json& value, double& out);
std::string JsonTo(const nlohmann::json& value, std::string& out);
// [x, y]
std::string JsonTo(const nlohmann::json& value, Vector2& out);
// [x, y] or [x, y, z]; a missing z is 0.
std::string JsonTo(const nlohmann::json& value, Vector3& out);
// [r, g, b] or [r, g, b, a] with channels 0 … 1, or "#rrggbb" / "#rrggbbaa".
std::string JsonTo(const nlohmann::json& value, Color& out);

} // namespace Engine
