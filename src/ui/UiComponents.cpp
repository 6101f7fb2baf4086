/*
 * Tells the component registry how each interface component is filled from its JSON fields.
 * RegisterUiComponents runs once per process: it registers the button operations first, then one
 * reader per component class, which maps field names to members through a FieldReader. A bad value
 * is reported as a problem and reading goes on, so one pass can name several mistakes. Some
 * further tests, such as list lengths and known words, run only when the reader says it is
 * checking.
 */
#include "ui/UiComponents.h"

#include "core/Utils.h"
#include "engine/Animation.h"
#include "engine/ComponentRegistry.h"
#include "engine/Dropdown.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/JsonValues.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "store/ItemCounter.h"
#include "ui/AndroidBackButton.h"
#include "ui/CPanel.h"
#include "ui/ColorTargetBar.h"
#include "ui/DinaLabel.h"
#include "ui/FitToWidth.h"
#include "ui/LanguagesDropdownMenu.h"
#include "ui/LevelHints.h"
#include "ui/LimitationMask.h"
#include "ui/LocalizationAssistant.h"
#include "ui/ModeMask.h"
#include "ui/OperationButton.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarNotch.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreCounter.h"
#include "ui/ScoreStar.h"
#include "ui/ScreenOrientationMask.h"
#include "ui/ServiceAssistant.h"
#include "ui/TargetDescriptionDisplay.h"
#include "ui/UIAssistant.h"
#include "ui/UiOperations.h"

#include <fmt/format.h>
#include <mutex>

namespace Zelk {

namespace {

using Engine::SystemLanguage;

// Accepts a language only as a string that SystemLanguages::Parse knows. On anything else, such as
// a number or a misspelt name, it reports the problem, returns false and leaves out untouched, so
// the caller's earlier value stands.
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
            // Built aside and moved in at the end, so the file's list replaces the component's
            // list instead of adding to it. Bad entries are left out: of "English", 5, "German"
            // two languages remain and the problem names languages[1]. If every entry is bad, the
            // list ends up empty.
            std::vector<SystemLanguage> languages;
            for (std::size_t i = 0; i < j->size(); ++i) {
                SystemLanguage language{};
                if (ReadLanguage(f, fmt::format("languages[{}]", i), (*j)[i], language))
                    languages.push_back(language);
            }
            c.languages = std::move(languages);
        }
    }
    // A bad name leaves default_language as it was, so the returned flag is not needed here.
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
    f.Read("blankWhenEmpty", c.blankWhenEmpty);
    // An unknown word is stored in the mask either way; it is reported only while checking.
    f.ReadList("masks", c.masks, [](DinaLabel::Mask& m, Engine::FieldReader& mf) {
        mf.Read("key", m.key);
        mf.Read("value", m.value);
        if (mf.checking() && !DinaLabel::words().contains(m.value))
            mf.Problem("value", "unknown word '" + m.value + "'");
    });
}

// Shared by ScoreBarStar, ScoreBarNotch and ScoreStar, so all three accept the same names for a
// star.
void ReadStarType(Engine::FieldReader& f, std::string_view field, StarType& value) {
    f.ReadEnum(field, value,
               {{"First", StarType::First}, {"Second", StarType::Second}, {"Third", StarType::Third}});
}

// The rate prompt's answers, the new-version panel's download and quitting the game.
void RegisterServiceOperations() {
    using P = UiOperations::Parameter;
    // Turns a ServiceAssistant method into an operation's callback. The service is looked up when
    // the operation runs, not here, so operations can be registered before a service exists, and
    // running one without a service does nothing. The callback's text argument is ignored, which
    // fits Parameter::None.
    const auto run = [](void (ServiceAssistant::*action)()) {
        return [action](const std::string&) {
            if (ServiceAssistant* service = ServiceAssistant::main)
                (service->*action)();
        };
    };
    UiOperations::Add({"RateIt", P::None, "opens the game's store page and never asks again",
                       run(&ServiceAssistant::RateIt)});
    UiOperations::Add({"RateLater", P::None, "asks again in a later run", run(&ServiceAssistant::Later)});
    UiOperations::Add({"RateNoThanks", P::None, "never asks again", run(&ServiceAssistant::NoThanks)});
    UiOperations::Add({"DownloadUpdate", P::None, "opens the game's store page for the new version",
                       run(&ServiceAssistant::DownloadUpdate)});
    UiOperations::Add({"QuitGame", P::None, "ends the application", run(&ServiceAssistant::Quit)});
}

