// Animation clips and the player: strict clip files, once and looping playback in game time, events at
// their time, colour, cross-fades, and quiet unknown names.
#include "ContentTestComponents.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;
using namespace ContentTesting;

namespace {

// One row holds a label for failure output, the clip file's text and a piece of the message that
// must be reported.
struct ClipCase {
    const char* what;
    const char* json;
    const char* expected;
};

// Messages lead from file to clip to field, with key indexes counted from 0. In the row with the
// key after the end, scale[1] is the second key, whose time 1.5 lies beyond the length of 1.
const ClipCase brokenClips[] = {
    {"no length", R"([{"name": "A"}])", "data/clips.json: clip A: no \"length\""},
    {"negative length", R"([{"name": "A", "length": -1}])",
     "data/clips.json: clip A: field length: a clip cannot last less than nothing"},
    {"unknown wrap", R"([{"name": "A", "length": 1, "wrap": "pingpong"}])",
     "data/clips.json: clip A: field wrap: expected one of \"once\", \"loop\", got string \"pingpong\""},
    {"key after the end", R"([{"name": "A", "length": 1, "scale": [[0, [1, 1]], [1.5, [2, 2]]]}])",
     "data/clips.json: clip A: field scale[1]: time 1.5 is outside the clip (0 … 1)"},
    {"keys out of order", R"([{"name": "A", "length": 1, "rotation": [[0.5, 0], [0.25, 90]]}])",
     "data/clips.json: clip A: field rotation[1]: time 0.25 comes before the key ahead of it"},
    {"a key that is not [time, value]", R"([{"name": "A", "length": 1, "position": [{"time": 0}]}])",
     "data/clips.json: clip A: field position[0]: expected a key [time, value], got an object"},
    {"mixed vector sizes", R"([{"name": "A", "length": 1, "position": [[0, [0, 0]], [1, [1, 1, 1]]]}])",
     "data/clips.json: clip A: field position[1]: all keys of a curve have the same number of components"},
    {"bad colour", R"([{"name": "A", "length": 1, "color": [[0, "red"]]}])",
     "data/clips.json: clip A: field color[0]: value: expected a colour"},
    {"event without a function", R"([{"name": "A", "length": 1, "events": [{"time": 0.5}]}])",
     "data/clips.json: clip A: field events[0]: field function: an event needs a function"},
    {"unknown key", R"([{"name": "A", "length": 1, "colour": []}])",
     "data/clips.json: clip A: unknown field 'colour'"},
    {"a name taken twice", R"([{"name": "A", "length": 1}, {"name": "A", "length": 2}])",
     "data/clips.json: clip A: the name is already taken by another clip"},
};

class BrokenClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BrokenClip, IsRefusedWithTheFileClipAndField) {
    const ClipCase& c = GetParam();
    ContentProblems problems;
    const std::vector<AnimationClip> clips = AnimationClip::ParseList("data/clips.json", c.json, problems);
    const auto& lines = problems.lines();
    // A match inside any reported line is enough, so a clip may raise further problems without
    // failing its row.
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << c.what << "\nexpected: " << c.expected << "\ngot:\n"
                       << fmt::format("{}", fmt::join(lines, "\n"));
}

// This turns each row of the table into its own test, so a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(Table, BrokenClip, ::testing::ValuesIn(brokenClips));

// Between the keys the value rises from 10 to 30 over one second, so 1.25 lies 0.75 s after the
// first key and gives 10 + 0.75 * 20 = 25. Times 0 and 2 lie outside the keys and hold the nearest
// one.
TEST(AnimationCurves, InterpolateLinearlyAndHoldOutsideTheirKeys) {
    ContentProblems problems;
    const auto clips = AnimationClip::ParseList(
        "clips.json", R"([{"name": "A", "length": 2, "rotation": [[0.5, 10], [1.5, 30]]}])", problems);
    ASSERT_TRUE(problems.empty());
    const AnimationCurve<float>& curve = clips[0].rotation;
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 20);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 25);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 30);
}

// 1/8 s frames add up exactly, so clip times land on their frames.
struct AnimationTest : ::testing::Test {
    const Content& content = TestContent();
    Zelk::Testing::TestWorld w{WorldOptions{1, 0.125}};
    // The content has to be set before a template is instantiated, because its player takes its
    // clips from there.
    void SetUp() override { w.world.SetContent(&content); }

