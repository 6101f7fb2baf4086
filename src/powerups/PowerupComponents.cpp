/*
 * Connects the power-up classes to two name-keyed tables, the component registry and the mix
 * operations. A registry entry may carry a reader that fills a new component's fields from data;
 * kinds without one keep the defaults of their class. A mix operation takes the two chips, finds
 * the component of its kind on the first and hands it the second. The tables are filled together,
 * once per process.
 */
#include "powerups/PowerupComponents.h"

#include "board/Chip.h"
#include "core/Utils.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/World.h"
#include "powerups/ColorBomb.h"
#include "powerups/CrossBomb.h"
#include "powerups/Ladybird.h"
#include "powerups/Lightning.h"
#include "powerups/RainbowHeart.h"
#include "powerups/SimpleBomb.h"
#include "powerups/UltraColorBomb.h"
#include "session/Mix.h"

#include <array>
#include <mutex>
#include <utility>

namespace Zelk {

namespace {

// A mix runs on the primary's own logic; a primary without that logic (a row pairing the wrong kinds)
// does nothing, as an unknown name would.
// Registers the operation of the mix table's list that `Kind` offers.
template <class Kind, void (Kind::*Operation)(Chip&)> void AddMix(const char* name) {
    Mix::AddOperation(name, [](Chip& primary, Chip& secondary) {
        if (Kind* kind = primary.GetComponent<Kind>())
            (kind->*Operation)(secondary);
    });
}

void ReadSides(Engine::FieldReader& f, std::vector<Side>& sides) {
    // Without the key the caller's list stays as it was; a key with an empty list clears it.
    if (!f.Has("sides"))
        return;
    std::vector<std::string> names;
    f.Read("sides", names);
    // Collected apart from `sides`, so an unknown name leaves the earlier list whole instead of
    // half replaced.
    std::vector<Side> read;
    for (const std::string& name : names) {
        const auto it = std::find_if(Utils::straightSides.begin(), Utils::straightSides.end(),
                                     [&](Side s) { return name == Utils::SideName(s); });
        if (it == Utils::straightSides.end()) {
            f.Problem("sides", "'" + name + "' is not one of Top, Bottom, Right, Left");
            return;
        }
        // Repeats are dropped and the order of first mention is kept: Top, Left, Top gives Top,
        // Left.
        if (std::find(read.begin(), read.end(), *it) == read.end())
            read.push_back(*it);
    }
    sides = read;
}

} // namespace

void RegisterPowerupComponents() {
    static std::once_flag once;
    // Later calls do nothing, and a call from another thread meanwhile waits until both tables are
    // filled.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<SimpleBomb>("SimpleBomb");
        registry.Add<CrossBomb>("CrossBomb", [](CrossBomb& c, Engine::FieldReader& f) {
            f.Read("type", c.type);
            ReadSides(f, c.sides);
        });
        registry.Add<ColorBomb>("ColorBomb",
                                [](ColorBomb& c, Engine::FieldReader& f) { f.Read("color", c.color); });
        registry.Add<UltraColorBomb>("UltraColorBomb");
        registry.Add<RainbowHeart>("RainbowHeart");
        registry.Add<Ladybird>("Ladybird", [](Ladybird& c, Engine::FieldReader& f) {
            f.Read("directionSprite", c.directionSprite);
        });
        // The two ends and the colour are not read here, since CreateLightning is given them for
        // each line.
        registry.Add<Lightning>("Lightning", [](Lightning& c, Engine::FieldReader& f) {
            f.Read("bend", c.bend);
            f.Read("sortingLayer", c.sortingLayer);
            f.Read("sortingOrder", c.sortingOrder);
            f.Read("frequency", c.frequency);
        });

        // The name, not the kind, selects the operation: CrossBomb offers three, and all of them
        // run on the primary's CrossBomb.
        AddMix<SimpleBomb, &SimpleBomb::SimpleMix>("SimpleMix");
        AddMix<CrossBomb, &CrossBomb::CrossSimpleMix>("CrossSimpleMix");
        AddMix<CrossBomb, &CrossBomb::CrossMix>("CrossMix");
        AddMix<CrossBomb, &CrossBomb::LineMix>("LineMix");
        AddMix<ColorBomb, &ColorBomb::ColorMix>("ColorMix");
        AddMix<UltraColorBomb, &UltraColorBomb::UltraColorMix>("UltraColorMix");
        AddMix<RainbowHeart, &RainbowHeart::RainbowMix>("RainbowMix");
        AddMix<Ladybird, &Ladybird::LadybirdsMix>("LadybirdsMix");
    });
}

} // namespace Zelk