// Registers the components that show score, targets and hints, and those that mask or fit parts of
// the page. It has no guard of its own and relies on the once-only block in RegisterUiComponents.
void RegisterDisplays(Engine::ComponentRegistry& registry) {
    registry.Add<ScoreBar>("ScoreBar",
                           [](ScoreBar& c, Engine::FieldReader& f) { f.Read("slider", c.slider); });
    registry.Add<ScoreBarStar>("ScoreBarStar", [](ScoreBarStar& c, Engine::FieldReader& f) {
        ReadStarType(f, "starType", c.starType);
        f.Read("anim", c.anim);
        f.Read("image", c.image);
    });
    registry.Add<ScoreBarNotch>("ScoreBarNotch", [](ScoreBarNotch& c, Engine::FieldReader& f) {
        f.Read("rect", c.rect);
        ReadStarType(f, "star", c.star);
    });
    registry.Add<ScoreCounter>("ScoreCounter",
                               [](ScoreCounter& c, Engine::FieldReader& f) { f.Read("label", c.label); });
    registry.Add<ScoreStar>("ScoreStar", [](ScoreStar& c, Engine::FieldReader& f) {
        f.Read("image", c.image);
        f.Read("anim", c.anim);
        // The two sprites are held as plain strings, so they are read with ReadSprite to mark them
        // as sprite names rather than free text.
        f.ReadSprite("fullStar", c.fullStar);
        f.ReadSprite("emptyStar", c.emptyStar);
        ReadStarType(f, "starType", c.starType);
        f.Read("fromCurrentScore", c.fromCurrentScore);
    });
    registry.Add<LevelHints>("LevelHints", [](LevelHints& c, Engine::FieldReader& f) {
        f.Read("inLevel", c.inLevel);
        f.Read("seconds", c.seconds);
        f.Read("card", c.card);
        f.Read("picture", c.picture);
        f.Read("title", c.title);
        f.Read("text", c.text);
        f.Read("next", c.next);
        f.Read("nextLabel", c.nextLabel);
        f.Read("open", c.open);
        f.Read("badge", c.badge);
    });
    registry.Add<ColorTargetBar>("ColorTargetBar", [](ColorTargetBar& c, Engine::FieldReader& f) {
        f.Read("items", c.items);
        f.Read("counters", c.counters);
        f.Read("modeMask", c.modeMask);
        // Only a list that the file gives is measured; leaving the field out is no problem here. A
        // list of 5 or 7 is reported but stays in the component.
        if (f.checking() && f.Has("items") && c.items.size() != 6)
            f.Problem("items", "expected 6 entries, one per chip colour");
        if (f.checking() && f.Has("counters") && c.counters.size() != 6)
            f.Problem("counters", "expected 6 entries, one per chip colour");
    });
    registry.Add<TargetDescriptionDisplay>(
        "TargetDescriptionDisplay",
        [](TargetDescriptionDisplay& c, Engine::FieldReader& f) { f.Read("text", c.text); });
    registry.Add<LimitationMask>("LimitationMask", [](LimitationMask& c, Engine::FieldReader& f) {
        f.ReadEnumList("visibleMask", c.visibleMask, Limitations::Parse, "limitation");
    });
    registry.Add<ModeMask>("ModeMask", [](ModeMask& c, Engine::FieldReader& f) {
        f.ReadEnumList("visibleMask", c.visibleMask, FieldTargets::Parse, "target");
    });
    registry.Add<FitToWidth>("FitToWidth", [](FitToWidth& c, Engine::FieldReader& f) {
        f.Read("width", c.width);
        // Written as a negation so that NaN fails too: comparing NaN with 0 is false either way,
        // so a test for width <= 0 would let it pass.
        if (f.checking() && !(c.width > 0))
            f.Problem("width", "expected a width above 0, in canvas units");
    });
    registry.Add<ScreenOrientationMask>(
        "ScreenOrientationMask", [](ScreenOrientationMask& c, Engine::FieldReader& f) {
            using O = ScreenOrientationMask::ScreenOrientation;
            f.ReadEnum("screenOrientation", c.screenOrientation,
                       {{"Portrait", O::Portrait}, {"Landscape", O::Landscape}});
        });
}

} // namespace

void RegisterUiComponents() {
    // Holds even when two threads arrive together: call_once makes the second wait until the first
    // has finished registering, so neither returns with the registry half filled.
    static std::once_flag once;
    std::call_once(once, [] {
        // The OperationButton reader looks its operation up when a button is read, so these
        // operations and those of RegisterServiceOperations must be in place before interface
        // content is checked. Both are added within this one call.
        RegisterUiOperations();
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<UIAssistant>(
            "UIAssistant", [](UIAssistant& c, Engine::FieldReader& f) { f.Read("UImodules", c.UImodules); });
        registry.Add<CPanel>("CPanel", [](CPanel& c, Engine::FieldReader& f) {
            f.Read("freez", c.freez);
            f.ReadClip("hide", c.hide);
            f.ReadClip("show", c.show);
            f.Read("anim", c.anim);
        });
        registry.Add<AndroidBackButton>(
            "AndroidBackButton",
            [](AndroidBackButton& c, Engine::FieldReader& f) { f.Read("button", c.button); });
        registry.Add<OperationButton>("OperationButton", [](OperationButton& c, Engine::FieldReader& f) {
            f.Read("operation", c.operation);
            f.Read("parameter", c.parameter);
            // The names are collected when the problem is reported, so the message also lists the
            // service operations that are registered further down.
            if (f.checking() && !UiOperations::Find(c.operation))
                f.Problem("operation", fmt::format("unknown operation '{}' (operations: {})", c.operation,
                                                   fmt::join(UiOperations::Names(), ", ")));
        });
        registry.Add<ServiceAssistant>("ServiceAssistant", [](ServiceAssistant& c, Engine::FieldReader& f) {
            f.Read("switchedOn", c.switchedOn);
            f.Read("androidPackage", c.androidPackage);
            f.Read("webLink", c.webLink);
        });
        RegisterServiceOperations();
        registry.Add<LocalizationAssistant>("LocalizationAssistant", ReadLocalization);
        registry.Add<DinaLabel>("DinaLabel", ReadLabel);
        registry.Add<LanguagesDropdownMenu>(
            "LanguagesDropdownMenu",
            [](LanguagesDropdownMenu& c, Engine::FieldReader& f) { f.Read("menu", c.menu); });
        RegisterDisplays(registry);
    });
}

} // namespace Zelk
