// The blockers' templates: what the board names exists with its component, and authoring mistakes are
// refused with the file, the template and the field.
#include "blockers/Block.h"
#include "blockers/BlockerWorld.h"
#include "blockers/Branch.h"
#include "blockers/Jam.h"
#include "blockers/Jelly.h"
#include "engine/ContentProblems.h"
#include "engine/PrefabLibrary.h"

#include <gtest/gtest.h>
#include <set>

namespace Zelk::Testing {
namespace {

// Blocker templates are checked from two sides. Small JSON texts with a mistake go through
// Problems, which parses them into a fresh library, checks that library against the shipped
// content and returns the lines both steps collected. ShippedContent comes first there, so
// GameStart::RegisterAll has run before the parse. The ShippedBlockers tests instead take real
// items from the catalogue of a loaded game scene and look at their components, pictures and
// lifetime.
std::vector<std::string> Problems(const std::string& text) {
    const Engine::Content& shipped = ShippedContent();
    Engine::PrefabLibrary library;
    Engine::ContentProblems problems;
    // The path serves as a label here, since the JSON is passed in as text. The expected lines
    // begin with the same path, so the two must change together.
    library.Parse("data/prefabs/blockers.json", text, problems);
    library.Check(shipped, problems);
    return problems.lines();
}

TEST(BlockerContent, AuthoringMistakesAreRefusedWithTheTemplateAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case holds a single mistake. List entries are counted from 0, so the misspelt second
    // sprite is reported as sprites[1]. In the last case 'Jelly' is an item of the catalogue but
    // not a sprite, and a sprite field must refuse it.
    const Case cases[] = {
        {R"([{"name": "B", "components": [{"type": "Block", "fields": {"level": 0}}]}])",
         "data/prefabs/blockers.json: prefab B: component Block: field level: a level starts at 1"},
        {R"([{"name": "J", "components": [{"type": "Jelly", "fields": {"level": -2}}]}])",
         "data/prefabs/blockers.json: prefab J: component Jelly: field level: a level starts at 1"},
        {R"([{"name": "B", "components": [{"type": "Block", "fields": {"crush_effect": "Dust"}}]}])",
         "data/prefabs/blockers.json: prefab B: component Block: field crush_effect: unknown prefab 'Dust'"},
        {R"([{"name": "B", "components": [{"type": "Block", "fields": {"sprites": ["Block1", "Blok2"]}}]}])",
         "data/prefabs/blockers.json: prefab B: component Block: field sprites[1]: unknown sprite 'Blok2'"},
        {R"([{"name": "M", "components": [{"type": "Jam", "fields": {"jamAsprite": "Jelly"}}]}])",
         "data/prefabs/blockers.json: prefab M: component Jam: field jamAsprite: unknown sprite 'Jelly'"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Problems(c.json);
        // Asking for exactly one line also shows that a mistake brings no follow-up problems, and
        // it guards the read of lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << c.json << "\n" << fmt::format("{}", fmt::join(lines, "\n"));
        EXPECT_EQ(lines[0], c.expected);
    }
}

struct ShippedBlockers : BlockerWorld {};

TEST_F(ShippedBlockers, EveryTemplateTheBoardNamesCarriesItsComponent) {
    ContentAssistant* catalogue = ContentAssistant::main;
    EXPECT_NE(catalogue->GetItem<Block>("Block"), nullptr);
    EXPECT_NE(catalogue->GetItem<Branch>("Branch"), nullptr);
    EXPECT_NE(catalogue->GetItem<Jam>("Jam"), nullptr);
    for (const char* effect : {"BlockCrushEffect", "BranchCrush", "JellyCrushEffect"})
        EXPECT_NE(catalogue->GetItem(effect), nullptr) << effect;
    // Every level a block can have shows its own picture.
    Block* block = catalogue->GetItem<Block>("Block");
    // One picture per level is not enough by itself, so the set then drops repeats: three entries
    // with two alike would leave 2 against 3 and fail.
    ASSERT_EQ(block->sprites.size(), static_cast<std::size_t>(block->GetLevels()));
    EXPECT_EQ(std::set<std::string>(block->sprites.begin(), block->sprites.end()).size(),
              block->sprites.size());
}

TEST_F(ShippedBlockers, CrushEffectsClearThemselvesAway) {
    Engine::GameObject* effect = ContentAssistant::main->GetItem("BlockCrushEffect");
    // The effect is left alone after it is made, so it has to remove itself. The Ref turns false
    // when that happens.
    const Engine::Ref<Engine::GameObject> ref = effect;
    EXPECT_TRUE(w.RunUntil([&] { return !ref; }, 300));
}

} // namespace
} // namespace Zelk::Testing
