// The sound service: named effects with a repeat window, music with its fade, volumes and mute in the store.
#include "audio/AudioAssistant.h"
#include "audio/AudioComponents.h"
#include "audio/AudioEvent.h"
#include "audio/AudioLibrary.h"
#include "audio/ButtonSound.h"
#include "audio/MuteIcon.h"
#include "audio/SliderValueFromMemory.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/ContentProblems.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/SqliteStore.h"
#include "game/ContentSet.h"
#include "game/GameStart.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelk;
using Engine::AudioSource;

namespace {

// A component attached as the loader attaches it: fields first, then it wakes.
template <class T, class Setup> T* Attach(Engine::GameObject* o, Setup setup) {
    // The object owns the component from here on; the pointer returned is only for looking at it.
    auto* c = static_cast<T*>(o->AttachComponent(std::make_unique<T>(), false, false));
    setup(*c);
    // Waking comes after `setup`, so what the component reads as it wakes, such as the key of a
    // volume slider, is already filled in.
    o->world().AwakeSubtree(o);
    return c;
}

// Every class and reset hook of the game, as its start registers them: the hooks clear the service's
// repeat window between worlds, so one test's sounds do not drop the next one's.
struct Registration {
    // Runs again for every test, so registering has to stand being repeated within one process.
    Registration() { GameStart::RegisterAll(); }
};

// Members are built in the order they are declared, so the classes and hooks are registered before
// the world exists. `audio` belongs to the world and dangles once `w` is reset, until it is
// assigned again.
struct AudioTest : ::testing::Test {
    Registration registration;
    std::unique_ptr<Testing::TestWorld> w = std::make_unique<Testing::TestWorld>();
    AudioAssistant* audio = nullptr;

    void SetUp() override { audio = MakeService(); }

    // Static, so tests without this fixture can use it too. It builds in the current world, which
    // therefore has to exist already.
    static AudioAssistant* MakeService() {
        Engine::GameObject* o = Engine::World::Current().CreateObject("AudioAssistant");
        // Both sources are put on the object first, because the service wakes inside Attach.
        o->AddComponent<AudioSource>()->loop = true;
        o->AddComponent<AudioSource>();
        return Attach<AudioAssistant>(o, [](AudioAssistant& a) {
            // One sound has two clips, two have one and "Silent" has none, which gives the tests
            // each length of list they need.
            a.sounds = {{"ChipCrush", {"ChipCrush1", "ChipCrush2"}},
                        {"UIButton", {"Click"}},
                        {"Silent", {}},
                        {"ChipHit", {"ChipHit"}}};
            // "Field" is listed twice on purpose; the music test checks that the later entry wins.
            a.tracks = {{"Map", {"MusicMap"}}, {"Field", {"MusicField"}}, {"Field", {"MusicFieldNew"}}};
        });
    }

