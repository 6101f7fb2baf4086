#pragma once

#include "engine/Service.h"
#include "engine/SystemLanguage.h"
#include "ui/PhraseDocument.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Zelk {

// The localization service: the phrases of the language in use, looked up by key, and the choice of that
// language, remembered on the device under "Language".
class LocalizationAssistant : public Engine::Service<LocalizationAssistant> {
public:
    using Language = Engine::SystemLanguage;

    static constexpr const char* kLanguageKey = "Language";

    // The languages the game offers, in menu order (game data).
    std::vector<Language> languages;
    Language current_language = Language::English;
    Language default_language = Language::English;
    bool use_system_language_by_default = true;
    Phrases phrases;

    // The phrase of a key. A key without a phrase is first added with itself as its phrase, so a missing
    // phrase shows its key; writing through the reference sets the phrase.
    std::string& operator[](const std::string& key);

    // Makes `language` current, remembers it and reads its phrases. Labels are not redrawn here; the
    // caller does that (ItemCounter::RefreshAll).
    void LearnLanguage(Language language);

    // The phrases of a language from the current world's content (its PhraseBook); empty when the language
    // has no file.
    static Phrases Load(Language language);
    // The resource name of a language's phrase file ("languages/English.xml").
    static std::string ResourceName(Language language);

    // The phrase of a key through the service, or the key itself when there is no service.
    static std::string Phrase(const std::string& key);

protected:
    void Awake() override;

private:
    Language ChooseLanguage() const;
};

} // namespace Zelk
