#include "game/GameModules.h"

#include "ads/AdsComponents.h"
#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "audio/AudioAssistant.h"
#include "audio/AudioComponents.h"
#include "audio/AudioLibrary.h"
#include "blockers/BlockerComponents.h"
#include "blockers/Weed.h"
#include "board/BoardComponents.h"
#include "board/Chip.h"
#include "board/ControlAssistant.h"
#include "board/FieldArea.h"
#include "board/FieldBackground.h"
#include "board/RefillMap.h"
#include "board/Slot.h"
#include "board/SugarChip.h"
#include "boosters/BoosterButton.h"
#include "boosters/BoosterComponents.h"
#include "boosters/BoosterShake.h"
#include "boosters/SUBoosterButton.h"
#include "core/CoreComponents.h"
#include "core/GameData.h"
#include "core/LevelFile.h"
#include "core/LevelProfile.h"
#include "core/SlotSettings.h"
#include "core/Utils.h"
#include "engine/ContentProblems.h"
#include "game/ContentSet.h"
#include "game/HintCheck.h"
#include "game/PhraseCheck.h"
#include "game/PowerupCheck.h"
#include "game/StoreCheck.h"
#include "powerups/Ladybird.h"
#include "powerups/PowerupComponents.h"
#include "progression/MapComponents.h"
#include "progression/MapFile.h"
#include "progression/ProgressionComponents.h"
#include "session/MatchingConfig.h"
#include "session/SessionComponents.h"
#include "store/ItemCounter.h"
#include "store/SpinWheel.h"
#include "store/StoreComponents.h"
#include "store/StoreConfig.h"
#include "store/ZelkStoreAssistant.h"
#include "ui/CPanel.h"
#include "ui/HintTable.h"
#include "ui/LevelHints.h"
#include "ui/PhraseDocument.h"
#include "ui/ScoreBar.h"
#include "ui/UIAssistant.h"
#include "ui/UiComponents.h"
#include "ui/UiContent.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Zelk {

namespace {

// The older readers report every problem in one message, after a first summary line.
void AddLines(const std::string& message, std::vector<std::string>& out) {
    std::istringstream in(message);
    std::string line;
    bool first = true;
    const std::size_t before = out.size();
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const bool summary = first && line.find(": ") == std::string::npos;
        first = false;
        if (!summary)
            out.push_back(line);
    }
    if (out.size() == before)
        out.push_back(message);
}

// Runs a reader that throws and turns what it throws into problem lines.
template <class Read> void Collect(ContentSet& set, Read read) {
    std::vector<std::string>& errors = set.mutableReport().errors;
    try {
        read();
    } catch (const Engine::ContentError& e) {
        errors.insert(errors.end(), e.problems().begin(), e.problems().end());
    } catch (const std::runtime_error& e) {
        AddLines(e.what(), errors);
    } catch (const std::exception& e) {
        errors.push_back(fmt::format("{}: a reader stopped on: {}", set.given().generic_string(), e.what()));
    }
}

template <class T> void Keep(ContentSet& set, T value) {
    set.mutableObjects().SetTable(std::make_shared<const T>(std::move(value)));
}

std::vector<std::string> ChipNames(const ContentSet& set) {
    std::vector<std::string> names;
    if (const GameData* data = set.Find<GameData>())
        for (const ChipInfo& info : data->chipInfos)
            names.push_back(info.name);
    return names;
}

std::vector<const Engine::Prefab*> Panels(const ContentSet& set) {
    std::vector<const Engine::Prefab*> panels;
    if (const UiContent* ui = set.Find<UiContent>())
        for (const auto& panel : ui->panels)
            panels.push_back(panel.get());
    return panels;
}

// --- core: the levels, the tuning values and the chip catalogue.

void ResetCore() {
    // The chosen level is a value, not a component: it is forgotten with the world that chose it.
    LevelProfile::main.reset();
    Utils::waitingStatus.clear();
}

void ReadCore(ContentSet& set) {
    Collect(set, [&] {
        GameData data = GameData::Read(set.given());
        std::vector<std::string>& warnings = set.mutableReport().warnings;
        warnings.insert(warnings.end(), data.warnings.begin(), data.warnings.end());
        Keep(set, std::move(data));
    });
}

// --- board: the levels' boards against the board's own moves and the content's names.

std::string Cells(const std::vector<int2>& cells) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i)
        shown.push_back(fmt::format("({}, {})", cells[i].x, cells[i].y));
    std::string out = fmt::format("{}", fmt::join(shown, ", "));
    if (cells.size() > shown.size())
        out += fmt::format(" and {} more", cells.size() - shown.size());
    return out;
}

