/*
 * Ties the text name of each board component to its class and, where the class has authored
 * fields, to a small function that copies them from a FieldReader into the component. Registration
 * only hands these functions over; they do their work later, when a component's data is read. They
 * capture nothing, so each depends only on the component and reader passed to it. A field with no
 * line here is not read from content and keeps its member initialiser. Values that need more than
 * a plain copy are checked on the way, with faults reported through the reader under the field's
 * key.
 */
#include "board/BoardComponents.h"

#include "board/AnimationAssistant.h"
#include "board/AnimationSpeed.h"
#include "board/Chip.h"
#include "board/ChipAnimationEvent.h"
#include "board/ContentAssistant.h"
#include "board/ControlAssistant.h"
#include "board/FieldArea.h"
#include "board/FieldAssistant.h"
#include "board/FieldBackground.h"
#include "board/GameCamera.h"
#include "board/Gradient.h"
#include "board/LinearAnimatior.h"
#include "board/ParticleEffect.h"
#include "board/SetSortingLayer.h"
#include "board/SimpleChip.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/StoneChip.h"
#include "board/SugarChip.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SortingLayer.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

namespace {

// A drawing layer must be one of the fixed layers; at play an unknown one would silently draw as "Default".
void ReadLayerName(Engine::FieldReader& f, std::string_view field, std::string& value) {
    // Reads into a copy, so that a refused name leaves the component with the layer it already
    // had.
    std::string read = value;
    f.Read(field, read);
    // Only a name that differs from the current one is looked up: the component's own default is
    // accepted without a check, and so is content that repeats it.
    if (read != value && !Engine::SortingLayer::Find(read)) {
        f.Problem(field, "unknown sorting layer '" + read + "'");
        return;
    }
    value = read;
}

} // namespace

