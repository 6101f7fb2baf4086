// The catalogue: a fresh object per call from the shipped templates, nothing for an unknown name.
#include "blockers/BlockerComponents.h"
#include "board/BoardComponents.h"
#include "board/ContentAssistant.h"
#include "engine/Content.h"
#include "engine/EngineComponents.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "game/GameStart.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <set>

using namespace Engine;
using Zelk::ContentAssistant;

namespace {

// Holds the catalogue against the templates in the data directory. The fixture gives a world the
// content, loads the "game" scene, runs a frame and reads the catalogue through the static
// ContentAssistant::main; the tests then ask it for objects by name. The world and the expected
// names use the same Content object, so they cannot drift apart. The static main is the shared
// state: a catalogue that wakes takes it only while it is null, so a test that wants its own
// catalogue there must first destroy the scene's.
const Content& Shipped() {
    return Zelk::GameStart::LoadContent(ZELK_DATA_DIR);
}

struct Catalogue : ::testing::Test {
    const Content& content = Shipped();
    Zelk::Testing::TestWorld w;
    ContentAssistant* catalogue = nullptr;

    void SetUp() override {
        w.world.SetContent(&content);
        LoadScene("game");
        w.RunFrames(1);
        catalogue = ContentAssistant::main;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use catalogue without checking it.
        ASSERT_NE(catalogue, nullptr) << "the game scene brings the catalogue";
    }

    // A catalogue with an authored list, set before it wakes as the loader would.
    ContentAssistant* Authored(std::vector<Zelk::CItem> items) {
        GameObject* o = w.world.CreateObject("Authored");
        auto* c = static_cast<ContentAssistant*>(
            o->AttachComponent(std::make_unique<ContentAssistant>(), false, false));
        c->cItems = std::move(items);
        // No frame runs in here, so what callers read straight away, such as main, stack and the
        // size of content, has to be ready when this call returns.
        w.world.AwakeSubtree(o);
        return c;
    }
};

TEST_F(Catalogue, EveryShippedTemplateIsInTheCatalogueAndInstantiates) {
    // Equal sizes alone would not show a wrong name, so the loop below also asks for each template
    // by its name.
    EXPECT_EQ(catalogue->content.size(), content.prefabs().all().size());
    std::set<std::string> categories;
    for (const Zelk::CItem& entry : catalogue->cItems)
        categories.insert(entry.category);
    EXPECT_TRUE(categories.contains("chips")) << "an entry's category is its template file";
    for (const auto& prefab : content.prefabs().all()) {
        GameObject* o = catalogue->GetItem(prefab->name());
        ASSERT_NE(o, nullptr) << prefab->name();
        EXPECT_EQ(o->name, prefab->name());
        EXPECT_EQ(o->transform().parent(), nullptr);
    }
    // One object of each template is alive by now; the frames let them all run together.
    w.RunFrames(2);
}

TEST_F(Catalogue, EachCallMakesAFreshObjectThatNobodyElseUses) {
    GameObject* a = catalogue->GetItem("SimpleChipRed");
    GameObject* b = catalogue->GetItem("SimpleChipRed");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    a->GetComponent<SpriteRenderer>()->sprite = "ChipBlue";
    // Not the scale: a chip plays its "Awake" clip, which poses the scale, the moment it is made.
    a->transform().localPosition = {3, 3, 0};
    // Made after the change to a, so it shows that the template was not written to; b, made before
    // it, shows that two objects do not share state.
    GameObject* c = catalogue->GetItem("SimpleChipRed");
    EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite, "ChipRed");
    EXPECT_EQ(c->transform().localPosition, Vector3::zero());
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sprite, "ChipRed");
}

TEST_F(Catalogue, AnUnknownKeyGivesNothingAndCreatesNothing) {
    // Counted once before all five forms of the call, so a leftover object from any of them shows
    // at the end.
    const std::size_t objects = w.world.objectCount();
    EXPECT_EQ(catalogue->GetItem("SimpleChipPink"), nullptr);
    EXPECT_EQ(catalogue->GetItem("SimpleChipPink", Vector3(1, 2, 0)), nullptr);
    EXPECT_EQ(catalogue->GetItem("SimpleChipPink", Vector3(1, 2, 0), 90), nullptr);
    EXPECT_EQ(catalogue->GetItem<SpriteRenderer>("SimpleChipPink"), nullptr);
    EXPECT_EQ(catalogue->GetItem<SpriteRenderer>("SimpleChipPink", Vector3(1, 2, 0)), nullptr);
    EXPECT_EQ(w.world.objectCount(), objects);
}

TEST_F(Catalogue, PlacedAndTypedFormsPlaceTheNewObjectAndReturnItsComponent) {
    GameObject* placed = catalogue->GetItem("Wall", Vector3(1, -2, 0));
    EXPECT_EQ(placed->transform().position(), Vector3(1, -2, 0));
    GameObject* turned = catalogue->GetItem("Wall", Vector3(0, 3, 0), 90);
    EXPECT_EQ(turned->transform().position(), Vector3(0, 3, 0));
    EXPECT_FLOAT_EQ(turned->transform().rotation(), 90);

    auto* stone = catalogue->GetItem<SpriteRenderer>("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->sprite, "Stone");
    auto* sugar = catalogue->GetItem<SpriteRenderer>("Sugar", Vector3(4, 4, 0));
    ASSERT_NE(sugar, nullptr);
    EXPECT_EQ(sugar->transform().position(), Vector3(4, 4, 0));
}

TEST_F(Catalogue, StartingUpMakesTheStackChildAndOnlyTheFirstCatalogueBecomesMain) {
    ASSERT_TRUE(catalogue->stack);
    EXPECT_EQ(catalogue->stack->name, "Stack");
    EXPECT_EQ(catalogue->stack->transform().parent(), &catalogue->transform());

    ContentAssistant* second = Authored({{"Stone", "blocks"}});
    EXPECT_EQ(ContentAssistant::main, catalogue);
    // Only the catalogue that becomes main fills its content: the listed Stone is ignored here,
    // yet the stack child is still made.
    EXPECT_TRUE(second->content.empty());
    EXPECT_TRUE(second->stack);
}

TEST_F(Catalogue, AnAuthoredListIsTheWholeCatalogue) {
    Destroy(&catalogue->gameObject());
    // The destroyed catalogue has to be gone, and main null again, before the authored one wakes,
    // or the new one would not become main.
    w.RunFrames(1);
    EXPECT_EQ(ContentAssistant::main, nullptr);
    ContentAssistant* authored = Authored({{"Stone", "blocks"}, {"Stone", "again"}, {"Wall", "board"}});
    EXPECT_EQ(ContentAssistant::main, authored);
    EXPECT_EQ(authored->content.size(), 2u) << "a name listed twice counts once";
    EXPECT_NE(authored->GetItem("Stone"), nullptr);
    // A shipped template that the list leaves out cannot be had: the list replaces the templates
    // and does not add to them.
    EXPECT_EQ(authored->GetItem("SimpleChipRed"), nullptr);
}

TEST(CatalogueWorlds, ANewWorldStartsWithoutACatalogue) {
    const Content& content = Shipped();
    {
        // The inner scope ends this world before the next one is built, so main has to be cleared
        // with it.
        Zelk::Testing::TestWorld w;
        w.world.SetContent(&content);
        LoadScene("game");
        w.RunFrames(1);
        EXPECT_NE(ContentAssistant::main, nullptr);
    }
    Zelk::Testing::TestWorld next;
    EXPECT_EQ(ContentAssistant::main, nullptr);
}

} // namespace
