/*
 * Gives content tests components whose state shows what the loader and the engine did to them.
 * RegisterTestComponents ties each type to a name and, where it has fields, to a function that
 * reads them, and TestContent registers the types before it loads the content folder. Results are
 * read from the components' own members or from the shared Log, which outlives any one world.
 */
#pragma once

// Stand-in components for the content tests: one with a field of every kind, one that records what
// happens to it, one that counts its updates. Shared by the prefab, animation and scene tests, whose test
// content is tests/data/engine.
#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/EngineComponents.h"
#include "engine/FieldReader.h"
#include "engine/SpriteRenderer.h"

#include <mutex>
#include <string>
#include <vector>

namespace ContentTesting {

// One list for the whole program, shared by all recorders. Entries stay until a caller clears
// them, so a test that compares the list must start from an empty one.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

struct TestProbe : Engine::Component {
    enum class Mode { Idle, Busy };
    struct Entry {
        std::string prefab;
        float weight = 1;
    };
    bool flag = false;
    // The defaults are mostly distinctive values, so a field that was never read can be told from
    // one read as zero.
    int count = 7;
    float speed = 1.5f;
    std::string label = "none";
    Engine::Vector2 size{1, 1};
    Engine::Vector3 offset;
    Engine::Color tint = Engine::Color::white();
    Mode mode = Mode::Idle;
    std::vector<int> steps{1, 2};
    std::string sprite;
    std::string clip;
    std::vector<Entry> entries;
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::SpriteRenderer> renderer;
    // Shows whether fields were filled before Awake: -1 means Awake has not run, 7 that it saw the
    // default, and another number that it saw a loaded value.
    int countAtAwake = -1;
    bool targetAtAwake = false;

    void Awake() override {
        countAtAwake = count;
        targetAtAwake = static_cast<bool>(target);
    }
};

struct TestRecorder : Engine::Component {
    std::string id;
    // Kept per component, unlike Log, so the events are lost with the object. Only the two known
    // functions are recorded.
    std::vector<std::string> events;

    void Awake() override { Log().push_back(id + ":Awake"); }
    void OnDestroy() override { Log().push_back(id + ":OnDestroy"); }
    bool OnAnimationEvent(const std::string& function, const std::string& parameter) override {
        if (function != "Tick" && function != "Vanish")
            return false;
        events.push_back(function + "(" + parameter + ")");
        // The event is recorded first, then the component asks for its own object to be destroyed
        // from inside the handler.
        if (function == "Vanish")
            Engine::Destroy(&gameObject());
        return true;
    }
};

struct TestTicker : Engine::Component {
    int updates = 0;

protected: // as every game component keeps its hooks; the loader still finds the Update
    void Update() override { ++updates; }
};

inline void RegisterTestComponents() {
    static std::once_flag once;
    // Each caller may register without checking, since the body runs once even when several
    // threads arrive together.
    std::call_once(once, [] {
        Engine::RegisterEngineComponents();
        auto& r = Engine::ComponentRegistry::Instance();
        // A field added to TestProbe needs a line here as well, or it keeps its default whatever
        // the content says.
        r.Add<TestProbe>("TestProbe", [](TestProbe& c, Engine::FieldReader& f) {
            f.Read("flag", c.flag);
            f.Read("count", c.count);
            f.Read("speed", c.speed);
            f.Read("label", c.label);
            f.Read("size", c.size);
            f.Read("offset", c.offset);
            f.Read("tint", c.tint);
            f.ReadEnum("mode", c.mode, {{"Idle", TestProbe::Mode::Idle}, {"Busy", TestProbe::Mode::Busy}});
            f.Read("steps", c.steps);
            f.ReadSprite("sprite", c.sprite);
            f.ReadClip("clip", c.clip);
            // Each list element gets its own reader, so its names are looked up within that entry
            // and not in the component.
            f.ReadList("entries", c.entries, [](TestProbe::Entry& e, Engine::FieldReader& ef) {
                ef.ReadPrefab("prefab", e.prefab);
                ef.Read("weight", e.weight);
            });
            f.Read("target", c.target);
            f.Read("renderer", c.renderer);
        });
        r.Add<TestRecorder>("TestRecorder",
                            [](TestRecorder& c, Engine::FieldReader& f) { f.Read("id", c.id); });
        // No reader function is passed because the ticker has no fields to load.
        r.Add<TestTicker>("TestTicker");
    });
}

// The engine tests' content folder, loaded once.
inline const Engine::Content& TestContent() {
    RegisterTestComponents();
    return Engine::Content::Load(ZELK_TEST_DATA_DIR "/engine");
}

} // namespace ContentTesting
