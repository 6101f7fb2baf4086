#include "blockers/Jam.h"

#include "audio/AudioAssistant.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

#include <fmt/format.h>

namespace Zelk {

std::string Jam::GetType(const Slot* slot) {
    if (!slot || !slot->jam)
        return {};
    return slot->jam->type;
}

void Jam::JamIt(Slot* slot, const std::string& jamType) {
    if (!slot || jamType.empty())
        return;
    Jam* old = slot->jam.get();
    if (old && old->type == jamType)
        return;
    // The new coat first: a catalogue without "Jam" then leaves the old one where it was.
    if (AddNew(slot, jamType) && old)
        Engine::Destroy(&old->gameObject());
}

Jam* Jam::AddNew(Slot* slot, const std::string& type) {
    if (!slot || !ContentAssistant::main)
        return nullptr;
    Engine::GameObject* object = ContentAssistant::main->GetItem("Jam");
    if (!object)
        return nullptr;
    Jam* jam = object->GetComponent<Jam>();
    if (!jam) {
        // A template without the component would leave a stray object the cell never knows about.
        Engine::Destroy(object);
        return nullptr;
    }
    jam->type = type;
    Engine::Transform& t = jam->transform();
    t.SetParent(&slot->transform(), false);
    t.localPosition = {};
    jam->gameObject().name = fmt::format("Jam_{}x{}", slot->x(), slot->y());
    slot->jam = jam;
    return jam;
}

void Jam::Start() {
    // The type is set just after the object is made, so the picture waits for the first frame.
    if (type == kJamA)
        if (auto* sr = GetComponentInChildren<Engine::SpriteRenderer>(true); sr && !jamAsprite.empty())
            sr->sprite = jamAsprite;
    AudioAssistant::Shot("WeedCreate");
}

} // namespace Zelk
