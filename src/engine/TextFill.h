#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One placeholder and the text that takes its place.
struct TextFill {
    std::string placeholder;
    std::string value;
};

// `text` with its placeholders filled in one pass, left to right: at each place the first fill whose
// placeholder starts there is written instead, and what a fill writes is not searched again. A fill with an
// empty placeholder fills nothing. The cost is the length of the text and of what is written, however many
// placeholders it holds.
std::string FillPlaceholders(std::string_view text, const std::vector<TextFill>& fills);

// Every `placeholder` in `text` replaced by `value`, as FillPlaceholders does with that one fill.
std::string ReplaceAll(std::string_view text, std::string_view placeholder, std::string_view value);

} // namespace Engine
