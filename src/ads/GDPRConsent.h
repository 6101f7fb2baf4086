#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace Zelk {

// The first scene: asks once whether advertisements may be personalised, keeps the answer, creates the
// advertising manager and goes on to the game scene.
class GDPRConsent : public Engine::Component {
public:
    // The template the advertising manager is made from.
    std::string adsManager = "AdsManager";
    Engine::Ref<Engine::GameObject> gdprMenu;
    // A development switch: erases the whole device store (profile and settings) on every start.
    bool resetAll = false;
    // The scene that follows this one.
    std::string nextScene = "game";

    static constexpr const char* kAnswered = "GDPR";
    static constexpr const char* kConsent = "GDPRConsent";
    static constexpr int kAnsweredValue = 3;

    void SetGdprConsentValue(int val);

protected:
    void Start() override;

private:
    void GoOn();
};

// An answer button of the consent screen: a click gives its value to the consent component above it.
class ConsentAnswer : public Engine::Component {
public:
    int value = 0;

protected:
    void Awake() override;
};

} // namespace Zelk
