// Scene objects and components: hooks, activation, destruction, references and lookups.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One log shared by the whole program run, since it is a global: SceneTest clears it in SetUp, and
// the test without the fixture has to clear it itself.
std::vector<std::string> events;

// Writes "id:hook" to the shared log from each hook. The id is read when the hook runs, so hooks
// that run inside AddComponent still log the default "p"; a caller can set the id only once
// AddComponent has returned.
struct Probe : Component {
    std::string id = "p";

protected: // hooks stay protected; AddComponent still finds the Update
    void Awake() override { events.push_back(id + ":Awake"); }
    void OnEnable() override { events.push_back(id + ":OnEnable"); }
    void Start() override { events.push_back(id + ":Start"); }
    void Update() override { events.push_back(id + ":Update"); }
    void OnDisable() override { events.push_back(id + ":OnDisable"); }
    void OnDestroy() override { events.push_back(id + ":OnDestroy"); }
};

struct Quiet : Component {};

struct SceneTest : ::testing::Test {
    Zelk::Testing::TestWorld w;
    void SetUp() override { events.clear(); }
    // Awake and OnEnable have already run by the time the id is set, so their "p:" entries are
    // dropped by clearing the log. This drops everything logged before too: make all probes first,
    // then do what the test checks.
    Probe* Make(const std::string& id, GameObject* parent = nullptr) {
        GameObject* o = w.world.CreateObject(id, parent ? &parent->transform() : nullptr);
        Probe* p = o->AddComponent<Probe>();
        p->id = id;
        events.clear();
        return p;
    }
    using Log = std::vector<std::string>;
};

TEST_F(SceneTest, HooksRunInTheirOrderAndUpdatesFollowCreationOrder) {
    GameObject* o = w.world.CreateObject("o");
    o->AddComponent<Probe>();
    // Both hooks ran inside AddComponent, before any frame.
    EXPECT_EQ(events, (Log{"p:Awake", "p:OnEnable"}));
    Make("b");
    Make("a");
    events.clear();
    w.RunFrames(2);
    // Every Start comes before the first Update, and the second frame adds only Updates: 3 Starts
    // and 2 x 3 Updates make nine entries. Creating "b" before "a" shows that the order is not by
    // name.
    EXPECT_EQ(events, (Log{"p:Start", "b:Start", "a:Start", "p:Update", "b:Update", "a:Update", "p:Update",
                           "b:Update", "a:Update"}));
}

TEST_F(SceneTest, EnabledGatesUpdateAndTheEnableHooks) {
    Probe* p = Make("p");
    // OnEnable already ran in Make, so switching off logs OnDisable even though no frame has run.
    // Start is held back, not lost: it comes in the first frame after enabling.
    p->SetEnabled(false);
    w.RunFrames(2);
    EXPECT_EQ(events, (Log{"p:OnDisable"})) << "a disabled component does not start or update";
    p->SetEnabled(true);
    w.RunFrames(1);
    EXPECT_EQ(events, (Log{"p:OnDisable", "p:OnEnable", "p:Start", "p:Update"}));
}

TEST_F(SceneTest, DeactivatingAParentSwitchesTheWholeSubtree) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", &parent->gameObject());
    // The child is switched off first and by itself, so switching off the parent must not log a
    // second child:OnDisable.
    child->gameObject().SetActive(false);
    parent->gameObject().SetActive(false);
    EXPECT_EQ(events, (Log{"child:OnDisable", "parent:OnDisable"}));
    events.clear();
    parent->gameObject().SetActive(true);
    EXPECT_EQ(events, (Log{"parent:OnEnable"})) << "the child stays inactive by itself";
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
}

TEST_F(SceneTest, DestroyMarksAtOnceAndFreesWholeSubtreesAtFrameEnd) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", &parent->gameObject());
    Ref<Probe> childRef(child);
    Ref<GameObject> parentRef(&parent->gameObject());
    // Gets Start and the first Update out of the way, so the log below holds only what Destroy
    // causes.
    w.RunFrames(1);
    events.clear();

    Destroy(&parent->gameObject());
    EXPECT_FALSE(childRef) << "a Ref reads null from the moment of Destroy";
    EXPECT_FALSE(parentRef);
    // The search leaves out marked objects at once, although they are freed only when the frame
    // ends.
    EXPECT_TRUE(w.world.FindObjectsOfType<Probe>().empty());
    EXPECT_TRUE(events.empty()) << "OnDestroy waits for the end of the frame";
    w.RunFrames(1);
    // The parent goes before the child, and each finishes both of its hooks before the next
    // begins. No Update appears: marked objects sit out the frame that frees them.
    EXPECT_EQ(events, (Log{"parent:OnDisable", "parent:OnDestroy", "child:OnDisable", "child:OnDestroy"}));
    EXPECT_EQ(w.world.objectCount(), 0u);
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObject) {
    Probe* p = Make("p");
    // Taken before Destroy, because p must not be used once the frame has freed it.
    GameObject& o = p->gameObject();
    o.AddComponent<Quiet>();
    Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    w.RunFrames(1);
    // The one left is Quiet, so the transform does not count as a component here.
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_NE(o.GetComponent<Quiet>(), nullptr);
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    Probe* p = Make("p");
    Ref<Probe> ref(p);
    // The frame counts fit a step of 1/60 s: 29 frames make about 0.483 s, 30 make 0.5 s.
    Destroy(&p->gameObject(), 0.5f);
    w.RunFrames(29);
    EXPECT_TRUE(ref);
    w.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, LookupsSkipInactiveAndDestroyedObjects) {
    Probe* root = Make("root");
    Probe* a = Make("a", &root->gameObject());
    Probe* b = Make("b", &a->gameObject());
    // Takes b out as well, since b sits below a.
    a->gameObject().SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), root);
    EXPECT_EQ(w.world.FindObjectsOfType<Probe>(), (std::vector<Probe*>{root}));
    EXPECT_EQ(w.world.FindObjectsOfType<Probe>(true), (std::vector<Probe*>{root, a, b}));
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Probe>(true).size(), 3u);
    // Unlike the searches by class, Find by path goes through inactive objects; only destroying b
    // hides it, and without waiting for a frame.
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    Destroy(&b->gameObject());
    EXPECT_EQ(root->transform().Find("a/b"), nullptr);
}

struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Square : Shape {};

TEST_F(SceneTest, SearchesByClassFindDerivedClassesWhicheverClassIsSeenFirst) {
    GameObject* o = w.world.CreateObject("o");
    Square* square = o->AddComponent<Square>();
    // This empty answer must not stick: a Ball, which is also a Round, is added next and the same
    // search has to find it.
    EXPECT_EQ(w.world.FindObjectsOfType<Round>(), (std::vector<Round*>{})) << "searched before any Round";
    Ball* ball = o->AddComponent<Ball>();
    Round* round = o->AddComponent<Round>();
    // The same classes asked again and again, in both orders: the answers a class has learnt stay right.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o->GetComponent<Shape>(), square);
        // The order of adding decides, not the closest class: ball came before round, so it is
        // found first though round is exactly a Round.
        EXPECT_EQ(o->GetComponent<Round>(), ball);
        EXPECT_EQ(o->GetComponent<Ball>(), ball);
        EXPECT_EQ(o->GetComponents<Round>(), (std::vector<Round*>{ball, round}));
        EXPECT_EQ(o->GetComponents<Shape>().size(), 3u);
        EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(w.world.FindObjectsOfType<Round>(), (std::vector<Round*>{ball, round}));
        EXPECT_EQ(w.world.FindObjectsOfType<Square>(), (std::vector<Square*>{square}));
        EXPECT_EQ(w.world.FindObjectsOfType<Component>().size(), 3u);
    }
    Ball* later = w.world.CreateObject("later")->AddComponent<Ball>();
    EXPECT_EQ(w.world.FindObjectsOfType<Shape>(), (std::vector<Shape*>{square, ball, round, later}));
    Destroy(ball);
    // The marked ball is passed over before any frame runs, so the next Round in line is found.
    EXPECT_EQ(o->GetComponent<Round>(), round);
    w.RunFrames(1);
    EXPECT_EQ(w.world.FindObjectsOfType<Ball>(), (std::vector<Ball*>{later}));
}

TEST_F(SceneTest, MovingUnderAnInactiveParentStopsUpdatesAndSearchesUntilItIsActiveAgain) {
    Probe* box = Make("box");
    Probe* p = Make("p");
    w.RunFrames(1);
    box->gameObject().SetActive(false);
    p->transform().SetParent(&box->transform());
    // Drops what switching off and moving logged; only the frame that follows is checked.
    events.clear();
    w.RunFrames(1);
    EXPECT_EQ(events, (Log{}));
    EXPECT_TRUE(w.world.FindObjectsOfType<Probe>().empty());
    EXPECT_FALSE(p->isActiveAndEnabled());
    box->gameObject().SetActive(true);
    events.clear();
    w.RunFrames(1);
    // No second Start: both probes had theirs in the first frame.
    EXPECT_EQ(events, (Log{"box:Update", "p:Update"}));
    EXPECT_EQ(w.world.FindObjectsOfType<Probe>(), (std::vector<Probe*>{box, p}));
    EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPositionUnlessToldOtherwise) {
    GameObject* board = w.world.CreateObject("board");
    board->transform().localPosition = {2, 3, 0};
    board->transform().localScale = {2, 2, 1};
    GameObject* chip = w.world.CreateObject("chip");
    chip->transform().localPosition = {4, 5, 0};
    // The local position is worked out from the world one: (4 - 2) / 2 = 1 and (5 - 3) / 2 = 1.
    chip->transform().SetParent(&board->transform());
    EXPECT_EQ(chip->transform().position(), Vector3(4, 5, 0));
    EXPECT_EQ(chip->transform().localPosition, Vector3(1, 1, 0));
    GameObject* other = w.world.CreateObject("other");
    // With false the local values are taken as they are. Local (1, 0) then lands at 2 + 1 * 2 = 4
    // and 3 + 0 * 2 = 3.
    other->transform().SetParent(&board->transform(), false);
    other->transform().localPosition = {1, 0, 0};
    EXPECT_EQ(other->transform().position(), Vector3(4, 3, 0));
    // Degrees, counter-clockwise: the scaled offset (2, 0) turns into (0, 2), which added to (2,
    // 3) gives (2, 5).
    board->transform().localRotation = 90;
    EXPECT_EQ(other->transform().position(), Vector3(2, 5, 0));
}

TEST(SceneTeardown, TearingDownAWorldRunsTheEndHooksOfWhatIsStillAlive) {
    events.clear();
    {
        // The world has to end inside the test so that its last hooks can be read afterwards,
        // hence the inner block and no fixture.
        World world;
        Probe* p = world.CreateObject("p")->AddComponent<Probe>();
        p->id = "alive";
        world.Step();
    }
    // Stops the test here on a short log, as size() - 2 would wrap around below.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "alive:OnDisable");
    EXPECT_EQ(events.back(), "alive:OnDestroy");
}

} // namespace
