/*
 * Turns what a user typed, or the level text a replay carries, into a LabLevel with a loaded
 * profile. Resolve takes an index number or a path and FromText takes the text itself; both file
 * routes end in FromResult, which throws when there is no profile. ReadComments is a separate pass
 * over levels already made.
 */
#include "lab/LabLevel.h"

#include "core/Level.h"
#include "core/LevelFile.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Zelk::Lab {

namespace {

// At most eight digits pass, so std::stoi cannot overflow: 99999999 fits an int, while nine digits
// or "-3" are taken as a path.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.size() < 9 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

LabLevel FromResult(LevelFile::Result result, std::string name, std::string fileName, std::string text) {
    if (!result.profile)
        throw std::runtime_error(fmt::format("{}", fmt::join(result.errors, "\n")));
    LabLevel level;
    level.profile = std::make_shared<const LevelProfile>(std::move(*result.profile));
    level.name = std::move(name);
    level.fileName = std::move(fileName);
    level.fileText = std::move(text);
    return level;
}

} // namespace

LabLevel LabLevel::Resolve(const std::string& spec) {
    if (IsNumber(spec)) {
        const int number = std::stoi(spec);
        const auto found = Level::all().find(number);
        if (found == Level::all().end())
            throw std::runtime_error(fmt::format("there is no level {}: the index has {} level{}", number,
                                                 Level::all().size(), Level::all().size() == 1 ? "" : "s"));
        LabLevel level;
        // The profile is shared with the index, not copied. fileText stays empty, which later
        // sends ReadComments to the index for the file.
        level.profile = found->second;
        level.number = number;
        level.name = spec;
        return level;
    }
    const std::filesystem::path path(spec);
    if (Engine::KindOf(path) == Engine::FileKind::Missing)
        throw std::runtime_error(fmt::format("{}: no such level file (a level is a number of the index or a "
                                             "path to a level file)",
                                             spec));
    if (const std::string notAFile = Engine::NotAFile(path); !notAFile.empty())
        throw std::runtime_error(fmt::format("{}: cannot be read: {}", spec, notAFile));
    LevelFile::Result result = LevelFile::Load(path);
    // The text goes into replays, so that replaying never follows a path written in the replay.
    std::string text;
    std::string why;
    // Without a profile the text is not needed, because FromResult throws the load's errors.
    if (result.profile)
        text = Engine::ReadContentFile(path, why, LevelFile::maxFileSize).value_or("");
    return FromResult(std::move(result), spec, path.filename().string(), std::move(text));
}

LabLevel LabLevel::FromText(const std::string& text, const std::string& name) {
    // Named as Resolve names a file: `name` as the user wrote it, the messages by the file's own name.
    const std::string fileName = std::filesystem::path(name).filename().string();
    // The number in the file name goes to the parser alone; the LabLevel's own number stays 0, as
    // for any level file.
    return FromResult(LevelFile::Parse(text, fileName, LevelFile::NumberFromFileName(fileName)), name,
                      fileName, text);
}

void LabLevel::ReadComments(std::vector<LabLevel>& levels, const std::filesystem::path& data) {
    std::optional<LevelFile::IndexResult> index;
    for (LabLevel& level : levels) {
        std::string text = level.fileText;
        if (text.empty() && level.number > 0) {
            // The index is loaded at the first level that needs it and then reused; a list of
            // level files with text never loads it.
            if (!index)
                index = LevelFile::LoadLevelIndex(data);
            std::string why;
            if (const auto found = index->files.find(level.number); found != index->files.end())
                text = Engine::ReadContentFile(found->second, why, LevelFile::maxFileSize).value_or("");
        }
        // With exceptions off, empty or malformed text gives a discarded value, which is no
        // object, so the comment is left as it was.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("comment") && j["comment"].is_string())
            level.comment = j["comment"].get<std::string>();
    }
}

} // namespace Zelk::Lab
