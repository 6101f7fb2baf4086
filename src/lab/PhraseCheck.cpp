/*
 * Gathers what the content asks of its phrase files, then holds the file of each offered language
 * against it. Walk goes down an object tree and hands its components to Collect, which fills one
 * shared Usage with the keys in use and the languages on offer. All trees are walked before the
 * first file is opened, because the languages come from a component inside them and a key found
 * later would go unchecked. Findings are added to the caller's report, so one bad file does not
 * stop the rest.
 */
#include "lab/PhraseCheck.h"

#include "engine/Content.h"
#include "engine/Resources.h"
#include "engine/SystemLanguage.h"
#include "ui/INeedLocalization.h"
#include "ui/LocalizationAssistant.h"
#include "ui/PhraseDocument.h"

#include <fmt/format.h>
#include <map>
#include <set>

namespace Zelk::Lab {

namespace {

// The map is sorted by key, so the missing phrases of a file are reported in the same order
// whatever order the trees were walked in.
struct Usage {
    std::map<std::string, std::string> keys; // key → the first component that uses it
    std::vector<Engine::SystemLanguage> offered;
    std::string offeredBy;
};

void Collect(const Engine::PrefabComponent& component, Usage& usage) {
    const nlohmann::json& fields = component.fields;
    const std::string& type = component.type->name;
    // A label counts only with `localized` true, and an absent flag reads as false: a key left on
    // a plain label asks for no phrase.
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

} // namespace

void CheckPhrases(const Engine::Content& content, const std::filesystem::path& dataDir, CheckReport& report,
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

    const Engine::Resources resources(dataDir);
    // When no component offers a language this loop has no turn, and the collected keys are
    // compared with nothing.
    for (const Engine::SystemLanguage language : usage.offered) {
        const std::string name = LocalizationAssistant::ResourceName(language);
        const std::string file = (dataDir / name).generic_string();
        const std::optional<std::string> text = resources.LoadText(name);
        if (!text) {
            report.errors.push_back(fmt::format("{}: offers {}, but there is no phrase file {}",
                                                usage.offeredBy, Engine::SystemLanguages::ToString(language),
                                                file));
            continue;
        }
        const PhraseDocument document = PhraseDocument::Parse(*text, file);
        report.errors.insert(report.errors.end(), document.problems.begin(), document.problems.end());
        // A file with problems that still gave some phrases goes on to the key check. Without any
        // phrases, 200 used keys would add 200 lines that all have the same cause.
        if (!document.problems.empty() && document.phrases.empty())
            continue; // one line about the broken file says it all
        for (const auto& [key, user] : usage.keys)
            if (!document.phrases.contains(key))
                report.errors.push_back(
                    fmt::format("{}: no phrase for key '{}' (used by {})", file, key, user));
    }
}

} // namespace Zelk::Lab
