/*
 * Carries the life cycle shared by the aimed boosters. Enabling the object takes touch control
 * away if asked and starts the derived Logic routine; a page change or Finish leads to Leave,
 * which cleans up and destroys the object. Control is also given back on disabling and
 * destruction, so it does not stay off after an end that bypassed Leave.
 */
#include "boosters/IBoosterLogic.h"

#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "ui/UIAssistant.h"

namespace Zelk {

void IBoosterLogic::Awake() {
    const Engine::Ref<IBoosterLogic> self = this;
    pageToken_ = UIAssistant::onShowPage.AddListener([self](const std::string&) {
        if (IBoosterLogic* logic = self.get())
            logic->Leave();
    });
}

void IBoosterLogic::Leave() {
    // Finish can get here twice, through the page event that ShowPage raises and then directly.
    // The flag goes up before Disable, so cleanup runs once.
    if (left_)
        return;
    left_ = true;
    Disable();
    UIAssistant::onShowPage.RemoveListener(pageToken_);
    pageToken_ = 0;
    if (controlOff_)
        SwitchControl(true);
    Engine::Destroy(&gameObject());
}

void IBoosterLogic::Finish() {
    if (UIAssistant::main)
        UIAssistant::main->ShowPage("Field");
    Leave();
}

void IBoosterLogic::SwitchControl(bool on) {
    ControlAssistant* control = ControlAssistant::main;
    if (!control)
        return;
    control->SetEnabled(on);
    // Remembers that this object took control away, so the other methods give back only what it
    // took. Without a control assistant the flag stays as it was.
    controlOff_ = !on;
}

void IBoosterLogic::OnEnable() {
    if (turnOffController)
        SwitchControl(false);
    StartCoroutine(Logic());
}

void IBoosterLogic::OnDisable() {
    if (controlOff_)
        SwitchControl(true);
}

void IBoosterLogic::OnDestroy() {
    if (controlOff_)
        SwitchControl(true);
    if (pageToken_ != 0)
        UIAssistant::onShowPage.RemoveListener(pageToken_);
    pageToken_ = 0;
}

bool IBoosterLogic::Tapped() {
    if (Engine::Input::GetMouseButtonDown(0))
        return true;
    return Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Ended;
}

Slot* IBoosterLogic::TappedSlot() {
    return Tapped() && ControlAssistant::main ? ControlAssistant::main->GetSlotFromTouch() : nullptr;
}

void IBoosterLogic::ShowPart(Engine::Animation* part, Engine::Vector3 position, float rotation) {
    if (!part)
        return;
    part->gameObject().SetActive(true);
    part->transform().SetPosition(position);
    part->transform().localRotation = rotation;
    part->Play();
}

void IBoosterLogic::HidePart(Engine::Animation* part) {
    if (part)
        part->gameObject().SetActive(false);
}

Engine::Routine IBoosterLogic::PlayToEnd(Engine::Ref<Engine::Animation> part) {
    while (part && part->IsPlaying())
        co_await Engine::NextFrame();
    HidePart(part.get());
}

} // namespace Zelk
