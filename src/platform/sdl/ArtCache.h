#pragma once

#include "platform/sdl/ArtBook.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Zelk::Sdl {

// Painted pictures kept on disk between runs, so that a second start paints nothing: one file per
// picture size, named by and holding its key (what the picture is painted from, the painter's version,
// the level and the size) and a hash of its bytes. A file is only believed when its size, format, key
// and hash all agree; anything else is as if it were not there, and the picture is painted and written
// again. Files are written beside their place and renamed into it, so a reader never sees half of one.
// The folder is safe to delete at any time; one that cannot be made or written only means no cache.
class ArtCache {
public:
    // What a picture is: the art it is painted from (ContentOf), its level (0 the picture, each next
    // one halved) and its size in pixels.
    struct Key {
        std::uint64_t content = 0;
        int level = 0;
        int width = 0;
        int height = 0;
    };

    // The bytes of a picture, in bands of rows top first, as SpriteAtlas::PaintLevel hands them over.
    using BandSink = std::function<void(int top, int rows, const std::vector<std::uint8_t>& bytes)>;

    // A picture being written: its bytes go to a file beside its place, which Commit renames into it.
    // Dropped without Commit (or after a failed write), the partial file is removed.
    class Writer {
    public:
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        void Add(const std::vector<std::uint8_t>& bytes);
        // False when the file could not be written whole; the cache then writes no more this run.
        bool Commit();

    private:
        friend class ArtCache;
        Writer(ArtCache& cache, const Key& key, std::filesystem::path temporary, std::filesystem::path file);

        ArtCache& cache_;
        Key key_;
        std::filesystem::path temporary_;
        std::filesystem::path file_;
        std::ofstream out_;
        std::uint64_t hash_;
        std::uint64_t written_ = 0;
        bool done_ = false;
    };

    // The header's size; a file is this and width × height × 4 bytes.
    static constexpr std::size_t kHeaderBytes = 40;

    // $XDG_CACHE_HOME/zelk/art, else ~/.cache/zelk/art; empty when neither can be told.
    static std::filesystem::path DefaultFolder();

    // Pictures under `folder` (made when first written); an empty path is no cache at all. The pictures
    // of this painter's version live in a folder of their own, and the folders of other versions left
    // untouched for a day are removed.
    explicit ArtCache(std::filesystem::path folder);

    // The key's content for a sprite: every field of its art, the book's density and the painter's
    // version, so a change to any of them makes another picture.
    static std::uint64_t ContentOf(const ArtBook& book, const SpriteArt& art);

    // Hands the picture's bytes to `sink` and says true when the cache holds the picture whole and
    // unchanged. False when it does not: then what was handed over (possibly some bands) is not to be
    // trusted and the picture is to be painted.
    bool Read(const Key& key, const BandSink& sink) const;
    // The same from any stream of `size` bytes: the check of a file's contents, whatever they are.
    static bool ReadFrom(std::istream& in, std::uint64_t size, const Key& key, const BandSink& sink);

    // A writer for the picture, or null when the cache does not write (none, or a write failed before).
    std::unique_ptr<Writer> Write(const Key& key);

    const std::filesystem::path& folder() const { return folder_; }
    bool writable() const { return writable_; }
    // The file a picture lives in.
    std::filesystem::path FileOf(const Key& key) const;

private:
    void Prune(const std::filesystem::path& root) const;
    void StopWriting(const std::string& why);

    std::filesystem::path folder_;
    bool writable_ = false;
    std::uint64_t written_ = 0; // temporary names told apart within the process
};

} // namespace Zelk::Sdl
