// Scene changes at the end of a frame: old roots go (survivors stay), the new scene's objects are created
// and woken in the file's order.
#include "ContentTestComponents.h"
#include "engine/SceneManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace ContentTesting;

namespace {

using Names = std::vector<std::string>;

// The world gets its content before a test asks for a scene, and the log of the content components
// is cleared because it outlives a single test.
struct ScenesLoading : ::testing::Test {
    const Content& content = TestContent();
    Zelk::Testing::TestWorld w;
    void SetUp() override {
        w.world.SetContent(&content);
        Log().clear();
    }
    // Keeps the world's order and repeated names, so a test can see two roots called "Keeper".
    Names Roots() const {
        Names names;
        for (GameObject* o : w.world.RootObjects())
            names.push_back(o->name);
        return names;
    }
};

TEST_F(ScenesLoading, ASceneIsCreatedAtTheEndOfTheFrameInItsFilesOrder) {
    // Made by hand, not by a scene, yet it goes with the other old roots when the scene loads.
    Ref<GameObject> before = w.world.CreateObject("Before");
    LoadScene("first");
    EXPECT_TRUE(Roots() == Names{"Before"}) << "nothing changes until the frame ends";
    w.RunFrames(1);
    EXPECT_EQ(w.world.sceneManager().activeScene(), "first");
    EXPECT_EQ(Roots(), (Names{"ServiceA", "ServiceB", "Keeper"}));
    EXPECT_FALSE(before);
    // A template's child wakes right after its parent and before the next root: A, A/Part, then B.
    EXPECT_EQ(Log(), (Names{"A:Awake", "A/Part:Awake", "B:Awake", "keeper:Awake"}));
    EXPECT_NE(w.world.Find("ServiceA")->transform().Find("Part"), nullptr)
        << "a template entry brings its tree";
}

TEST_F(ScenesLoading, LoadingDestroysTheOldRootsExceptSurvivorsBeforeTheNewSceneWakes) {
    LoadScene("first");
    w.RunFrames(1);
    GameObject* keeper = w.world.Find("Keeper");
    DontDestroyOnLoad(keeper);
    Log().clear();

    LoadScene("second");
    w.RunFrames(1);
    // The survivor keeps its place at the front; the new scene's roots follow it in their own
    // order.
    EXPECT_EQ(Roots(), (Names{"Keeper", "ServiceC", "ServiceA"}));
    EXPECT_EQ(w.world.Find("Keeper"), keeper);
    // All the old objects end before C wakes. The keeper logs nothing, neither an OnDestroy nor a
    // second Awake.
    EXPECT_EQ(Log(), (Names{"A:OnDestroy", "A/Part:OnDestroy", "B:OnDestroy", "C:Awake", "A:Awake",
                            "A/Part:Awake"}));

    Log().clear();
    LoadScene("first");
    w.RunFrames(1);
    EXPECT_EQ(Roots(), (Names{"Keeper", "ServiceA", "ServiceB", "Keeper"}))
        << "a survivor stays beside the new copy";
}

TEST_F(ScenesLoading, AnUnknownSceneChangesNothing) {
    LoadScene("first");
    w.RunFrames(1);
    LoadScene("nowhere");
    // The request is looked at only when a frame ends, so without this frame the test would prove
    // nothing.
    w.RunFrames(1);
    EXPECT_EQ(Roots(), (Names{"ServiceA", "ServiceB", "Keeper"}));
    EXPECT_EQ(w.world.sceneManager().activeScene(), "first");
}

TEST_F(ScenesLoading, TheLastRequestOfAFrameWins) {
    LoadScene("second");
    LoadScene("first");
    w.RunFrames(1);
    EXPECT_EQ(w.world.sceneManager().activeScene(), "first");
    EXPECT_EQ(Roots(), (Names{"ServiceA", "ServiceB", "Keeper"}));
}

} // namespace
