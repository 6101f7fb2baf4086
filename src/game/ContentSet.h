#pragma once

#include "engine/Content.h"
#include "engine/Resources.h"
#include "game/ContentReport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zelk {

// Every table the game reads from one data folder: the content objects (templates, clips, scenes, sprite
// names) and, each under its own type among them (Engine::Content::Table), what the module table's readers
// put there: the game data, the matching tables, the sound table, the pages, the map, the store, the
// advertising settings and the phrases of every language. Every file comes in through the one content
// reader (Resources::ReadContent: inside the data folder, no link out, a size cap) and every problem is
// collected, never thrown; then the cross-checks run. What `zelk-lab check` prints is what the game refuses.
class ContentSet {
public:
    // Reads the folder now, uncached (the content check, tests of broken content).
    explicit ContentSet(const std::filesystem::path& folder);
    ContentSet(const ContentSet&) = delete;
    ContentSet& operator=(const ContentSet&) = delete;

    // The set of a folder, read on the first call for its real path and shared read-only by every world
    // of the process, on any thread. A broken folder is read once too: its report says what is wrong.
    // Every component class and reset hook is registered first, so no caller can leave behind a set read
    // with half the classes unknown (a test reading one table before any world).
    static const ContentSet& Load(const std::filesystem::path& folder);

    // The folder as it was named (messages name files under it), and its real path.
    const std::filesystem::path& given() const { return given_; }
    const Engine::Resources& resources() const { return resources_; }
    const Engine::Content& objects() const { return *objects_; }
    template <class T> const T* Find() const { return objects_->Table<T>(); }
    const ContentReport& report() const { return report_; }
    bool ok() const { return report_.ok(); }

    // For the module table's readers and checks, while the set is read.
    Engine::Content& mutableObjects() { return *objects_; }
    ContentReport& mutableReport() { return report_; }
    // A file of the folder as messages name it ("data/config/store.json" for a folder named "data").
    std::string Shown(std::string_view name) const;
    // Whether the folder has anything under the name at all (a file, a folder, a link wherever it leads):
    // what is there is read and refused with its reason, only what is not there may be left out.
    bool Present(std::string_view name) const;
    // The whole of a content file, or nothing with the problem "FILE: why; `purpose`" reported. The one
    // way a reader of the module table reads a file.
    std::optional<std::string> Read(std::string_view name, std::string_view purpose);

private:
    std::filesystem::path given_;
    Engine::Resources resources_;
    std::unique_ptr<Engine::Content> objects_;
    ContentReport report_;
};

} // namespace Zelk