// Chip kinds and blockers the levels name (their legends may name anything) that the game does not know:
// it leaves those out of the board without a word, so the check says it.
//
// A level with a cell no chip can ever reach again is refused: once that cell empties, the board stays
// broken for the rest of the play.
void CheckLevels(ContentSet& set) {
    const std::vector<std::string> chipNames = ChipNames(set);
    const LevelFile::IndexResult index = LevelFile::LoadLevelIndex(set.given());
    std::vector<std::string>& errors = set.mutableReport().errors;
    for (std::string& problem : RefillMap::Problems(index))
        errors.push_back(std::move(problem));
    std::vector<std::string>& warnings = set.mutableReport().warnings;
    for (const auto& [number, level] : index.levels) {
        const auto file = index.files.find(number);
        const std::string prefix =
            fmt::format("{}: level {}", file != index.files.end() ? file->second : "?", number);
        std::map<std::string, std::vector<int2>> chips, blocks;
        for (const SlotSettings& s : *level->slots) {
            if (!s.chip.empty() && !chipNames.empty() &&
                std::find(chipNames.begin(), chipNames.end(), s.chip) == chipNames.end())
                chips[s.chip].push_back(s.position);
            if (!s.block_type.empty() && !set.objects().FindPrefab(s.block_type))
                blocks[s.block_type].push_back(s.position);
        }
        for (const auto& [name, cells] : chips)
            warnings.push_back(fmt::format(
                "{}: board.chips: chip kind \"{}\" is not in the chip catalogue (config/chipInfos.json); the "
                "game leaves it out at {}",
                prefix, name, Cells(cells)));
        for (const auto& [name, cells] : blocks)
            warnings.push_back(
                fmt::format("{}: board.blocks: blocker \"{}\" is not a template of the content (prefabs/); "
                            "the game leaves it out at {}",
                            prefix, name, Cells(cells)));
    }
}

void ResetBoard() {
    Slot::ResetAll();
    Chip::ResetAll();
    ControlAssistant::ResetAll();
    SugarChip::live_count = 0;
    FieldArea::position = {};
    FieldArea::size = {};
    FieldArea::screen_size = {};
    FieldBackground::background.clear();
}

// --- session: the match-shape and mix tables, against the chip catalogue.

void ReadSession(ContentSet& set) {
    Collect(set, [&] { Keep(set, MatchingConfig::Read(set.given(), ChipNames(set))); });
}

// --- blockers: jam, jelly, blocks and branches live in the cells, which the board resets; only the weeds
// keep a list and a growth count of their own.

void ResetBlockers() {
    Weed::ResetAll();
}

// --- powerups

void ResetPowerups() {
    Ladybird::ResetAll();
}

void CheckPowerups(ContentSet& set) {
    const GameData* data = set.Find<GameData>();
    const MatchingConfig* matching = set.Find<MatchingConfig>();
    if (data && matching)
        CheckPowerupContent(set.objects(), *data, *matching, set.given(), set.mutableReport());
}

// --- boosters

void ResetBoosters() {
    BoosterButton::ResetAll();
    BoosterShake::ResetAll();
    SUBoosterButton::ResetAll();
}

// --- progression: the profile service, and the level map.

void RegisterProgression() {
    RegisterProgressionComponents();
    RegisterMapComponents();
}

void ReadMap(ContentSet& set) {
    // The map names sprites, so it is read against the content objects.
    if (const auto text = set.Read("map.json", "the game needs its level map")) {
        MapFile::Result read = MapFile::Parse(*text, set.Shown("map.json"), &set.objects());
        std::vector<std::string>& errors = set.mutableReport().errors;
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        if (read.value)
            Keep(set, std::move(*read.value));
    }
}

// The levels run through the pieces' slots in order; one past the last slot has no button, so no player
// can open it.
void CheckMapSlots(ContentSet& set) {
    const MapSettings* map = set.Find<MapSettings>();
    const GameData* data = set.Find<GameData>();
    if (!map || !data)
        return;
    std::size_t slots = 0;
    for (const MapPiece& piece : map->pieces)
        slots += piece.slots.size();
    if (data->levels.size() > slots)
        set.mutableReport().warnings.push_back(
            fmt::format("{}: pieces: {} slots in all, but the index lists {} levels; levels {} to {} have no "
                        "button on the map",
                        set.Shown("map.json"), slots, data->levels.size(), slots + 1, data->levels.size()));
}

// --- audio: the sound table (a folder without one plays silent).

void ResetAudio() {
    AudioAssistant::mixBuffer.clear();
    AudioAssistant::mixBufferClearDelay = 0.05f;
}

void ReadAudio(ContentSet& set) {
    Collect(set, [&] { Keep(set, AudioLibrary::Read(set.given())); });
}

// --- ui: the pages and panels, and the phrases of every language.

void ResetUi() {
    // The interface's class-wide notifications outlive no world: their listeners (the camera, the field
    // background, boosters, live labels) belong to the world that added them.
    UIAssistant::onShowPage.RemoveAllListeners();
    UIAssistant::onScreenResize.RemoveAllListeners();
    CPanel::uiAnimation = 0;
    ScoreBar::onStarGet.RemoveAllListeners();
    LevelHints::ResetAll();
}

