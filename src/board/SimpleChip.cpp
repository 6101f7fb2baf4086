/*
 * Offers its own chip as the one endangered and plays that chip's removal. Destroying marks the
 * chip busy, waits a tenth of a second, takes it off its parent and lets it go again. While its
 * colour is still counted it then flies to a target object, and only after that does the closing
 * clip run.
 */
#include "board/SimpleChip.h"

#include "audio/AudioAssistant.h"
#include "board/Chip.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"

#include <string>

namespace Zelk {

void SimpleChip::Awake() {
    chip_ = GetComponent<Chip>();
}

ChipList& SimpleChip::GetDangeredChips(ChipList& stack) {
    if (chip_)
        stack.push_back(chip_.get());
    return stack;
}

Engine::Vector3 SimpleChip::TargetPosition(const Engine::GameObject& target) {
    if (const auto* rect = target.GetComponent<Engine::RectTransform>())
        if (const Engine::Camera* camera = Engine::Camera::main()) {
            Engine::Vector3 p = camera->ScreenToWorldPoint(rect->ScreenPosition());
            // The depth the camera gives back is dropped, so the flight ends at z 0.
            p.z = 0;
            return p;
        }
    return target.transform().position();
}

Engine::Routine SimpleChip::Destroying() {
    Chip* c = chip_.get();
    if (!c)
        co_return;
    c->SetBusy(true);
    AudioAssistant::Shot("ChipCrush");
    co_await Engine::Seconds(0.1);
    c->ParentRemove();
    c->SetBusy(false);

    const SessionAssistant* session = SessionAssistant::main;
    // The colour test comes first because the id serves as an array index only for a coloured
    // chip.
    if (c->IsColored() && session && session->countOfEachTargetCount[static_cast<std::size_t>(c->id)] > 0) {
        const std::string name =
            std::string("ColorTargetItem") + Chip::chipTypes[static_cast<std::size_t>(c->id)];
        Engine::Ref<Engine::GameObject> target = world().Find(name);
        if (target) {
            for (auto* sr : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
                sr->sortingLayerName = "UI";
                sr->sortingOrder = 10;
            }
            // Progress per second: 1.0 takes about a second, 1.8 about 0.56. Unscaled time keeps
            // the flight going at a time scale of zero.
            const float speed = Engine::Random::Range(1.0f, 1.8f);
            float t = 0;
            const Engine::Vector3 start = transform().position();
            const Engine::Vector3 end = TargetPosition(*target);
            while (t < 1) {
                transform().SetPosition(start + (end - start) * EasingFunctions::easeInOutQuad(t));
                t += Engine::Time::unscaledDeltaTime() * speed;
                co_await Engine::NextFrame();
            }
            // The last step drawn had t below 1, so the chip is set on the target here, with the
            // reference and position read afresh after the waits.
            if (target)
                transform().SetPosition(TargetPosition(*target));
        }
    }

    c->Play("Destroying");
    while (chip_ && chip_->IsPlaying("Destroying"))
        co_await Engine::NextFrame();
}

} // namespace Zelk
