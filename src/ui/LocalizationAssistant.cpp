/*
 * Picks a language at start-up and keeps its phrases in memory for lookup by key. Awake hands
 * ChooseLanguage's result to LearnLanguage, which stores the choice and fills `phrases` through
 * Load. Load keeps parsed files in a cache shared by the whole process and gives out copies, so
 * phrases added or changed in one service do not reach another.
 */
#include "ui/LocalizationAssistant.h"

#include "engine/Content.h"
#include "engine/DebugPanel.h"
#include "engine/Resources.h"
#include "engine/World.h"

#include <algorithm>
#include <map>
#include <mutex>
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

// A stored name that cannot be parsed becomes Unknown and is then put through the same check
// against the offered languages. On a first run the raw choice is stored before that check;
// LearnLanguage overwrites it with the final one.
LocalizationAssistant::Language LocalizationAssistant::ChooseLanguage() const {
    Engine::KeyValueStore& store = world().store();
    Language language = Language::Unknown;
    if (store.HasKey(kLanguageKey)) {
        language = Engine::SystemLanguages::Parse(store.GetString(kLanguageKey)).value_or(Language::Unknown);
    } else {
        language = use_system_language_by_default ? world().systemLanguage() : default_language;
        store.SetString(kLanguageKey, std::string(Engine::SystemLanguages::ToString(language)));
    }
    // English is the first fallback, also when nothing is offered. With only French and German
    // offered, a Spanish system gets French, the front of the list.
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
    // Replaces the whole map, so references handed out earlier by operator[] are no longer valid.
    phrases = Load(language);
}

std::string& LocalizationAssistant::operator[](const std::string& key) {
    return phrases.try_emplace(key, key).first->second;
}

std::string LocalizationAssistant::Phrase(const std::string& key) {
    // Returns a copy, but the lookup can still add an unknown key to the service's map.
    return main ? (*main)[key] : key;
}

std::string LocalizationAssistant::ResourceName(Language language) {
    return "languages/" + std::string(Engine::SystemLanguages::ToString(language)) + ".xml";
}

Phrases LocalizationAssistant::Load(Language language) {
    const Engine::World* world = Engine::World::CurrentOrNull();
    if (!world || !world->content())
        return {};
    return Load(world->content()->folder(), language);
}

Phrases LocalizationAssistant::Load(const std::filesystem::path& dataFolder, Language language) {
    // Every world of the process (the bot runs many) reads the same few files; the first read is kept.
    static std::mutex mutex;
    static std::map<std::pair<std::filesystem::path, Language>, Phrases> loaded;
    // Held through reading and parsing too, so two threads asking for the same new file cannot
    // both read it.
    const std::lock_guard lock(mutex);
    const auto id = std::make_pair(dataFolder, language);
    if (auto found = loaded.find(id); found != loaded.end())
        return found->second;
    const std::string name = ResourceName(language);
    const Engine::Resources resources(dataFolder);
    // Stays empty when no text is loaded. That empty result is cached as well, so a file added
    // later is not picked up by this process.
    PhraseDocument document;
    if (const std::optional<std::string> text = resources.LoadText(name))
        document = PhraseDocument::Parse(*text, (dataFolder / name).string());
    for (const std::string& problem : document.problems)
        spdlog::warn("{} (texts without a phrase show their keys)", problem);
    return loaded.emplace(id, std::move(document.phrases)).first->second;
}

} // namespace Zelk
