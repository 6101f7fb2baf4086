#include "ui/PhraseDocument.h"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <pugixml.hpp>
#include <vector>

namespace Zelk {

namespace {

// pugixml reports places as byte offsets; authors look for lines. The line starts are found in one pass,
// so a file with a problem on every line costs no more than its length.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) : size_(std::ssize(text)) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
            breaks_.push_back(static_cast<std::ptrdiff_t>(at));
    }

    std::size_t LineAt(std::ptrdiff_t offset) const {
        const std::ptrdiff_t end = std::clamp<std::ptrdiff_t>(offset, 0, size_);
        // The line is one more than the line breaks before the offset.
        return 1 + static_cast<std::size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), end) -
                                            breaks_.begin());
    }

private:
    std::ptrdiff_t size_;
    std::vector<std::ptrdiff_t> breaks_;
};

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

PhraseDocument PhraseDocument::Parse(std::string_view text, const std::string& file) {
    PhraseDocument document;
    if (Blank(text))
        return document;
    pugi::xml_document xml;
    // parse_default without parse_wnorm: texts keep their own spaces; no DOCTYPE entities are expanded.
    const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default);
    const LineIndex lines(text);
    if (!parsed) {
        document.problems.push_back(fmt::format("{}:{}: not a well-formed phrase document: {}", file,
                                                lines.LineAt(parsed.offset), parsed.description()));
        return document;
    }
    const pugi::xml_node root = xml.document_element();
    for (const pugi::xml_node phrase : root.children("phrase")) {
        const pugi::xml_attribute key = phrase.first_attribute();
        const pugi::xml_attribute value = key.next_attribute();
        if (!key || !value) {
            document.problems.push_back(
                fmt::format("{}:{}: phrase {}: expected two attributes, the key and the text", file,
                            lines.LineAt(phrase.offset_debug()),
                            key ? fmt::format("'{}'", key.value()) : "without a key"));
            continue;
        }
        document.phrases.insert_or_assign(key.value(), value.value());
    }
    return document;
}

} // namespace Zelk
