#pragma once

#include "engine/AnimationClip.h"
#include "engine/FieldReader.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Resources;

struct SpriteInfo {
    std::string name;
    std::string description;
};

// The content objects of one data folder: the sprite names (sprites.json), the animation clips
// (clips.json), the templates (prefabs/*.json) and the scenes (scenes/*.json). Loaded once per process and
// shared read-only by every world, on any thread. Loading is strict: every problem of every file is
// collected and the load throws a ContentError listing them all. The component registry must be filled
// before (every component class that a template or scene names).
class Content final : public ContentNames {
public:
    // The content of a data folder, loaded on first use; later calls for the same folder give the same
    // object. A load that fails throws, and is tried again by the next call.
    static const Content& Load(const std::filesystem::path& dataFolder);

    // Loads now, uncached (tools that check content, tests of broken content).
    explicit Content(const Resources& resources);
    // Loads now, uncached, adding every problem to `problems` instead of throwing: what did load is kept.
    // Problems name the folder as `shownFolder` (the folder as the user named it), by default by its last
    // part ("data/prefabs/chips.json").
    Content(const Resources& resources, ContentProblems& problems, std::filesystem::path shownFolder = {});
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // A file of the folder as messages name it.
    std::string Shown(std::string_view name) const;

    const PrefabLibrary& prefabs() const { return prefabs_; }
    const Prefab* FindPrefab(std::string_view name) const { return prefabs_.Find(name); }

    const std::vector<AnimationClip>& clips() const { return clips_; }
    const AnimationClip* FindClip(std::string_view name) const;

    const std::vector<SpriteInfo>& sprites() const { return sprites_; }

    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    const Scene* FindScene(std::string_view name) const;

    // The game's own tables of the same folder (the map, the store, the pages, ...), each under its type:
    // whoever reads the folder hands them in before the content is shared, and a service finds its own
    // here. Null when the folder's reader has none.
    template <class T> const T* Table() const {
        const auto found = tables_.find(std::type_index(typeid(T)));
        return found == tables_.end() ? nullptr : static_cast<const T*>(found->second.get());
    }
    template <class T> void SetTable(std::shared_ptr<const T> table) {
        tables_[std::type_index(typeid(T))] = std::move(table);
    }

    bool HasSprite(std::string_view name) const override;
    bool HasClip(std::string_view name) const override { return FindClip(name) != nullptr; }
    bool HasPrefab(std::string_view name) const override { return FindPrefab(name) != nullptr; }

private:
    void LoadSprites(const Resources& resources, ContentProblems& problems);
    void LoadAll(const Resources& resources, ContentProblems& problems);

    std::filesystem::path folder_;
    std::filesystem::path shownFolder_;
    std::vector<SpriteInfo> sprites_;
    std::map<std::string, std::size_t, std::less<>> spriteIndex_;
    std::vector<AnimationClip> clips_;
    // Hashed: every new chip looks its clips up by name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> clipIndex_;
    PrefabLibrary prefabs_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> tables_;
};

} // namespace Engine