    // Fetched through `w` at each call, because a test may replace the world.
    Engine::AudioLog& log() { return w->world.audioLog(); }
    // Counts one-shots on the effects channel by clip, not by sound name, which is why the tests
    // ask for "Click" and not "UIButton". A prefix is enough: "ChipCrush" counts ChipCrush1 and
    // ChipCrush2, whichever was picked. A clip whose name begins with that of another would be
    // counted for both.
    int Played(const std::string& sound) {
        int n = 0;
        for (const auto& e : log().entries())
            if (e.oneShot && e.channel == audio->sfx->channel() &&
                (e.clip == sound || e.clip.rfind(sound, 0) == 0))
                ++n;
        return n;
    }
};

TEST_F(AudioTest, FirstStartStoresTheDefaultVolumesAndAppliesThem) {
    Engine::KeyValueStore& store = w->world.store();
    // The default of -1 would show up if the service had stored nothing.
    EXPECT_FLOAT_EQ(store.GetFloat(AudioAssistant::kMusicVolumeKey, -1), 0.5f);
    EXPECT_FLOAT_EQ(store.GetFloat(AudioAssistant::kSFXVolumeKey, -1), 1.0f);
    // The music channel runs at 0.4 of the setting, so 0.5 gives 0.2; the effects channel uses its
    // setting as it is.
    EXPECT_FLOAT_EQ(audio->music->volume, 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(audio->sfx->volume, 1.0f);
    EXPECT_FALSE(audio->mute);

    // The settings slider shows the stored value and hands its changes to the service.
    Engine::GameObject* o = w->world.CreateObject("MusicSlider");
    auto* slider = o->AddComponent<Engine::Slider>();
    // The slider is already on the object, since this component gives it the stored value as it
    // wakes.
    Attach<SliderValueFromMemory>(o,
                                  [](SliderValueFromMemory& s) { s.key = AudioAssistant::kMusicVolumeKey; });
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // One change has to reach both places: the store keeps 0.8 and the channel goes to 0.8 * 0.4 =
    // 0.32.
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(store.GetFloat(AudioAssistant::kMusicVolumeKey), 0.8f);
    EXPECT_FLOAT_EQ(audio->music->volume, 0.8f * 0.4f);
}

TEST_F(AudioTest, ADamagedStoredVolumeFallsBackInsteadOfDeafening) {
    // Resetting first ends the old world before the new one is built. Plain assignment would build
    // the new world while the old one was still alive.
    w.reset();
    w = std::make_unique<Testing::TestWorld>();
    // Written before the service is made, because it reads its volumes as it wakes.
    w->world.store().SetFloat(AudioAssistant::kMusicVolumeKey, 7);
    w->world.store().SetString(AudioAssistant::kSFXVolumeKey, "loud");
    audio = MakeService();
    // The 7 is cut to the top of the range and not replaced by the music default, which would be
    // 0.5.
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 1.0f);
    // The text in the store has been replaced by a number as well, so the next start finds a
    // usable value.
    EXPECT_FLOAT_EQ(w->world.store().GetFloat(AudioAssistant::kSFXVolumeKey), 1.0f);
}

TEST_F(AudioTest, ARepeatWithinTheWindowIsDroppedAndPlaysAgainAfterIt) {
    // Ten calls within one frame have to give a single sound.
    for (int i = 0; i < 10; ++i)
        AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("UIButton"); // another name has its own place in the window
    EXPECT_EQ(Played("ChipCrush"), 1);
    EXPECT_EQ(Played("Click"), 1);

    w->RunFrames(1);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(Played("ChipCrush"), 1) << "1/60 s later the window is still open";

    // Three frames make 3/60 = 0.05 s since the sound that was played. With the check above, the
    // window has to close between 1/60 s and 0.05 s.
    w->RunFrames(2); // 0.05 s after the first call
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(Played("ChipCrush"), 2);
    EXPECT_FLOAT_EQ(log().entries().back().volume, 1.0f);
}

TEST_F(AudioTest, UnknownAndEmptySoundsAreQuietAndBlockNothing) {
    AudioAssistant::Shot("NoSuchSound");
    AudioAssistant::Shot("Silent");
    EXPECT_TRUE(log().entries().empty());
    // Neither name took a place in the window, so a call that plays nothing holds back no later
    // one.
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());