void ReadUi(ContentSet& set) {
    std::error_code ec;
    if (!std::filesystem::is_directory(set.resources().folder() / "ui", ec)) {
        set.mutableReport().errors.push_back(set.Shown("ui") +
                                             ": no such folder; the game's pages live there");
    } else {
        // The pages and panels, against the templates, clips and sprites of the content objects.
        Engine::ContentProblems problems;
        UiContent ui = UiContent::Read(set.given(), set.objects(), problems);
        std::vector<std::string>& errors = set.mutableReport().errors;
        errors.insert(errors.end(), problems.lines().begin(), problems.lines().end());
        Keep(set, std::move(ui));
    }
    Keep(set, ReadPhraseBook(set.resources(), set.given(), set.mutableReport().errors));
    // The first-time hints (config/hints.json); a folder without them teaches nothing, with a warning.
    if (!set.Present("config/hints.json")) {
        set.mutableReport().warnings.push_back(set.Shown("config/hints.json") +
                                               ": no such file; no level explains what it brings");
    } else if (const auto text = set.Read("config/hints.json", "the first-time hints live there")) {
        HintTableResult read = HintTable::Parse(*text, set.Shown("config/hints.json"));
        std::vector<std::string>& errors = set.mutableReport().errors;
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        if (read.value)
            Keep(set, std::move(*read.value));
    }
}

void CheckUi(ContentSet& set) {
    const PhraseBook* phrases = set.Find<PhraseBook>();
    if (phrases)
        CheckPhrases(set.objects(), *phrases, set.given(), set.mutableReport(), Panels(set));
    const HintTable* hints = set.Find<HintTable>();
    const GameData* data = set.Find<GameData>();
    if (hints && data)
        CheckHintContent(set.objects(), *data, *hints, phrases, set.given(), set.mutableReport());
}

// --- ads: the advertising settings.

void ResetAds() {
    AdsManager::instance = nullptr;
}

void ReadAds(ContentSet& set) {
    if (const auto text = set.Read("config/ads.json", "the advertising settings live there")) {
        AdsConfigResult read = AdsConfig::Parse(*text, set.Shown("config/ads.json"));
        std::vector<std::string>& errors = set.mutableReport().errors;
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        if (read.value)
            Keep(set, std::move(*read.value));
    }
}

// --- store: the catalogue, the products and the test store; the wheel's sectors.

void ResetStore() {
    ZelkStoreAssistant::store_controller = nullptr;
    ZelkStoreAssistant::store_extension_provider = nullptr;
    SpinWheel::_spinCost = 30;
    SpinWheel::lastReward.clear();
    ItemCounter::refresh.RemoveAllListeners();
}

void ReadStore(ContentSet& set) {
    if (const auto text = set.Read("config/store.json", "the store's catalogue and products live there")) {
        StoreConfigResult read = StoreConfig::Parse(*text, set.Shown("config/store.json"));
        std::vector<std::string>& errors = set.mutableReport().errors;
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        if (read.value)
            Keep(set, std::move(*read.value));
    }
}

void CheckStore(ContentSet& set) {
    static const PhraseBook none;
    const PhraseBook* phrases = set.Find<PhraseBook>();
    if (const StoreConfig* store = set.Find<StoreConfig>())
        CheckStoreContent(set.objects(), set.Find<GameData>(), *store, phrases ? *phrases : none, Panels(set),
                          set.given(), set.mutableReport());
}

} // namespace

const std::vector<GameModule>& GameModules() {
    static const std::vector<GameModule> modules = {
        {"core", &RegisterCoreComponents, &ResetCore, &ReadCore, nullptr},
        {"board", &RegisterBoardComponents, &ResetBoard, nullptr, &CheckLevels},
        {"session", &RegisterSessionComponents, nullptr, &ReadSession, nullptr},
        {"blockers", &RegisterBlockerComponents, &ResetBlockers, nullptr, nullptr},
        {"powerups", &RegisterPowerupComponents, &ResetPowerups, nullptr, &CheckPowerups},
        {"boosters", &RegisterBoosterComponents, &ResetBoosters, nullptr, nullptr},
        {"progression", &RegisterProgression, nullptr, &ReadMap, &CheckMapSlots},
        {"audio", &RegisterAudioComponents, &ResetAudio, &ReadAudio, nullptr},
        {"ui", &RegisterUiComponents, &ResetUi, &ReadUi, &CheckUi},
        {"ads", &RegisterAdsComponents, &ResetAds, &ReadAds, nullptr},
        {"store", &RegisterStoreComponents, &ResetStore, &ReadStore, &CheckStore},
    };
    return modules;
}

} // namespace Zelk
