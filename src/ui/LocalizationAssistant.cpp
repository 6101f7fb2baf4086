/*
 * Chooses the language in use and answers phrase lookups for it. Awake fits the stored, system or
 * default language to the offered list, then LearnLanguage stores the result and replaces
 * `phrases` with a copy that Load takes from the content's PhraseBook.
 */
#include "ui/LocalizationAssistant.h"

#include "engine/Content.h"
#include "engine/DebugPanel.h"
#include "engine/World.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <utility>

namespace Zelk {

namespace {

bool Offers(const std::vector<Engine::SystemLanguage>& languages, Engine::SystemLanguage language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

} // namespace

void LocalizationAssistant::Awake() {
    LearnLanguage(ChooseLanguage());
}

LocalizationAssistant::Language LocalizationAssistant::ChooseLanguage() const {
    Engine::KeyValueStore& store = world().store();
    Language language = Language::Unknown;
    if (store.HasKey(kLanguageKey)) {
        // A stored name that does not parse becomes Unknown and goes through the same fallback
        // below as a language no longer offered.
        language = Engine::SystemLanguages::Parse(store.GetString(kLanguageKey)).value_or(Language::Unknown);
    } else {
        language = use_system_language_by_default ? world().systemLanguage() : default_language;
        store.SetString(kLanguageKey, std::string(Engine::SystemLanguages::ToString(language)));
    }
    // English wins if offered: with German and French offered and Italian stored, the result is
    // German, the first. An empty list gives English, because front() needs an element.
    if (!Offers(languages, language))
        language =
            Offers(languages, Language::English) || languages.empty() ? Language::English : languages.front();
    return language;
}

void LocalizationAssistant::LearnLanguage(Language language) {
    const std::string name(Engine::SystemLanguages::ToString(language));
    Engine::DebugPanel::Log("Language", "System", name);
    current_language = language;
    world().store().SetString(kLanguageKey, name);
    // Replaces the whole map, including keys that operator[] added; references it returned earlier
    // must not be used after this.
    phrases = Load(language);
}

std::string& LocalizationAssistant::operator[](const std::string& key) {
    // try_emplace leaves an existing phrase alone, even an empty one, so only an absent key gets
    // itself as text.
    return phrases.try_emplace(key, key).first->second;
}

std::string LocalizationAssistant::Phrase(const std::string& key) {
    return main ? (*main)[key] : key;
}

std::string LocalizationAssistant::ResourceName(Language language) {
    return "languages/" + std::string(Engine::SystemLanguages::ToString(language)) + ".xml";
}

Phrases LocalizationAssistant::Load(Language language) {
    // The phrase files come with the content (the game's content set read them, and refuses to start on a
    // broken one); a language without a file has no phrases, so its texts show their keys.
    const Engine::World* world = Engine::World::CurrentOrNull();
    const PhraseBook* book = world && world->content() ? world->content()->Table<PhraseBook>() : nullptr;
    if (!book)
        return {};
    const auto found = book->languages.find(language);
    // Returned by value, so what operator[] adds or changes never reaches the book.
    return found == book->languages.end() ? Phrases{} : found->second.phrases;
}

} // namespace Zelk
