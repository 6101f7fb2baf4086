#include "session/BoardFixture.h"

#include "board/ContentAssistant.h"
#include "board/ControlAssistant.h"
#include "board/IChipLogic.h"
#include "board/Slot.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/PrefabLibrary.h"
#include "engine/Time.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <tuple>

namespace Zelk::Testing {

namespace {

// A power-up with no blast of its own: it matches, counts 1, and leaves its cell when destroyed.
class StandInPowerup : public Engine::Component, public IChipLogic {
public:
    std::string type = "StandIn";

    Engine::Routine Destroying() override {
        co_await Engine::Seconds(0.1);
        // Looked up after the wait, not before it, and checked, since the object may carry no
        // chip.
        if (Chip* c = chip())
            c->ParentRemove();
    }
    std::string GetChipType() override { return type; }
    ChipList& GetDangeredChips(ChipList& stack) override {
        stack.push_back(chip());
        return stack;
    }
    bool IsMatchable() override { return true; }
    std::int32_t GetPotencial() override { return 1; }
    Chip* chip() override { return GetComponent<Chip>(); }
};

const Engine::PrefabLibrary& StandIns() {
    static std::once_flag once;
    static Engine::PrefabLibrary library;
    std::call_once(once, [] {
        // Registered before the file is parsed, so that its prefabs can name this component and
        // fill in its type.
        Engine::ComponentRegistry::Instance().Add<StandInPowerup>(
            "StandInPowerup", [](StandInPowerup& c, Engine::FieldReader& f) { f.Read("type", c.type); });
        const std::string file = ZELK_TEST_DATA_DIR "/session/prefabs/standins.json";
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        Engine::ContentProblems problems;
        library.Parse(file, text.str(), problems);
        problems.ThrowIfAny("the stand-in power-ups cannot be read");
    });
    return library;
}

} // namespace

BoardFixture::BoardFixture() {
    // The game scene does not list the touch control yet.
    if (!ControlAssistant::main)
        w.world.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
}

void BoardFixture::InstallStandIns() {
    // The catalogue receives plain pointers. The prefabs belong to the static library, which
    // outlives the world of a single test.
    for (const auto& prefab : StandIns().all())
        ContentAssistant::main->content.emplace(prefab->name(), prefab.get());
}

void BoardFixture::Play(const std::vector<std::string>& chips, nlohmann::json record) {
    record["board"]["chips"] = chips;
    if (!record.contains("colorCount"))
        record["colorCount"] = 6;
    // Without cells of its own the level gets a '.' for each chip position, as wide as the first
    // row: {"313", "121"} gives two rows of "...".
    std::vector<std::string> cells(chips.size(), std::string(chips.empty() ? 0 : chips.front().size(), '.'));
    if (record["board"].contains("cells")) {
        cells = record["board"]["cells"].get<std::vector<std::string>>();
        record["board"].erase("cells");
    }
    ASSERT_TRUE(w.PlayLevel(GameWorld::Level(cells, record))) << "the board did not settle";
}

int BoardFixture::Id(int2 cell) {
    const Chip* chip = At(cell);
    return chip ? chip->id : -100;
}

void BoardFixture::Settle() {
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(w.RunUntilStill()) << "the board did not settle";
        // Stillness alone can mislead, as a scan may start and finish within the half second
        // below. Equal movement, event and score values show that nothing happened in between.
        const auto snapshot =
            std::make_tuple(session().lastMovementId, session().eventCount, session().score);
        w.RunSeconds(0.5);
        if (w.IsStill() &&
            snapshot == std::make_tuple(session().lastMovementId, session().eventCount, session().score))
            return;
    }
    FAIL() << "the board kept changing";
}

int BoardFixture::FirstAward(int maxFrames) {
    // The result is not looked at: on a timeout the score is still 0 and the caller's comparison
    // fails. With points already on the board this returns at once.
    w.RunUntil([this] { return session().score > 0; }, maxFrames);
    return session().score;
}

} // namespace Zelk::Testing
