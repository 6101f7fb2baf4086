/*
 * Registers, under each type's name, a callback that copies authored fields from a reader into the
 * component. Run-time state such as slot, destroying and eventCountBorn is not read here. The four
 * types with levels share one helper that also checks the range.
 */
#include "blockers/BlockerComponents.h"

#include "blockers/Block.h"
#include "blockers/Branch.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "blockers/Weed.h"
#include "engine/Animation.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

namespace {

void ReadLevel(Engine::FieldReader& f, std::int32_t& level) {
    f.Read("level", level);
    // Only a checking read reports a level of 0 or less; the value stays in the component either
    // way.
    if (f.checking() && level < 1)
        f.Problem("level", "a level starts at 1");
}

} // namespace

void RegisterBlockerComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        registry.Add<Block>("Block", [](Block& c, Engine::FieldReader& f) {
            ReadLevel(f, c.level);
            f.ReadSprite("sprites", c.sprites);
            // Block::Initialize looks for sr and anim itself when these are left unset.
            f.Read("sr", c.sr);
            f.Read("anim", c.anim);
            f.ReadPrefab("crush_effect", c.crush_effect);
        });
        registry.Add<Branch>("Branch", [](Branch& c, Engine::FieldReader& f) { ReadLevel(f, c.level); });
        registry.Add<Weed>("Weed", [](Weed& c, Engine::FieldReader& f) {
            ReadLevel(f, c.level);
            f.Read("anim", c.anim);
            f.ReadPrefab("crush_effect", c.crush_effect);
        });
        registry.Add<Jelly>("Jelly", [](Jelly& c, Engine::FieldReader& f) {
            ReadLevel(f, c.level);
            f.ReadSprite("sprites", c.sprites);
            f.Read("sr", c.sr);
            f.Read("anim", c.anim);
            f.ReadPrefab("crush_effect", c.crush_effect);
        });
        // A jam has no level, and Jam::AddNew overwrites the type read here with the one it is
        // given.
        registry.Add<Jam>("Jam", [](Jam& c, Engine::FieldReader& f) {
            f.Read("type", c.type);
            f.ReadSprite("jamAsprite", c.jamAsprite);
            f.ReadPrefab("crush_effect", c.crush_effect);
        });
    });
}

} // namespace Zelk
