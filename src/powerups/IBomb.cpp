/*
 * Holds what the power-up kinds share: the link to their chip, the event of their birth, and thin
 * calls into the field, animation, session and catalogue objects. Awake stores the chip and the
 * event, and the later steps of a blast read them. The calls check that their object exists, so
 * without it they do nothing or return a neutral value.
 */
#include "powerups/IBomb.h"

#include "audio/AudioAssistant.h"
#include "blockers/Jam.h"
#include "board/AnimationAssistant.h"
#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/SimpleChip.h"
#include "board/Slot.h"
#include "core/LevelProfile.h"
#include "engine/Animation.h"
#include "engine/World.h"
#include "session/SessionAssistant.h"

namespace Zelk {

void IBomb::Awake() {
    // Looked up only here, so the Chip has to be on the object before this component wakes.
    chip_ = GetComponent<Chip>();
    birth = EventCount();
    if (const std::string sound = CreationSound(); !sound.empty())
        AudioAssistant::Shot(sound);
}

// Without a level the size is 0 × 0, so InsideBoard refuses every cell and loops over the board do
// nothing.
int2 IBomb::BoardSize() {
    const LevelProfile* level = LevelProfile::main.get();
    return level ? int2(level->width, level->height) : int2(0, 0);
}

std::vector<Chip*> IBomb::PlainChips() {
    std::vector<Chip*> chips;
    for (SimpleChip* simple : Engine::World::Current().FindObjectsOfType<SimpleChip>())
        if (Chip* c = simple->chip())
            chips.push_back(c);
    return chips;
}

Engine::Color IBomb::ColourOf(std::int32_t id) {
    return id >= 0 && id <= 5 ? Chip::colors[static_cast<std::size_t>(id)] : Engine::Color::white();
}

double IBomb::SlotsPerColour() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->colorCount <= 0)
        return 0;
    // Left unrounded for the caller: 70 cells and 4 colours give 17.5.
    return static_cast<double>(Slot::all.size()) / level->colorCount;
}

bool IBomb::InsideBoard(int2 coord) {
    const int2 size = BoardSize();
    return coord.x >= 0 && coord.y >= 0 && coord.x < size.x && coord.y < size.y;
}

// On true the caller must return without starting its blast. Clearing the flag lets a later event
// destroy the chip.
bool IBomb::BornThisEvent() {
    if (birth != EventCount())
        return false;
    if (Chip* c = chip())
        c->destroying = false;
    return true;
}

Slot* IBomb::OwnSlot() const {
    const Chip* c = chip_.get();
    return c ? c->slot.get() : nullptr;
}

int2 IBomb::OwnCoord() const {
    const Slot* s = OwnSlot();
    return s ? s->coord : int2::Null;
}

// Without jam in the cell the chip keeps the type it already carries from an earlier hit.
void IBomb::TakeOwnJam() {
    Slot* s = OwnSlot();
    if (Chip* c = chip(); c && s && s->jam)
        c->jamType = Jam::GetType(s);
}

void IBomb::HitChip(Slot* slot, float score) {
    Chip* target = slot ? slot->chip() : nullptr;
    if (!target)
        return;
    // Score and jam go on first, so they are in place when the destruction starts.
    target->SetScore(score);
    if (const Chip* own = chip())
        target->jamType = own->jamType;
    target->DestroyChip();
}

void IBomb::BlockCrush(int2 coord, bool radius, bool force) {
    if (FieldAssistant* field = FieldAssistant::main)
        field->BlockCrush(coord, radius, force);
}

void IBomb::JellyCrush(int2 coord) {
    if (FieldAssistant* field = FieldAssistant::main)
        field->JellyCrush(coord);
}

void IBomb::Explode(Engine::Vector3 center, float radius, float force) {
    if (AnimationAssistant* animation = AnimationAssistant::main)
        animation->Explode(center, radius, force);
}

void IBomb::EventCounter() {
    if (SessionAssistant* session = SessionAssistant::main)
        session->EventCounter();
}

std::int32_t IBomb::EventCount() {
    const SessionAssistant* session = SessionAssistant::main;
    return session ? session->eventCount : 0;
}

// Null when there is no catalogue or it yields no item, so callers have to check before using the
// effect.
Engine::GameObject* IBomb::CreateEffect(std::string_view name, Engine::Vector3 position) {
    ContentAssistant* catalogue = ContentAssistant::main;
    Engine::GameObject* effect = catalogue ? catalogue->GetItem(name, position) : nullptr;
    if (!effect)
        return nullptr;
    if (Slot::folder)
        effect->transform().SetParent(&Slot::folder->transform(), true);
    if (auto* animation = effect->GetComponent<Engine::Animation>())
        animation->Play();
    return effect;
}

// Checks chip_ afresh each frame, so the wait also ends when the chip is gone, and it ends at once
// if the clip is not playing. `clip` is taken by value because a reference could dangle while the
// routine is suspended.
Engine::Routine IBomb::WhilePlaying(std::string clip) {
    while (chip_ && (clip.empty() ? chip_->IsPlaying() : chip_->IsPlaying(clip)))
        co_await Engine::NextFrame();
}

} // namespace Zelk
