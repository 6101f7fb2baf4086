/*
 * Fills a drop-down with the offered languages and switches the game's language when an entry is
 * picked. Entries are added in the order of the service's `languages`, so an entry's index is also
 * the index into that list, both for preselecting the current language and for reading a pick.
 */
#include "ui/LanguagesDropdownMenu.h"

#include "engine/Dropdown.h"
#include "store/ItemCounter.h"
#include "ui/LocalizationAssistant.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Zelk {

void LanguagesDropdownMenu::Awake() {
    if (!menu)
        menu = GetComponent<Engine::Dropdown>();
    Engine::Dropdown* dropdown = menu.get();
    const LocalizationAssistant* localization = LocalizationAssistant::main;
    if (!dropdown || !localization)
        return;
    std::vector<std::string> names;
    // Each language by its own name (its phrase "language_name"), so a player who reads only that one
    // finds it; its English name where its file has none.
    for (const auto language : localization->languages) {
        const Phrases phrases = LocalizationAssistant::Load(language);
        const auto own = phrases.find("language_name");
        names.emplace_back(own != phrases.end() && !own->second.empty()
                               ? own->second
                               : std::string(Engine::SystemLanguages::ToString(language)));
    }
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    const auto& languages = localization->languages;
    const auto current = std::find(languages.begin(), languages.end(), localization->current_language);
    // With English, German and French offered and German current, entry 1 is selected; a current
    // language that is not offered selects entry 0.
    dropdown->SetValueWithoutNotify(
        current == languages.end() ? 0 : static_cast<int>(current - languages.begin()));
    // The listener captures nothing and looks the service up at each pick, checking the index
    // against the list as it is then.
    changeToken_ = dropdown->onValueChanged.AddListener([](int index) {
        LocalizationAssistant* service = LocalizationAssistant::main;
        if (!service || index < 0 || index >= static_cast<int>(service->languages.size()))
            return;
        service->LearnLanguage(service->languages[static_cast<std::size_t>(index)]);
        // Must follow LearnLanguage, which replaces the phrases but redraws nothing.
        ItemCounter::RefreshAll();
    });
}

void LanguagesDropdownMenu::OnDestroy() {
    if (Engine::Dropdown* dropdown = menu.get())
        dropdown->onValueChanged.RemoveListener(changeToken_);
}

} // namespace Zelk
