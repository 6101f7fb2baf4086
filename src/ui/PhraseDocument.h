#pragma once

#include "engine/SystemLanguage.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zelk {

// The phrases of one language, by key.
using Phrases = std::unordered_map<std::string, std::string>;

// One language's phrase file (data/languages/<English name>.xml, docs/phrase-format.md):
//
//     <phrases>
//       <phrase key="full" text="Full"/>
//     </phrases>
//
// Every "phrase" element directly under the root gives one phrase: its first attribute's value is the key
// and its second attribute's value is the text; attribute names are not looked at, other elements are
// skipped and a later phrase replaces an earlier one with the same key.
struct PhraseDocument {
    Phrases phrases;
    // One line per problem, "<file>:<line>: ..."; a document that is not well-formed XML gives one line and
    // no phrases at all, so every text falls back to its key rather than to half a language.
    std::vector<std::string> problems;

    // An empty text (or only white space) is an empty document without problems.
    static PhraseDocument Parse(std::string_view text, const std::string& file);
};

// The phrase files of a data folder by language, as the game's content set read them (languages/*.xml).
struct PhraseBook {
    std::map<Engine::SystemLanguage, PhraseDocument> languages;
    std::map<Engine::SystemLanguage, std::string> files; // each file as messages name it
};

} // namespace Zelk
