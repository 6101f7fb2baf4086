/*
 * Reads the phrase files into a book and holds them against the keys the content uses.
 * ReadPhraseBook comes first and keeps two maps: files for each language file found, languages for
 * those whose text could be read. CheckPhrases then walks prefabs, panels and scenes to fill a
 * Usage, tests each offered language for the used keys, and hands the usable documents to
 * CompareLanguages, which sets them against each other. Problems end up as lines in the errors
 * list or the report; a missing phrase stops nothing.
 */
#include "game/PhraseCheck.h"

#include "engine/Content.h"
#include "engine/Resources.h"
#include "engine/SystemLanguage.h"
#include "ui/INeedLocalization.h"
#include "ui/LocalizationAssistant.h"
#include "ui/PhraseDocument.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <map>
#include <set>

namespace Zelk {

namespace {

// What one walk over the content's object trees gathers. Offered languages keep their authored
// order, which later decides the language the others are compared with.
struct Usage {
    std::map<std::string, std::string> keys; // key → the first component that uses it
    std::vector<Engine::SystemLanguage> offered;
    std::string offeredBy;
};

void Collect(const Engine::PrefabComponent& component, Usage& usage) {
    const nlohmann::json& fields = component.fields;
    const std::string& type = component.type->name;
    // try_emplace leaves an existing key alone, so a key shared by ten labels is reported once per
    // language, with the component met first as its user.
    if (type == "DinaLabel" && fields.is_object() && fields.value("localized", false) &&
        fields.contains("key") && fields["key"].is_string())
        usage.keys.try_emplace(fields["key"].get<std::string>(), component.context);
    if (type == "LocalizationAssistant" && fields.is_object() && fields.contains("languages")) {
        usage.offeredBy = component.context;
        for (const nlohmann::json& name : fields["languages"])
            if (name.is_string())
                if (auto language = Engine::SystemLanguages::Parse(name.get<std::string>()))
                    usage.offered.push_back(*language);
    }
    // The keys a class makes up itself do not depend on its authored fields, so a scratch one can tell.
    const std::unique_ptr<Engine::Component> scratch = component.type->create();
    if (const auto* needs = dynamic_cast<const INeedLocalization*>(scratch.get()))
        for (const std::string& key : needs->RequriedLocalizationKeys())
            usage.keys.try_emplace(key, component.context);
}

void Walk(const Engine::PrefabNode& node, Usage& usage) {
    for (const Engine::PrefabComponent& component : node.components)
        Collect(component, usage);
    for (const Engine::PrefabNode& child : node.children)
        Walk(child, usage);
}

// The placeholders of a text ({n}, {0}, {total}), in order of first appearance.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> out;
    // The search goes on one character after the opening brace, not after the closing one, so a
    // stray brace hides nothing: in "{a{b}" the first try spans the whole text and fails the word
    // test, the second finds {b}.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open + 1);
        // With no closing brace ahead, later opening braces have none either.
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open, close - open + 1);
        // The length test matters because all_of is true on an empty range; without it "{}" would
        // count as a placeholder.
        const bool word = close > open + 1 &&
                          std::all_of(text.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                                      text.begin() + static_cast<std::ptrdiff_t>(close), [](char c) {
                                          // isalnum is undefined for negative values, which the
                                          // bytes of non-ASCII text can be where char is signed.
                                          return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                                      });
        if (word && std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    }
    return out;
}

// Borrows its document from the PhraseBook given to CheckPhrases, so it must not outlive that
// book.
struct Language {
    std::string file;
    const PhraseDocument* document;
};

