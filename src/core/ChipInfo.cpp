/*
 * Turns the text of a chip catalogue into ChipInfo records and appends a line for each problem to
 * the caller's list. One JsonChecker speaks for the file as a whole and a fresh one for each
 * entry, so messages carry the entry's number counted from 1. An entry with any problem is left
 * out, and reading goes on with the next.
 */
#include "core/ChipInfo.h"

#include "core/JsonChecker.h"

#include <fmt/format.h>
#include <set>

namespace Zelk {

std::vector<ChipInfo> ChipInfo::ParseList(std::string_view text, const std::string& fileName,
                                          std::vector<std::string>& errors) {
    std::vector<ChipInfo> out;
    JsonChecker file(fileName);
    const auto root = file.ParseText(text);
    if (root && file.IsArray(*root, "file")) {
        // Names are entered even when their entry is dropped for another problem, so a later entry
        // repeating such a name is reported and dropped too.
        std::set<std::string, std::less<>> names;
        for (std::size_t i = 0; i < root->size(); ++i) {
            const nlohmann::json& entry = (*root)[i];
            JsonChecker check(fmt::format("{}: entry {}", fileName, i + 1));
            if (!check.IsObject(entry, "entry")) {
                auto e = check.TakeErrors();
                errors.insert(errors.end(), e.begin(), e.end());
                continue;
            }
            check.OnlyFields(entry, "", {"name", "contentName", "color"});
            ChipInfo info;
            // A name that is there but empty is as missing: no level, table or template could name it.
            const auto required = [&](const char* field, const char* what) {
                std::string value;
                if (entry.contains(field))
                    value = check.String(entry[field], field).value_or("");
                // String has already reported a value of the wrong type; testing for a string here
                // keeps such a field from being reported twice.
                if (!entry.contains(field) || (entry[field].is_string() && value.empty()))
                    check.Error(field, fmt::format("a chip kind needs {}", what));
                return value;
            };
            info.name = required("name", "its chip-type name");
            info.contentName = required("contentName", "the name of its template");
            if (entry.contains("color"))
                info.color = check.Bool(entry["color"], "color").value_or(true);
            if (!info.name.empty() && !names.insert(info.name).second)
                check.Error("name", fmt::format("\"{}\" is listed before; only the first entry would count",
                                                info.name));
            if (check.HasErrors()) {
                auto e = check.TakeErrors();
                errors.insert(errors.end(), e.begin(), e.end());
                continue;
            }
            out.push_back(std::move(info));
        }
    }
    // The file's own checker has errors only when the text did not parse or its root is no list,
    // and then no entry was read.
    auto e = file.TakeErrors();
    errors.insert(errors.end(), e.begin(), e.end());
    return out;
}

} // namespace Zelk
