/*
 * Tells the component registry how to build the audio components by name and which template fields
 * fill them. Each entry pairs a class name with an optional reader; a class without one takes no
 * fields from the template. Clip names arrive as plain strings and are turned into clips here. The
 * registration runs once per process, however often it is asked for.
 */
#include "audio/AudioComponents.h"

#include "audio/AudioAssistant.h"
#include "audio/AudioEvent.h"
#include "audio/ButtonSound.h"
#include "audio/MuteIcon.h"
#include "audio/SliderValueFromMemory.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/World.h"

#include <mutex>

namespace Zelk {

void RegisterAudioComponents() {
    static std::once_flag once;
    // call_once also makes a second thread wait until the first has finished, so no caller returns
    // to a half-filled registry.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        // Tracks and sounds usually come from config/audio.json; a template may list its own instead.
        registry.Add<AudioAssistant>("AudioAssistant", [](AudioAssistant& c, Engine::FieldReader& f) {
            // AudioAssistant::Awake takes the shared sound table only when both lists are empty. A
            // template that lists just tracks therefore keeps its sounds empty and plays no
            // effects.
            f.ReadList("tracks", c.tracks, [](MusicTrack& t, Engine::FieldReader& e) {
                e.Read("name", t.name);
                std::string clip;
                e.Read("track", clip);
                t.track = Engine::AudioClip(clip);
            });
            f.ReadList("sounds", c.sounds, [](Sound& s, Engine::FieldReader& e) {
                e.Read("name", s.name);
                std::vector<std::string> clips;
                e.Read("clips", clips);
                // Builds one clip from each name, in order, and replaces whatever the sound held
                // before.
                s.clips.assign(clips.begin(), clips.end());
            });
            f.Read("quiet_mode", c.quiet_mode);
        });
        registry.Add<AudioEvent>("AudioEvent");
        registry.Add<ButtonSound>("ButtonSound");
        registry.Add<MuteIcon>("MuteIcon", [](MuteIcon& c, Engine::FieldReader& f) {
            f.Read("image", c.image);
            f.ReadSprite("on", c.on);
            f.ReadSprite("off", c.off);
        });
        registry.Add<SliderValueFromMemory>("SliderValueFromMemory",
                                            [](SliderValueFromMemory& c, Engine::FieldReader& f) {
                                                f.Read("key", c.key);
                                                f.Read("slider", c.slider);
                                            });
    });
}

} // namespace Zelk
