#include "engine/Content.h"

#include "engine/JsonValues.h"
#include "engine/Resources.h"

#include <fmt/format.h>
#include <mutex>
#include <system_error>

namespace Engine {

using nlohmann::json;

namespace {
// Every file comes in through Resources::ReadContent (no name or link leading outside, a size cap). The
// sprite list and the clips may be left out of a folder; a file that is there must be readable, so a link
// out of the folder or a folder in the file's place is named, not taken for a file left out.
std::optional<std::string> Read(const Resources& resources, const std::string& shown, std::string_view name,
                                ContentProblems& problems, bool mayBeMissing) {
    std::error_code ec;
    if (mayBeMissing &&
        !std::filesystem::exists(std::filesystem::symlink_status(resources.folder() / std::string(name), ec)))
        return std::nullopt;
    std::string why;
    std::optional<std::string> text = resources.ReadContent(name, why);
    if (!text)
        problems.Add(fmt::format("{}: {}", shown, why));
    return text;
}

} // namespace

const Content& Content::Load(const std::filesystem::path& dataFolder) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<Content>> loaded;
    const Resources resources(dataFolder);
    // Held during construction too, so two threads asking for the same folder cannot both build
    // it; a request for another folder waits as well.
    std::lock_guard lock(mutex);
    auto& slot = loaded[resources.folder()];
    // If the constructor throws, the slot stays null and the next call for this folder tries
    // again. Slots are not erased, so the returned reference stays valid while the program runs.
    if (!slot)
        slot = std::make_unique<Content>(resources);
    return *slot;
}

Content::Content(const Resources& resources) : folder_(resources.folder()), shownFolder_(folder_.filename()) {
    ContentProblems problems;
    LoadAll(resources, problems);
    problems.ThrowIfAny(fmt::format("Content in {} cannot be loaded", folder_.string()));
}

Content::Content(const Resources& resources, ContentProblems& problems, std::filesystem::path shownFolder)
    : folder_(resources.folder()),
      shownFolder_(shownFolder.empty() ? folder_.filename() : std::move(shownFolder)) {
    LoadAll(resources, problems);
}

std::string Content::Shown(std::string_view name) const {
    return (shownFolder_ / std::string(name)).generic_string();
}

void Content::LoadAll(const Resources& resources, ContentProblems& problems) {
    LoadSprites(resources, problems);

    if (auto text = Read(resources, Shown("clips.json"), "clips.json", problems, true)) {
        clips_ = AnimationClip::ParseList(Shown("clips.json"), *text, problems);
        for (std::size_t i = 0; i < clips_.size(); ++i)
            clipIndex_.emplace(clips_[i].name, i);
    }

    // A file of the folder that leads outside it is not left out without a word: the game would lose what
    // it holds (the score bubble, say) while everything else loads.
    std::vector<std::string> refused;
    for (const std::string& file : resources.ListFiles("prefabs", ".json", &refused)) {
        if (auto text = Read(resources, Shown(file), file, problems, false))
            prefabs_.Parse(Shown(file), *text, problems);
    }

    for (const std::string& file : resources.ListFiles("scenes", ".json", &refused)) {
        if (auto text = Read(resources, Shown(file), file, problems, false)) {
            const std::string name = std::filesystem::path(file).stem().string();
            if (auto scene = Scene::Parse(name, Shown(file), *text, prefabs_, problems))
                scenes_.push_back(std::move(scene));
        }
    }

    for (const std::string& file : refused)
        problems.Add(fmt::format("{}: refused: the name leads outside the data folder", Shown(file)));

    // Fields last: a field may name any sprite, clip or template of the folder.
    prefabs_.Check(*this, problems);
    for (const auto& scene : scenes_)
        scene->Check(*this, problems);
}

void Content::LoadSprites(const Resources& resources, ContentProblems& problems) {
    const auto text = Read(resources, Shown("sprites.json"), "sprites.json", problems, true);
    if (!text)
        return;
    const std::string file = Shown("sprites.json");
    const std::optional<json> parsed = ParseContentJson(file, *text, problems);
    if (!parsed)
        return;
    if (!parsed->is_array()) {
        problems.Add(fmt::format("{}: expected a list of sprite names, got {}", file, DescribeJson(*parsed)));
        return;
    }
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const json& entry = (*parsed)[i];
        SpriteInfo sprite;
        if (entry.is_string()) {
            sprite.name = entry.get<std::string>();
        } else if (entry.is_object()) {
            const std::string context = fmt::format("{}: sprite #{}", file, i);
            FieldReader fields(&entry, context, &problems, nullptr, nullptr);
            fields.Read("name", sprite.name);
            fields.Read("description", sprite.description);
            fields.Finish();
        } else {
            problems.Add(fmt::format(
                "{}: sprite #{}: expected a name or {{\"name\": ..., \"description\": ...}}, got {}", file, i,
                DescribeJson(entry)));
            continue;
        }
        if (sprite.name.empty()) {
            problems.Add(fmt::format("{}: sprite #{}: no name", file, i));
            continue;
        }
        if (!spriteIndex_.emplace(sprite.name, sprites_.size()).second) {
            problems.Add(fmt::format("{}: sprite '{}' is listed twice", file, sprite.name));
            continue;
        }
        sprites_.push_back(std::move(sprite));
    }
}

const AnimationClip* Content::FindClip(std::string_view name) const {
    const auto it = clipIndex_.find(name);
    return it == clipIndex_.end() ? nullptr : &clips_[it->second];
}

bool Content::HasSprite(std::string_view name) const {
    return spriteIndex_.contains(name);
}

const Scene* Content::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->name() == name)
            return scene.get();
    return nullptr;
}

} // namespace Engine