// Every offered language says the same things: a key one file has and another lacks, and a placeholder a
// translation drops (the label's value would not show) or adds (nothing would fill it), each against the
// first offered language, the one the menu lists first.
void CompareLanguages(const std::vector<Language>& languages, const Usage& usage, ContentReport& report) {
    std::set<std::string> keys;
    for (const Language& l : languages)
        for (const auto& [key, text] : l.document->phrases)
            keys.insert(key);
    for (const std::string& key : keys) {
        // Each key came from one of these documents, so the search below finds an owner and the
        // pointer is not null when the message uses it.
        const Language* has = nullptr;
        for (const Language& l : languages)
            if (l.document->phrases.contains(key)) {
                has = &l;
                break;
            }
        // Keys in usage.keys are left out because CheckPhrases has already reported them for each
        // document; otherwise one gap would give two lines.
        for (const Language& l : languages)
            if (!l.document->phrases.contains(key) && !usage.keys.contains(key))
                report.errors.push_back(
                    fmt::format("{}: no phrase for key '{}' ({} has it)", l.file, key, has->file));
    }
    // front() below needs at least one entry, and a single language has nothing to be compared
    // with.
    if (languages.size() < 2)
        return;
    const Language& first = languages.front();
    for (const std::string& key : keys) {
        const auto original = first.document->phrases.find(key);
        if (original == first.document->phrases.end())
            continue;
        // Compared as sets, so a translation may reorder or repeat placeholders. With "{n} of
        // {total}" as the original, "{total}: {n}" passes, while "{n} / {sum}" gives two lines:
        // {total} dropped, {sum} unknown.
        const std::vector<std::string> wanted = Placeholders(original->second);
        for (std::size_t i = 1; i < languages.size(); ++i) {
            const auto translated = languages[i].document->phrases.find(key);
            if (translated == languages[i].document->phrases.end())
                continue;
            const std::vector<std::string> got = Placeholders(translated->second);
            for (const std::string& p : wanted)
                if (std::find(got.begin(), got.end(), p) == got.end())
                    report.errors.push_back(
                        fmt::format("{}: key '{}': the text \"{}\" drops the placeholder {} of {}",
                                    languages[i].file, key, translated->second, p, first.file));
            for (const std::string& p : got)
                if (std::find(wanted.begin(), wanted.end(), p) == wanted.end())
                    report.errors.push_back(fmt::format(
                        "{}: key '{}': the placeholder {} is not in the text of {}, so nothing fills it",
                        languages[i].file, key, p, first.file));
        }
    }
}

} // namespace

PhraseBook ReadPhraseBook(const Engine::Resources& resources, const std::filesystem::path& dataDir,
                          std::vector<std::string>& errors) {
    PhraseBook book;
    std::vector<std::string> refused;
    std::vector<std::string> names = resources.ListFiles("languages", ".xml", &refused);
    // Refused names go through the same loop, so that they are entered in files and a failing read
    // can say why.
    names.insert(names.end(), refused.begin(), refused.end());
    for (const std::string& name : names) {
        const std::optional<Engine::SystemLanguage> language =
            Engine::SystemLanguages::Parse(std::filesystem::path(name).stem().string());
        if (!language)
            continue; // not a language's file: the game never asks for it
        const std::string file = (dataDir / name).generic_string();
        // Noted before the read, so that CheckPhrases can tell a file that was refused from one
        // that does not exist.
        book.files[*language] = file;
        std::string why;
        const std::optional<std::string> text = resources.ReadContent(name, why);
        if (!text) {
            errors.push_back(fmt::format("{}: {}; the phrases of {} live there", file, why,
                                         Engine::SystemLanguages::ToString(*language)));
            continue;
        }
        PhraseDocument document = PhraseDocument::Parse(*text, file);
        errors.insert(errors.end(), document.problems.begin(), document.problems.end());
        book.languages.emplace(*language, std::move(document));
    }
    return book;
}

void CheckPhrases(const Engine::Content& content, const PhraseBook& book,
                  const std::filesystem::path& dataDir, ContentReport& report,
                  const std::vector<const Engine::Prefab*>& panels) {
    Usage usage;
    for (const auto& prefab : content.prefabs().all())
        Walk(prefab->root(), usage);
    for (const Engine::Prefab* panel : panels)
        Walk(panel->root(), usage);
    for (const auto& scene : content.scenes())
        for (const Engine::Scene::Entry& entry : scene->objects())
            if (entry.inlineObject)
                Walk(entry.inlineObject->root(), usage);

    // Filled in offered order with unusable languages skipped, so front() in CompareLanguages is
    // the first offered language that has a usable document.
    std::vector<Language> languages;
    for (const Engine::SystemLanguage language : usage.offered) {
        const std::string file = (dataDir / LocalizationAssistant::ResourceName(language)).generic_string();
        const auto found = book.languages.find(language);
        if (found == book.languages.end()) {
            // A file that is there but was refused has said why where it was read.
            if (!book.files.contains(language))
                report.errors.push_back(fmt::format("{}: offers {}, but there is no phrase file {}",
                                                    usage.offeredBy,
                                                    Engine::SystemLanguages::ToString(language), file));
            continue;
        }
        const PhraseDocument& document = found->second;
        // A document with problems that still has phrases is checked like the rest. Skipping an
        // empty one also keeps it out of the comparison, where it would seem to lack each key.
        if (!document.problems.empty() && document.phrases.empty())
            continue; // one line about the broken file says it all
        for (const auto& [key, user] : usage.keys)
            if (!document.phrases.contains(key))
                report.errors.push_back(
                    fmt::format("{}: no phrase for key '{}' (used by {})", file, key, user));
        languages.push_back({file, &document});
    }
    CompareLanguages(languages, usage, report);
}

} // namespace Zelk
