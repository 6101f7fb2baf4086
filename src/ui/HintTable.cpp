/*
 * Turns the text of a hints file into a checked table and picks one level's hints out of it. Parse
 * walks the JSON while a single JsonChecker collects the problems, and it goes on past a bad entry
 * so that one run can report several. The table is handed over only when the checker holds no
 * error, so nobody works with half a file. ForLevel then gives out pointers into the table's own
 * vector.
 */
#include "ui/HintTable.h"

#include "core/JsonChecker.h"

#include <algorithm>
#include <fmt/format.h>

namespace Zelk {

// "jelly_2" passes; "Jelly" fails on its capital and "" on its length. The ranges are compared
// directly, so the locale has no say.
bool IsHintIdentifier(std::string_view id) {
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The pointers stay good only while this table lives and `hints` is not changed; a level without
// hints gives an empty list.
std::vector<const Hint*> HintTable::ForLevel(std::int32_t level) const {
    std::vector<const Hint*> out;
    for (const Hint& hint : hints)
        if (hint.level == level)
            out.push_back(&hint);
    return out;
}

HintTableResult HintTable::Parse(std::string_view text, const std::string& file) {
    JsonChecker check(file);
    HintTableResult result;
    const std::optional<nlohmann::json> root = check.ParseText(text);
    if (root && check.IsObject(*root, "hints file")) {
        // "comment" is accepted here and in each entry but never read, so authors can leave notes.
        check.OnlyFields(*root, "", {"comment", "hints"});
        HintTable table;
        if (!root->contains("hints"))
            check.Error("hints", "missing; expected the list of hints");
        else if (const nlohmann::json& list = (*root)["hints"]; check.IsArray(list, "hints")) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string at = JsonChecker::Index("hints", i);
                const nlohmann::json& entry = list[i];
                if (!check.IsObject(entry, at))
                    continue;
                check.OnlyFields(entry, at, {"comment", "id", "level", "elements", "picture"});
                Hint hint;
                auto need = [&](const char* field) {
                    if (entry.contains(field))
                        return true;
                    check.Error(JsonChecker::Join(at, field), "missing");
                    return false;
                };
                if (need("id")) {
                    hint.id = check.String(entry["id"], JsonChecker::Join(at, "id")).value_or("");
                    // The shape is judged first, so a malformed identifier gets this message and
                    // is not compared with the earlier ones.
                    if (entry["id"].is_string() && !IsHintIdentifier(hint.id))
                        check.Error(JsonChecker::Join(at, "id"),
                                    fmt::format("expected 1 to 32 of a-z, 0-9 and _, found {}",
                                                JsonChecker::Describe(entry["id"])));
                    else if (std::any_of(table.hints.begin(), table.hints.end(),
                                         [&](const Hint& h) { return h.id == hint.id; }))
                        check.Error(JsonChecker::Join(at, "id"),
                                    fmt::format("\"{}\" names an earlier hint too", hint.id));
                }
                if (need("level"))
                    hint.level =
                        check.Int(entry["level"], JsonChecker::Join(at, "level"), 1, 100000).value_or(0);
                if (need("picture"))
                    hint.picture =
                        check.String(entry["picture"], JsonChecker::Join(at, "picture")).value_or("");
                // The one optional field that is kept: without it the hint has an empty list and
                // no error.
                if (entry.contains("elements")) {
                    const std::string field = JsonChecker::Join(at, "elements");
                    if (const nlohmann::json& elements = entry["elements"]; check.IsArray(elements, field))
                        for (std::size_t e = 0; e < elements.size(); ++e)
                            if (auto name = check.String(elements[e], JsonChecker::Index(field, e)))
                                hint.elements.push_back(std::move(*name));
                }
                // An entry with problems is added too, so later identifiers are still compared
                // with its own: if hints[0] is "jelly" without a level and hints[2] is "jelly"
                // again, both problems are reported.
                table.hints.push_back(std::move(hint));
            }
        }
        if (!check.HasErrors())
            result.value = std::move(table);
    }
    result.errors = check.TakeErrors();
    return result;
}

} // namespace Zelk
