/*
 * Turns the text of a phrase file into a map of phrases and a list of readable problems. Parse
 * gives up on a document that is not well formed, but a single bad phrase is only reported and
 * skipped while the rest still count.
 */
#include "ui/PhraseDocument.h"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <pugixml.hpp>

namespace Zelk {

namespace {

// pugixml reports places as byte offsets; authors look for lines.
std::size_t LineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text)));
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

PhraseDocument PhraseDocument::Parse(std::string_view text, const std::string& file) {
    PhraseDocument document;
    // pugixml treats a document without a root element as an error, so blank text has to leave
    // before parsing.
    if (Blank(text))
        return document;
    pugi::xml_document xml;
    // parse_default without parse_wnorm: texts keep their own spaces; no DOCTYPE entities are expanded.
    const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        document.problems.push_back(fmt::format("{}:{}: not a well-formed phrase document: {}", file,
                                                LineAt(text, parsed.offset), parsed.description()));
        return document;
    }
    const pugi::xml_node root = xml.document_element();
    for (const pugi::xml_node phrase : root.children("phrase")) {
        const pugi::xml_attribute key = phrase.first_attribute();
        // On a missing key this gives another empty attribute, so a phrase without attributes also
        // ends in the check below.
        const pugi::xml_attribute value = key.next_attribute();
        if (!key || !value) {
            document.problems.push_back(
                fmt::format("{}:{}: phrase {}: expected two attributes, the key and the text", file,
                            LineAt(text, phrase.offset_debug()),
                            key ? fmt::format("'{}'", key.value()) : "without a key"));
            continue;
        }
        document.phrases.insert_or_assign(key.value(), value.value());
    }
    return document;
}

} // namespace Zelk