    // Without a service nothing happens either.
    Engine::Destroy(&audio->gameObject());
    // The frame lets the destruction take effect; after it `main` is null, and Shot, being static,
    // must cope with that.
    w->RunFrames(1);
    EXPECT_EQ(AudioAssistant::main, nullptr);
    AudioAssistant::Shot("UIButton");
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(AudioTest, MusicFadesBetweenTracksAndTheLastOfANameWins) {
    audio->PlayMusic("Map");
    EXPECT_EQ(audio->currentTrack, "Map");
    EXPECT_TRUE(audio->music->isPlaying());
    EXPECT_EQ(audio->music->clip.name, "MusicMap");
    // Full volume is 0.5 * 0.4 = 0.2 here. Right after the call it has to be under half of that,
    // which rules out a start at full volume.
    EXPECT_LT(audio->music->volume, 0.2f * 0.5f) << "fades in from silence";
    w->RunSeconds(0.4);
    EXPECT_FLOAT_EQ(audio->music->volume, 0.2f);

    audio->PlayMusic("Field");
    // The volume drops at once to 0.3 * 0.2 = 0.06 and falls from there. The old clip stays until
    // the fade-out is over, so the clip checked next is still the map's.
    EXPECT_FLOAT_EQ(audio->music->volume, 0.3f * 0.2f) << "the fade-out starts at 30 %";
    EXPECT_EQ(audio->music->clip.name, "MusicMap");
    // Long enough for the fade-out, the change of clip and the fade-in together.
    w->RunSeconds(0.8);
    EXPECT_EQ(audio->music->clip.name, "MusicFieldNew");
    EXPECT_TRUE(audio->music->isPlaying());
    EXPECT_FLOAT_EQ(audio->music->volume, 0.2f);

    audio->PlayMusic("NoSuchTrack");
    w->RunSeconds(0.8);
    EXPECT_FALSE(audio->music->isPlaying()) << "an unknown track is silence";
    // The name asked for is kept even though no track has it.
    EXPECT_EQ(audio->currentTrack, "NoSuchTrack");
}

TEST_F(AudioTest, MutingFadesTheMusicOutAndUnmutingBringsTheSameTrackBack) {
    Engine::GameObject* iconObject = w->world.CreateObject("MuteIcon");
    auto* image = iconObject->AddComponent<Engine::Image>();
    auto* button = iconObject->AddComponent<Engine::Button>();
    // The image and the button are added before the icon, which wakes here and sets the sprite at
    // once.
    Attach<MuteIcon>(iconObject, [](MuteIcon& m) {
        m.on = "SoundOn";
        m.off = "SoundOff";
    });
    EXPECT_EQ(image->sprite, "SoundOn");

    audio->PlayMusic("Map");
    w->RunSeconds(0.5);
    // Invokes the button's event directly; the listener that mutes was added by the icon itself.
    button->onClick.Invoke(); // the icon's own button
    EXPECT_TRUE(audio->mute);
    EXPECT_EQ(w->world.store().GetInt(AudioAssistant::kMuteKey), 1);
    EXPECT_EQ(image->sprite, "SoundOff");
    // Muting fades the music out before it stops, so the channel is checked only after the fade
    // has had time to end.
    w->RunSeconds(0.5);
    EXPECT_FALSE(audio->music->isPlaying());

    AudioAssistant::Shot("UIButton");
    EXPECT_EQ(Played("Click"), 1) << "effects ignore the music mute";
    EXPECT_FALSE(log().entries().back().muted);

    // The request is remembered without being played: after unmuting, the field's music has to
    // come back and not the map's.
    audio->PlayMusic("Field"); // pages go on asking while muted
    w->RunSeconds(0.5);
    EXPECT_FALSE(audio->music->isPlaying());

    audio->MuteButton();
    EXPECT_EQ(image->sprite, "SoundOn");
    w->RunSeconds(0.7); // the silent channel holds a clip now, so it "fades out" first
    EXPECT_TRUE(audio->music->isPlaying());
    EXPECT_EQ(audio->music->clip.name, "MusicFieldNew");
    EXPECT_FLOAT_EQ(audio->music->volume, 0.2f);
}

TEST_F(AudioTest, CompanionsPlayTheirSounds) {
    Engine::GameObject* o = w->world.CreateObject("PlayButton");
    auto* button = o->AddComponent<Engine::Button>();
    o->AddComponent<ButtonSound>();
    // Without this frame the click below would come before the sound is attached to the button.
    w->RunFrames(1); // the click sound is added when it starts
    button->Click();
    EXPECT_EQ(Played("Click"), 1);

    auto* event = w->world.CreateObject("Clip")->AddComponent<AudioEvent>();
    EXPECT_TRUE(event->OnAnimationEvent("SoundShot", "ChipHit"));
    // An event name the component does not handle returns false and plays nothing, so the single
    // ChipHit counted below comes from the first call.
    EXPECT_FALSE(event->OnAnimationEvent("DestroySelf", ""));
    EXPECT_EQ(Played("ChipHit"), 1);
}

TEST(AudioSettings, VolumesAndMuteSurviveANewWorldWithTheSameStoreFile) {
    // Made without the fixture, since the test needs two worlds of its own, one after the other;
    // it registers what the service needs itself.
    RegisterAudioComponents();
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "zelk-audio-settings.db";
    // A file left by an earlier run would bring its own volumes into the first world.
    std::filesystem::remove(file);
    {
        // The block ends this world and its store before the second opens the file, so the values
        // read there come from the disk.
        Testing::TestWorld w;
        // Replaces the store before the service is made; otherwise the service would read its
        // volumes from the store the world came with.
        w.world.SetStore(std::make_unique<Engine::SqliteStore>(file));
        AudioAssistant* audio = AudioTest::MakeService();
        audio->ChangeMusicVolume(0.75f);
        audio->ChangeSFXVolume(0.25f);
        audio->MuteButton(); // saves at once
        // Comes after the save made by muting, so 0.3 can reach the file only through the delayed
        // write. Without that write the second world would find 0.25.
        audio->ChangeSFXVolume(0.3f);
        w.RunSeconds(1); // the slider has rested: written without anybody else saving
    }
    {
        Testing::TestWorld w;
        w.world.SetStore(std::make_unique<Engine::SqliteStore>(file));
        AudioAssistant* audio = AudioTest::MakeService();
        EXPECT_FLOAT_EQ(audio->musicVolume(), 0.75f);
        EXPECT_FLOAT_EQ(audio->sfxVolume(), 0.3f);
        EXPECT_TRUE(audio->mute);
        // Muting leaves the channel volume alone: it is 0.75 * 0.4 = 0.3 although the music is
        // muted.
        EXPECT_FLOAT_EQ(audio->music->volume, 0.75f * 0.4f);
        EXPECT_FLOAT_EQ(audio->sfx->volume, 0.3f);
    }
    std::filesystem::remove(file);
    // SQLite keeps these two files next to the database in write-ahead mode. Removing a file that
    // does not exist is no error here.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

TEST(AudioLibraryFile, TheShippedFileNamesEverySoundTheGamePlays) {
    const AudioLibrary& library = *ContentSet::Load(ZELK_DATA_DIR).Find<AudioLibrary>();
    // Kept by hand, so a sound newly used by the game has to be added here. Names are compared
    // letter for letter, and spellings such as "TimeWarrning" and "JellyrHit" have to be the same
    // in the audio file.
    const std::vector<std::string> used{"UIButton",
                                        "Buy",
                                        "YouWin",
                                        "YouLose",
                                        "TargetIsReached",
                                        "NoMoreMoves",
                                        "TimeWarrning",
                                        "Shuffle",
                                        "SwapSuccess",
                                        "SwapFailed",
                                        "ChipHit",
                                        "ChipCrush",
                                        "StoneCrush",
                                        "SugarCreate",
                                        "SugarCrush",
                                        "CreateBomb",
                                        "BombCrush",
                                        "CreateCrossBomb",
                                        "CrossBombCrush",
                                        "CreateColorBomb",
                                        "ColorBombCrush",
                                        "RainbowHeartCreate",
                                        "RainbowHeartCrush",
                                        "LadybirdCreate",
                                        "LadybirdCrush",
                                        "MagicFinger",
                                        "BlockHit",
                                        "BlockCrush",
                                        "JellyrHit",
                                        "JellyCrush",
                                        "WeedCreate",
                                        "WeedCrush"};
    for (const std::string& name : used) {
        const auto found = std::find_if(library.sounds.begin(), library.sounds.end(),
                                        [&](const Sound& s) { return s.name == name; });
        // Has to stop the test when the name is missing, because the next line reads through the
        // iterator.
        ASSERT_NE(found, library.sounds.end()) << name;
        // A sound without clips is legal and simply stays quiet when played, so a forgotten clip
        // would otherwise go unnoticed.
        EXPECT_FALSE(found->clips.empty()) << name;
    }
    EXPECT_FALSE(library.tracks.empty());
}

TEST(AudioLibraryFile, ABrokenFileNamesTheFileTheEntryAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Clip positions count from 0, so the 3 in ["hit", 3] is reported as clip 1. For the name
    // given twice only the file name is expected in the message.
    const Case cases[] = {
        {R"({"sounds": {"ChipHit": "hit"}})", "audio.json: sound ChipHit: expected a list of clip names"},
        {R"({"sounds": {"ChipHit": ["hit", 3]}})", "audio.json: sound ChipHit: clip 1: expected a clip name"},
        {R"({"tracks": {"Map": ""}})", "audio.json: track Map: expected a clip name"},
        {R"({"sound": {}})", "audio.json: unknown field 'sound'"},
        {R"({"sounds": {"A": ["a"], "A": ["b"]}})", "audio.json"},
        {R"([1, 2])", "audio.json: expected an object"},
    };
    for (const Case& c : cases) {
        try {
            // Has to throw; if it returns, the next line reports the text that was wrongly
            // accepted.
            AudioLibrary::Parse(c.text, "audio.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Engine::ContentError& e) {
            // The expected words may stand anywhere in the message, so text around them does not
            // matter.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.text << "\n"
                                                                                 << e.what();
        }
    }
    // The counterpart to the refusals: an empty clip list and an empty track table are both
    // accepted, and the sound keeps its entry.
    const AudioLibrary ok = AudioLibrary::Parse(R"({"sounds": {"Hit": []}, "tracks": {}})", "audio.json");
    ASSERT_EQ(ok.sounds.size(), 1u);
    EXPECT_TRUE(ok.sounds[0].clips.empty());
}

} // namespace
