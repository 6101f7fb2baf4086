// Jam: coating cells by type, its object's name and picture, and spreading through destroyed chips.
#include "blockers/BlockerWorld.h"
#include "blockers/Jam.h"
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Zelk::Testing {
namespace {

// Jam's static functions are run on two cells, (3, 5) and (3, 4): AddNew makes a coat, JamIt keeps
// or replaces one, and GetType reads the type back. The x and y of a cell differ, so a name with
// the two swapped would be noticed. JamObjects counts the coats in the whole world, which shows an
// old one left behind even when the cell already points at the new one.
struct JamTest : BlockerWorld {
    void SetUp() override {
        BlockerWorld::SetUp();
        AddSlot({3, 5});
        AddSlot({3, 4});
        Slot::Initialize();
    }
    int JamObjects() const { return static_cast<int>(w.world.FindObjectsOfType<Jam>().size()); }
};

TEST_F(JamTest, NewJamIsNamedAfterItsCellAndSitsAtItsCentre) {
    Slot* cell = At({3, 5});
    Jam* jam = Jam::AddNew(cell, "Jam A");
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(jam->gameObject().name, "Jam_3x5");
    EXPECT_EQ(jam->transform().parent(), &cell->transform());
    EXPECT_TRUE(jam->transform().localPosition == Engine::Vector3::zero());
    EXPECT_EQ(cell->jam.get(), jam);
    EXPECT_EQ(Jam::GetType(cell), "Jam A");
}

TEST_F(JamTest, JamAShowsItsOwnPictureAndOtherTypesTheTemplates) {
    Jam* a = Jam::AddNew(At({3, 5}), "Jam A");
    Jam* z = Jam::AddNew(At({3, 4}), "Jam Z");
    w.RunFrames(1);
    EXPECT_EQ(a->GetComponent<Engine::SpriteRenderer>()->sprite, "JamA");
    EXPECT_EQ(z->GetComponent<Engine::SpriteRenderer>()->sprite, "Jam");
    EXPECT_GE(Sounds("WeedCreate"), 1);
}

TEST_F(JamTest, RejammingWithTheSameTypeMakesNothingNew) {
    Slot* cell = At({3, 5});
    Jam::JamIt(cell, "Jam A");
    Jam* first = cell->jam.get();
    ASSERT_NE(first, nullptr);
    Jam::JamIt(cell, "Jam A");
    EXPECT_EQ(cell->jam.get(), first);
    EXPECT_EQ(JamObjects(), 1);

    Jam::JamIt(cell, "Jam B");
    ASSERT_NE(cell->jam.get(), nullptr);
    EXPECT_NE(cell->jam.get(), first);
    EXPECT_EQ(Jam::GetType(cell), "Jam B");
    EXPECT_EQ(JamObjects(), 1) << "the old coat is gone";
    // The object count is right straight after the change of type, while the cell's children are
    // counted only once a frame has run.
    w.RunFrames(1);
    EXPECT_EQ(cell->transform().childCount(), 1);
}

TEST_F(JamTest, NothingToCoatOrNothingToCoatWith) {
    Slot* cell = At({3, 5});
    Jam::JamIt(cell, "");
    // A null cell is accepted by all three functions: JamIt makes nothing, AddNew returns null,
    // and GetType answers as it does for a cell without jam.
    Jam::JamIt(nullptr, "Jam A");
    EXPECT_EQ(JamObjects(), 0);
    EXPECT_EQ(Jam::GetType(cell), "");
    EXPECT_EQ(Jam::GetType(nullptr), "");
    EXPECT_EQ(Jam::AddNew(nullptr, "Jam A"), nullptr);
}

} // namespace
} // namespace Zelk::Testing
