/*
 * Reads a data folder into one GameData and publishes it as the process's single read-only copy.
 * Read gathers levels, tuning values and chip kinds, collecting the problems of all three before
 * it throws. Load and Keep install a result under the mutex, while Get and TryGet reach it through
 * an atomic pointer without locking. Once installed, the data is not replaced, so references
 * handed out stay valid while the process runs.
 */
#include "core/GameData.h"

#include "core/LevelFile.h"
#include "core/ParametersFile.h"
#include "engine/Resources.h"

#include <atomic>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Zelk {

namespace {
std::mutex loadMutex;
std::shared_ptr<const GameData> storage; // guarded by loadMutex
// Set only after `storage` holds the finished data; the release store pairs with the acquire load
// in TryGet, so a thread that sees the pointer also sees the filled object.
std::atomic<const GameData*> loaded{nullptr};

// Lets two spellings of one folder, such as "data" and "./data", compare equal; when the file
// system cannot resolve the path, it is only tidied as text.
std::filesystem::path Normal(const std::filesystem::path& p) {
    std::error_code ec;
    const auto absolute = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : absolute;
}
} // namespace

GameData GameData::Read(const std::filesystem::path& dataDir) {
    GameData data;
    data.dataDir = dataDir;
    std::vector<std::string> errors;

    LevelFile::IndexResult levels = LevelFile::LoadLevelIndex(dataDir);
    errors = std::move(levels.errors);
    data.levels = std::move(levels.levels);
    data.warnings = std::move(levels.warnings);

    const Engine::Resources resources(dataDir);
    std::string why;
    const std::filesystem::path parametersPath = dataDir / "config" / "parameters.json";
    // An unreadable file adds its error and reading goes on, so one exception reports the chip
    // catalogue's problems too.
    if (const std::optional<std::string> text = resources.ReadContent("config/parameters.json", why); !text) {
        errors.push_back(fmt::format("{}: file: {}", parametersPath.generic_string(), why));
    } else {
        ParametersFile::Result parameters = ParametersFile::Parse(*text, parametersPath.generic_string());
        errors.insert(errors.end(), parameters.errors.begin(), parameters.errors.end());
        data.parameters = std::move(parameters.values);
    }

    const std::filesystem::path chipInfosPath = dataDir / "config" / "chipInfos.json";
    if (const std::optional<std::string> text = resources.ReadContent("config/chipInfos.json", why); !text) {
        errors.push_back(fmt::format("{}: file: {}", chipInfosPath.generic_string(), why));
    } else {
        data.chipInfos = ChipInfo::ParseList(*text, chipInfosPath.generic_string(), errors);
    }

    if (!errors.empty())
        throw std::runtime_error(fmt::format("the game data in {} cannot be loaded:\n{}",
                                             dataDir.generic_string(), fmt::join(errors, "\n")));
    return data;
}

const GameData& GameData::Load(const std::filesystem::path& dataDir) {
    std::lock_guard lock(loadMutex);
    if (storage) {
        if (Normal(storage->dataDir) != Normal(dataDir))
            throw std::logic_error(fmt::format("the game data is loaded from {} already, not from {}",
                                               storage->dataDir.generic_string(), dataDir.generic_string()));
        return *storage;
    }
    // Read throws before the assignment, so a failed load leaves `storage` empty and the next call
    // starts afresh.
    storage = std::make_shared<const GameData>(Read(dataDir));
    loaded.store(storage.get(), std::memory_order_release);
    return *storage;
}

const GameData& GameData::Keep(std::shared_ptr<const GameData> data) {
    std::lock_guard lock(loadMutex);
    if (storage) {
        if (Normal(storage->dataDir) != Normal(data->dataDir))
            throw std::logic_error(fmt::format("the game data is loaded from {} already, not from {}",
                                               storage->dataDir.generic_string(),
                                               data->dataDir.generic_string()));
        return *storage;
    }
    storage = std::move(data);
    loaded.store(storage.get(), std::memory_order_release);
    return *storage;
}

const GameData& GameData::Get() {
    if (const GameData* data = TryGet())
        return *data;
    throw std::logic_error("the game data is not loaded (GameData::Load)");
}

const GameData* GameData::TryGet() {
    return loaded.load(std::memory_order_acquire);
}

} // namespace Zelk
