/*
 * Builds the content of one data folder in passes: the content objects, the game scene check,
 * every module's reader, then every module's check. Readers and checks receive the set itself,
 * keep tables in it and add to its one report. Load holds each finished set for the rest of the
 * process.
 */
#include "game/ContentSet.h"

#include "engine/ContentProblems.h"
#include "game/GameModules.h"
#include "game/GameStart.h"

#include <fmt/format.h>
#include <map>
#include <mutex>
#include <system_error>

namespace Zelk {

ContentSet::ContentSet(const std::filesystem::path& folder) : given_(folder), resources_(folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(resources_.folder(), ec)) {
        report_.errors.push_back(folder.string() + ": not a data folder");
        Engine::ContentProblems none;
        // Problems of this read are dropped, leaving one line in the report; objects() still has a
        // Content to return.
        objects_ = std::make_unique<Engine::Content>(resources_, none, given_);
        return;
    }
    // The content objects first: the tables name their templates, clips and sprites.
    Engine::ContentProblems problems;
    objects_ = std::make_unique<Engine::Content>(resources_, problems, given_);
    // Assigns instead of appending, so it must precede everything else that reports.
    report_.errors = problems.lines();
    for (std::string& problem : GameStart::CheckGameScene(*objects_))
        report_.errors.push_back(std::move(problem));
    // Table order matters: session reads its matching tables against the chip names core has
    // already kept.
    for (const GameModule& module : GameModules())
        if (module.read)
            module.read(*this);
    for (const GameModule& module : GameModules())
        if (module.check)
            module.check(*this);
}

const ContentSet& ContentSet::Load(const std::filesystem::path& folder) {
    GameStart::RegisterAll();
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const ContentSet>> loaded;
    const Engine::Resources resources(folder);
    const std::lock_guard lock(mutex);
    // Two spellings of one folder share a set, whose given() is the first caller's. The lock lasts
    // through the read, so other threads wait.
    auto& slot = loaded[resources.folder()];
    if (!slot)
        slot = std::make_unique<const ContentSet>(folder);
    return *slot;
}

std::string ContentSet::Shown(std::string_view name) const {
    return (given_ / std::string(name)).generic_string();
}

bool ContentSet::Present(std::string_view name) const {
    std::error_code ec;
    // Looks at the link itself, so a dangling one counts as present.
    return std::filesystem::exists(
        std::filesystem::symlink_status(resources_.folder() / std::string(name), ec));
}

std::optional<std::string> ContentSet::Read(std::string_view name, std::string_view purpose) {
    std::string why;
    std::optional<std::string> text = resources_.ReadContent(name, why);
    if (!text)
        report_.errors.push_back(purpose.empty() ? fmt::format("{}: {}", Shown(name), why)
                                                 : fmt::format("{}: {}; {}", Shown(name), why, purpose));
    return text;
}

} // namespace Zelk