void RegisterBoardComponents() {
    // Shared by all callers: one that arrives while the first is still registering waits for it to
    // finish, so nobody returns to a half-filled registry. An exception would leave the flag unset
    // and the next call would start again from the top.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<ContentAssistant>("ContentAssistant", [](ContentAssistant& c, Engine::FieldReader& f) {
            f.ReadList("cItems", c.cItems, [](CItem& entry, Engine::FieldReader& e) {
                // The check has no return of its own; the entry's fields are read below either
                // way.
                if (!e.Has("item"))
                    e.Problem("item", "an entry needs the name of a template");
                e.ReadPrefab("item", entry.item);
                e.Read("category", entry.category);
            });
        });

        // The live board: cells and their movers, chips and their kinds, and the services that build and
        // animate the board.
        registry.Add<FieldAssistant>("FieldAssistant");
        // Entries without a function, like this one, take no authored fields.
        registry.Add<AnimationAssistant>("AnimationAssistant");
        registry.Add<Slot>("Slot");
        registry.Add<SlotGravity>("SlotGravity");
        registry.Add<SlotTeleport>("SlotTeleport",
                                   [](SlotTeleport& c, Engine::FieldReader& f) { f.Read("delay", c.delay); });
        registry.Add<SlotGenerator>(
            "SlotGenerator", [](SlotGenerator& c, Engine::FieldReader& f) { f.Read("delay", c.delay); });
        registry.Add<Chip>("Chip", [](Chip& c, Engine::FieldReader& f) {
            f.Read("id", c.id);
            // Tests the id after the read, so it judges what the chip will really hold, the
            // default 0 included. For example -1 and 5 pass the range, 10 passes as
            // universalColorId, and 6 or 7 is reported. Outside checking an odd id is kept as it
            // is, and IsColored, IsUniversalColor and IsUncolored all answer false for it.
            if (f.checking() && !(c.id >= -1 && c.id <= 5) && c.id != Chip::universalColorId)
                f.Problem("id", "a colour id is -1, 0 … 5 or 10");
            // Fills clipList, not clips: Chip::Awake resolves the entries once, so they have to be
            // in place before it runs. Of two entries with the same name, the later one that
            // resolves wins there.
            f.ReadList("clips", c.clipList, [](Chip::Clip& entry, Engine::FieldReader& e) {
                if (!e.Has("name"))
                    e.Problem("name", "a clip entry needs the name the chip plays it by");
                e.Read("name", entry.name);
                // May stay empty: Chip::Awake skips an entry whose clip is empty or not found, and
                // playing that name then does nothing.
                e.ReadClip("clip", entry.clip);
            });
        });
        // Chip::Awake takes the first component implementing IChipLogic as the chip's behaviour,
        // so an object carrying two would use just the one that comes first in its component list.
        registry.Add<SimpleChip>("SimpleChip");
        registry.Add<StoneChip>("StoneChip");
        registry.Add<SugarChip>("SugarChip");
        registry.Add<ControlAssistant>("ControlAssistant", [](ControlAssistant& c, Engine::FieldReader& f) {
            f.Read("controlCamera", c.controlCamera);
            f.Read("isMobilePlatform", c.isMobilePlatform);
        });

        // Camera framing and the visual effect components.
        registry.Add<FieldArea>("FieldArea",
                                [](FieldArea& c, Engine::FieldReader& f) { f.Read("rect", c.rect); });
        registry.Add<GameCamera>("GameCamera",
                                 [](GameCamera& c, Engine::FieldReader& f) { f.Read("cam", c.cam); });
        registry.Add<FieldBackground>("FieldBackground", [](FieldBackground& c, Engine::FieldReader& f) {
            f.Read("image", c.image);
            f.Read("aspect", c.aspect);
        });
        registry.Add<ParticleEffect>("ParticleEffect", [](ParticleEffect& c, Engine::FieldReader& f) {
            // The order below is read even when the layer name is refused.
            ReadLayerName(f, "sortingLayer", c.sortingLayer);
            f.Read("sortingOrder", c.sortingOrder);
            f.Read("killAfterLifetime", c.killAfterLifetime);
        });
        registry.Add<SetSortingLayer>("SetSortingLayer", [](SetSortingLayer& c, Engine::FieldReader& f) {
            // The table holds the spellings content may use, apart from the C++ names: a new
            // enumerator needs a row here before content can choose it.
            f.ReadEnum("type", c.type,
                       {{"Mesh", SortingLayerType::Mesh},
                        {"Particle", SortingLayerType::Particle},
                        {"Trail", SortingLayerType::Trail}});
            ReadLayerName(f, "sortingLayerName", c.sortingLayerName);
            f.Read("sortingOrder", c.sortingOrder);
        });
        registry.Add<AnimationSpeed>("AnimationSpeed", [](AnimationSpeed& c, Engine::FieldReader& f) {
            f.Read("speed", c.speed);
            // A fraction, not seconds: 0.25 on a clip of 2 seconds starts it 0.5 seconds in.
            f.Read("offset", c.offset);
            f.Read("realTimeScale", c.realTimeScale);
        });
        registry.Add<LinearAnimatior>("LinearAnimatior", [](LinearAnimatior& c, Engine::FieldReader& f) {
            // The offsets are left out: they are taken from the object's own pose when it is created.
            f.Read("rotZ", c.rotZ);
            f.Read("rotZampl", c.rotZampl);
            f.Read("rotZfreq", c.rotZfreq);
            f.Read("rotZphase", c.rotZphase);
            f.Read("rotZvelocity", c.rotZvelocity);
            // The groups are not alike: rotation has both a phase and a velocity, size has a phase
            // but no velocity, and position has a velocity but no phase.
            f.Read("sizeX", c.sizeX);
            f.Read("sizeXampl", c.sizeXampl);
            f.Read("sizeXfreq", c.sizeXfreq);
            f.Read("sizeXphase", c.sizeXphase);
            f.Read("sizeY", c.sizeY);
            f.Read("sizeYampl", c.sizeYampl);
            f.Read("sizeYfreq", c.sizeYfreq);
            f.Read("sizeYphase", c.sizeYphase);
            f.Read("posX", c.posX);
            f.Read("posXampl", c.posXampl);
            f.Read("posXfreq", c.posXfreq);
            f.Read("posXvelocity", c.posXvelocity);
            f.Read("posY", c.posY);
            f.Read("posYampl", c.posYampl);
            f.Read("posYfreq", c.posYfreq);
            f.Read("posYvelocity", c.posYvelocity);
        });
        registry.Add<ChipAnimationEvent>("ChipAnimationEvent");
        registry.Add<Gradient>("Gradient", [](Gradient& c, Engine::FieldReader& f) {
            // The keys of this component begin with capitals, as its members do, unlike those of
            // the other components.
            f.ReadEnum("GradientType", c.GradientType,
                       {{"Vertical", Gradient::Type::Vertical}, {"Horizontal", Gradient::Type::Horizontal}});
            f.Read("Offset", c.Offset);
            f.Read("StartColor", c.StartColor);
            f.Read("EndColor", c.EndColor);
        });
    });
}

} // namespace Zelk
