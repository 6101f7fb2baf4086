#include "ui/UiComponents.h"

#include "core/Utils.h"
#include "engine/ComponentRegistry.h"
#include "engine/Dropdown.h"
#include "engine/FieldReader.h"
#include "engine/JsonValues.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "store/ItemCounter.h"
#include "ui/CPanel.h"
#include "ui/DinaLabel.h"
#include "ui/LanguagesDropdownMenu.h"
#include "ui/LocalizationAssistant.h"
#include "ui/UIAssistant.h"

#include <mutex>

namespace Zelk {

namespace {

using Engine::SystemLanguage;

bool ReadLanguage(Engine::FieldReader& f, std::string_view field, const nlohmann::json& j,
                  SystemLanguage& out) {
    if (j.is_string())
        if (const auto language = Engine::SystemLanguages::Parse(j.get_ref<const std::string&>())) {
            out = *language;
            return true;
        }
    f.Problem(field, "expected a language by its English name (\"English\", \"German\" ...), got " +
                         Engine::DescribeJson(j));
    return false;
}

void ReadLocalization(LocalizationAssistant& c, Engine::FieldReader& f) {
    if (const nlohmann::json* j = f.Take("languages")) {
        if (!j->is_array()) {
            f.Problem("languages", "expected a list of language names, got " + Engine::DescribeJson(*j));
        } else {
            std::vector<SystemLanguage> languages;
            for (std::size_t i = 0; i < j->size(); ++i) {
                SystemLanguage language{};
                if (ReadLanguage(f, fmt::format("languages[{}]", i), (*j)[i], language))
                    languages.push_back(language);
            }
            c.languages = std::move(languages);
        }
    }
    if (const nlohmann::json* j = f.Take("default_language"))
        ReadLanguage(f, "default_language", *j, c.default_language);
    f.Read("use_system_language_by_default", c.use_system_language_by_default);
}

void ReadLabel(DinaLabel& c, Engine::FieldReader& f) {
    f.Read("label", c.label);
    f.Read("localized", c.localized);
    f.Read("key", c.key);
    f.Read("text", c.text);
    f.Read("update", c.update);
    f.Read("delay", c.delay);
    f.ReadList("masks", c.masks, [](DinaLabel::Mask& m, Engine::FieldReader& mf) {
        mf.Read("key", m.key);
        mf.Read("value", m.value);
        if (mf.checking() && !DinaLabel::words().contains(m.value))
            mf.Problem("value", "unknown word '" + m.value + "'");
    });
}

} // namespace

void RegisterUiComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<UIAssistant>("UIAssistant");
        registry.Add<LocalizationAssistant>("LocalizationAssistant", ReadLocalization);
        registry.Add<DinaLabel>("DinaLabel", ReadLabel);
        registry.Add<LanguagesDropdownMenu>(
            "LanguagesDropdownMenu",
            [](LanguagesDropdownMenu& c, Engine::FieldReader& f) { f.Read("menu", c.menu); });
        // The interface's class-wide notifications outlive no world: their listeners (the camera, the
        // field background, boosters, live labels) belong to the world that added them.
        Engine::World::AddResetHook([] {
            UIAssistant::onShowPage.clear();
            UIAssistant::onScreenResize.RemoveAllListeners();
            CPanel::uiAnimation = 0;
            ItemCounter::refresh.RemoveAllListeners();
            Utils::waitingStatus.clear();
        });
    });
}

} // namespace Zelk