    // Builds an object with a renderer to tint, a recorder for events and a player holding the
    // named clips. Nothing plays yet. Each name must exist in the test content, since the lookup
    // result is dereferenced directly.
    Animation* Player(std::initializer_list<const char*> clips) {
        GameObject* o = w.world.CreateObject("Animated");
        o->AddComponent<SpriteRenderer>();
        recorder = o->AddComponent<TestRecorder>();
        auto* anim = o->AddComponent<Animation>();
        for (const char* name : clips)
            anim->AddClip(*content.FindClip(name), name);
        return anim;
    }
    // Belongs to the object made by the latest Player call and must not be used once that object
    // is destroyed.
    TestRecorder* recorder = nullptr;
};

TEST_F(AnimationTest, AnEventReachesTheObjectsComponentsInTheFrameItsTimeIsReached) {
    Animation* anim = Player({"Spin"});
    anim->Play("Spin");
    std::vector<double> seenAt;
    // Sixteen frames of 1/8 s cover two seconds, which is two cycles of the clip.
    for (int frame = 0; frame < 16; ++frame) {
        // Comparing the count before and after a single frame pins each event to the frame that
        // delivered it.
        const std::size_t before = recorder->events.size();
        w.RunFrames(1);
        if (recorder->events.size() > before)
            seenAt.push_back(w.world.time().time);
    }
    EXPECT_EQ(seenAt, (std::vector<double>{0.5, 1.5})) << "once per cycle of the looping clip";
    EXPECT_EQ(recorder->events.front(), "Tick(half)");
}

TEST_F(AnimationTest, ALoopingClipWrapsAndKeepsPlaying) {
    Animation* anim = Player({"Spin"});
    anim->Play("Spin");
    w.RunFrames(10); // 1.25 s
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    // time keeps growing across cycles while localTime wraps: 1.25 s is 0.25 s into the second
    // one-second cycle, and the pose follows localTime.
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->time, 1.25f);
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->localTime(), 0.25f);
    EXPECT_FLOAT_EQ(anim->transform().localRotation, 90);
    EXPECT_FLOAT_EQ(anim->transform().localPosition.x, 0.25f);
}

TEST_F(AnimationTest, AOnceClipEndsOnItsLastFrameHoldingItsEndPose) {
    Animation* anim = Player({"Pop"});
    anim->Play("Pop");
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0) << "the first pose shows at once";
    EXPECT_FLOAT_EQ(anim->transform().localScale.z, 1) << "[x, y] keys leave depth alone";
    // Three frames make 0.375 s of a half-second clip, hence a scale of 0.75. The fourth frame
    // reaches the end, and the final pose stays after playback stops.
    w.RunFrames(3);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0.75f);
    w.RunFrames(1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->IsPlaying("Pop"));
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 1);

    // Speed belongs to the clip's state and survives Play. At double speed the half second takes
    // 0.25 s, which is two frames.
    anim->GetState("Pop")->speed = 2;
    anim->Play("Pop");
    w.RunFrames(2);
    EXPECT_FALSE(anim->IsPlaying()) << "twice as fast, half as long";
}

