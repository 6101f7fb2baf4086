/*
 * Decides at the start of the first scene whether the player still has to answer. A stored answer
 * leads straight on, otherwise the menu opens and a ConsentAnswer button passes its value to the
 * consent component, which stores it and goes on.
 */
#include "ads/GDPRConsent.h"

#include "ads/AdsManager.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void GDPRConsent::Start() {
    Engine::KeyValueStore& store = world().store();
    if (resetAll) {
        spdlog::warn("resetAll is set: the device store is erased");
        store.DeleteAll();
        store.Save();
    }
    if (store.GetInt(kAnswered, 0) == kAnsweredValue) {
        GoOn();
        return;
    }
    if (gdprMenu)
        gdprMenu->SetActive(true);
}

void GDPRConsent::SetGdprConsentValue(int val) {
    Engine::KeyValueStore& store = world().store();
    // Stored before GoOn, because the manager created there reads the consent for its first
    // request.
    store.SetInt(kConsent, val);
    store.SetInt(kAnswered, kAnsweredValue);
    store.Save();
    GoOn();
}

void GDPRConsent::GoOn() {
    // The manager outlives scene changes, so a return to this scene must not create a second one.
    if (!AdsManager::instance) {
        const Engine::Content* content = world().content();
        const Engine::Prefab* prefab = content ? content->FindPrefab(adsManager) : nullptr;
        if (prefab)
            prefab->Instantiate(world());
        else
            spdlog::debug("GDPRConsent: no template '{}'", adsManager);
    }
    Engine::LoadScene(nextScene);
}

void ConsentAnswer::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!button)
        return;
    button->AddListener([this] {
        // The search begins at the button's own object and climbs to the nearest consent
        // component; without one the click does nothing.
        for (Engine::Transform* t = &transform(); t; t = t->parent())
            if (auto* consent = t->gameObject().GetComponent<GDPRConsent>()) {
                consent->SetGdprConsentValue(value);
                return;
            }
    });
}

} // namespace Zelk
