/*
 * Fills placeholders in one forward scan, copying the untouched stretches between matches;
 * ReplaceAll runs the same scan with a single fill.
 */
#include "engine/TextFill.h"

namespace Engine {

std::string FillPlaceholders(std::string_view text, const std::vector<TextFill>& fills) {
    // Only a place that starts as some placeholder starts is looked at closely.
    std::string starts;
    for (const TextFill& fill : fills)
        if (!fill.placeholder.empty() && starts.find(fill.placeholder.front()) == std::string::npos)
            starts += fill.placeholder.front();
    if (starts.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Everything in `text` before `done` is already in `out`, as itself or as a value.
    std::size_t done = 0;
    for (std::size_t at = text.find_first_of(starts); at != std::string_view::npos;
         at = text.find_first_of(starts, at)) {
        const TextFill* found = nullptr;
        for (const TextFill& fill : fills)
            if (!fill.placeholder.empty() && text.substr(at).starts_with(fill.placeholder)) {
                found = &fill;
                // List order decides, so a placeholder that begins with another must come before
                // it.
                break;
            }
        if (!found) {
            // Only the first character matched; without this step the search would find the same
            // place forever.
            ++at;
            continue;
        }
        out.append(text.substr(done, at - done));
        out.append(found->value);
        at += found->placeholder.size();
        done = at;
    }
    out.append(text.substr(done));
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view placeholder, std::string_view value) {
    return FillPlaceholders(text, {{std::string(placeholder), std::string(value)}});
}

} // namespace Engine