TEST_F(AnimationTest, AClipWithoutCurvesStillLastsItsLength) {
    Animation* anim = Player({"Wait"});
    anim->Play("Wait");
    int frames = 0;
    // The cap ends the loop if the clip never stops, so the test fails on the count instead of
    // hanging.
    while (anim->IsPlaying() && frames < 100) {
        w.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
}

TEST_F(AnimationTest, GameTimeDrivesThePlayer) {
    Animation* anim = Player({"Pop"});
    anim->Play("Pop");
    // At scale 0 frames still run but game time stands still, so the clip neither advances nor
    // ends. Back at 1 it needs its full four frames.
    Time::SetTimeScale(0);
    w.RunFrames(10);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("Pop")->time, 0);
    Time::SetTimeScale(1);
    w.RunFrames(4);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, ColourKeysTintTheObjectsRenderer) {
    Animation* anim = Player({"Tint"});
    anim->Play("Tint");
    w.RunFrames(4);
    const Color c = anim->GetComponent<SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

// The player must not hold on to the graphics it found when the clip started, because components
// can come and go during play.
TEST_F(AnimationTest, ColourFollowsTheComponentsTheObjectHasNow) {
    Animation* anim = Player({"Tint"});
    anim->Play("Tint");
    w.RunFrames(2);
    auto* image = anim->gameObject().AddComponent<Image>();
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "a graphic added while the clip plays";

    Destroy(image);
    // Setting the time by hand and calling Sample poses the object without running a frame, so the
    // destroyed image has not been freed yet. It keeps 0.5 while the sprite moves on to 0.25.
    anim->GetState("Tint")->time = 0.75f;
    anim->Sample();
    EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "destroyed, though not yet freed";
    EXPECT_FLOAT_EQ(anim->GetComponent<SpriteRenderer>()->color.r, 0.25f);

    w.RunFrames(1); // frees the image: the next one may take its place in memory
    auto* again = anim->gameObject().AddComponent<Image>();
    w.RunFrames(1);
    // Two more frames take the clip from 0.75 to 1 s, where red reaches 0 on the new image and the
    // sprite alike.
    EXPECT_FLOAT_EQ(again->color.r, 0.0f);
    EXPECT_FLOAT_EQ(anim->GetComponent<SpriteRenderer>()->color.r, 0.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsOverItsLengthThenStopsTheOldClip) {
    Animation* anim = Player({"Left", "Right"});
    anim->Play("Left");
    w.RunFrames(1);
    anim->CrossFade("Right", 0.5f);
    // Two frames are 0.25 s, half of the fade, so both clips count as playing and x is halfway.
    // After two more frames only Right is left and x is 1.
    w.RunFrames(2);
    EXPECT_TRUE(anim->IsPlaying("Left"));
    EXPECT_FLOAT_EQ(anim->transform().localPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(anim->transform().localPosition.y, 5);
    w.RunFrames(2);
    EXPECT_FALSE(anim->IsPlaying("Left"));
    EXPECT_TRUE(anim->IsPlaying("Right"));
    EXPECT_FLOAT_EQ(anim->transform().localPosition.x, 1);
}

TEST_F(AnimationTest, PlayStopsTheOthersAndGoesOnWithAClipAlreadyPlaying) {
    Animation* anim = Player({"Spin", "Pop"});
    anim->Play("Spin");
    w.RunFrames(2);
    anim->Play("Spin");
    // Playing a clip that is already running does not rewind it: a restart would show 0 here, not
    // the 0.25 s of two frames.
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->time, 0.25f);
    anim->Play("Pop");
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    // Stop without a name stops whatever is playing.
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, AClipAddedOverAPlayingOneOfItsNameStartsStopped) {
    Animation* anim = Player({"Spin"});
    anim->Play("Spin");
    w.RunFrames(1);
    // The name is the key, so this replaces the running Spin state with a new, stopped one that
    // holds the Pop clip.
    anim->AddClip(*content.FindClip("Pop"), "Spin");
    EXPECT_FALSE(anim->IsPlaying()) << "the replaced state took its playing with it";
    const float rotation = anim->transform().localRotation;
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(anim->transform().localRotation, rotation) << "a stopped player poses nothing";
    anim->Play("Spin");
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0) << "now the Pop clip under the old name";
    w.RunFrames(4);
    EXPECT_FALSE(anim->IsPlaying()) << "and it ends as a once clip does";
}

// Unknown names neither throw nor change anything. Play reports false and GetState gives null, so
// a caller has to check before using the state.
TEST_F(AnimationTest, UnknownClipsAreQuietAtPlay) {
    Animation* anim = Player({"Pop"});
    EXPECT_FALSE(anim->Play("Nope"));
    anim->CrossFade("Nope", 0.2f);
    anim->Stop("Nope");
    EXPECT_FALSE(anim->IsPlaying("Nope"));
    EXPECT_EQ(anim->GetState("Nope"), nullptr);
}

TEST_F(AnimationTest, AnEventMayDestroyItsObject) {
    Animation* anim = Player({"Vanish"});
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> object = &anim->gameObject();
    anim->Play("Vanish");
    w.RunFrames(1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"Tick(start)"}))
        << "an event at 0 fires on the first frame";
    w.RunFrames(1);
    EXPECT_FALSE(object) << "destroyed by its own clip's event at the clip's end";
    // There is nothing left to check. These frames only have to run without the player touching
    // the object it lost.
    w.RunFrames(2);
}

TEST_F(AnimationTest, ATemplatesPlayerTakesItsClipsFromTheContentAndPlaysItsDefault) {
    GameObject* o = Instantiate(*content.FindPrefab("Spinner"));
    auto* anim = o->GetComponent<Animation>();
    EXPECT_EQ(anim->states().size(), 2u);
    // No Play call was made here: the template names a default clip, and it starts by itself.
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    w.RunFrames(4);
    EXPECT_EQ(o->GetComponent<TestRecorder>()->events, (std::vector<std::string>{"Tick(half)"}));
}

} // namespace
