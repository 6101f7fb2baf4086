/*
 * Keeps painted pictures on disk and hands them back only when they prove to be the ones asked
 * for. ContentOf boils a sprite's art down to a number, which with the level and size forms the
 * key that names the file and is repeated in its header. Read checks size, header and hash while
 * it passes rows to the sink, so a caller must wait for its result before using them. Write hands
 * out a Writer, which expects the rows through Add from the top down and then one Commit. A
 * failure to write ends writing through StopWriting, while reading goes on.
 */
#include "platform/sdl/ArtCache.h"

#include "platform/sdl/ArtPainter.h"
#include "platform/sdl/LogFile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <system_error>
#include <unistd.h>

namespace Zelk::Sdl {

namespace {

constexpr std::array<char, 8> kMagic{'z', 'e', 'l', 'k', 'a', 'r', 't', '\n'};
// Raise this when the header layout or the hashing changes: ReadFrom turns down files with another
// number, so they are painted and written anew.
constexpr std::uint32_t kFormat = 1;
// Rows read at a time: a large picture never sits in memory twice over.
constexpr std::size_t kReadBytes = 256 * 1024;
// Another version's folder untouched this long belongs to a build no longer played.
constexpr auto kStale = std::chrono::hours(24);

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ULL;

// Each step here can be undone (a xor, a product with an odd number, a fold of the high bits), so
// two runs that differ in a single value never end on the same hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 29);
}

// The bytes' hash, four at a time (a picture is always a whole number of pixels).
std::uint64_t HashWords(std::uint64_t h, const std::uint8_t* bytes, std::size_t size) {
    // The words start at pixel borders, so the same rows give the same hash however they are cut
    // into bands. The bands a Writer gets need not match those ReadFrom reads.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t word =
            static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[i + 2]) << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24;
        h = Mix(h, word);
    }
    return h;
}

std::uint64_t MixText(std::uint64_t h, std::string_view s) {
    for (const char c : s)
        h = Mix(h, static_cast<unsigned char>(c));
    // The length marks where a text ends: "ab" then "c" would otherwise mix exactly like "a" then
    // "bc".
    return Mix(h, s.size());
}

std::uint64_t MixFloat(std::uint64_t h, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, bits);
}

std::uint64_t MixColour(std::uint64_t h, const Engine::Color& c) {
    return MixFloat(MixFloat(MixFloat(MixFloat(h, c.r), c.g), c.b), c.a);
}

std::uint64_t MixColour(std::uint64_t h, const std::optional<Engine::Color>& c) {
    // The leading 1 or 0 keeps an absent colour apart from a present one.
    return c ? MixColour(Mix(h, 1), *c) : Mix(h, 0);
}

struct Header {
    std::uint32_t format = kFormat;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t level = 0;
    std::uint64_t content = 0;
    std::uint64_t hash = 0;
};

// Lowest byte first, so a file does not depend on the machine's byte order. Get is the exact
// reverse, and neither may be asked for more than 8 bytes.
void Put(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Get(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

// The magic fills bytes 0 to 7, four 4-byte fields follow up to 23, the content starts at 24 and
// the hash at 32, which ends at the 40 of kHeaderBytes. Decode must use the same offsets.
std::array<std::uint8_t, ArtCache::kHeaderBytes> Encode(const Header& h) {
    std::array<std::uint8_t, ArtCache::kHeaderBytes> out{};
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    Put(&out[8], h.format, 4);
    Put(&out[12], h.width, 4);
    Put(&out[16], h.height, 4);
    Put(&out[20], h.level, 4);
    Put(&out[24], h.content, 8);
    Put(&out[32], h.hash, 8);
    return out;
}

Header Decode(const std::array<std::uint8_t, ArtCache::kHeaderBytes>& in) {
    Header h;
    h.format = static_cast<std::uint32_t>(Get(&in[8], 4));
    h.width = static_cast<std::uint32_t>(Get(&in[12], 4));
    h.height = static_cast<std::uint32_t>(Get(&in[16], 4));
    h.level = static_cast<std::uint32_t>(Get(&in[20], 4));
    h.content = Get(&in[24], 8);
    h.hash = Get(&in[32], 8);
    return h;
}

bool Sane(const ArtCache::Key& key) {
    // Pictures are at most a few thousand pixels a side; anything else is no key of ours.
    return key.width > 0 && key.height > 0 && key.width <= 16384 && key.height <= 16384 && key.level >= 0 &&
           key.level < 32;
}

// Expects a key that passed Sane, as a negative side would turn into a huge number here. The
// largest one allowed, 16384 by 16384, gives 1073741824 bytes.
std::uint64_t PayloadBytes(const ArtCache::Key& key) {
    return static_cast<std::uint64_t>(key.width) * static_cast<std::uint64_t>(key.height) * 4;
}

} // namespace

std::filesystem::path ArtCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return {}; // the browser's files live in memory: a copy there would only double the pictures
#else
    const std::filesystem::path cache = UserFolder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? cache : cache / "zelk" / "art";
#endif
}

ArtCache::ArtCache(std::filesystem::path folder) {
    if (folder.empty())
        return;
    // The root is copied first because the next line moves the path away.
    const std::filesystem::path root = folder;
    folder_ = std::move(folder) / ArtPainter::kVersion;
    writable_ = true;
    // Prune skips folder_, so that must be set by now.
    Prune(root);
}

void ArtCache::Prune(const std::filesystem::path& root) const {
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    // A missing root sets the error and the loop never starts. An error inside the body costs only
    // that entry, since increment sets the error code afresh.
    for (auto it = std::filesystem::directory_iterator(root, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path() == folder_ || !it->is_directory(ec))
            continue;
        const auto touched = std::filesystem::last_write_time(it->path(), ec);
        if (!ec && now - touched > kStale) {
            std::filesystem::remove_all(it->path(), ec);
            spdlog::debug("art cache: {} removed, another painter's and unused for a day",
                          it->path().string());
        }
    }
}

// A field added to SpriteArt that changes the painting must be mixed in here, or old pictures keep
// being served for the new art. The rule index is left out, so moving a rule within the book makes
// no new pictures by itself.
std::uint64_t ArtCache::ContentOf(const ArtBook& book, const SpriteArt& art) {
    std::uint64_t h = MixText(kSeed, ArtPainter::kVersion);
    h = MixFloat(h, book.pixelsPerUnit);
    h = MixText(MixText(h, art.name), art.shape);
    h = MixFloat(MixFloat(h, art.size.x), art.size.y);
    h = MixColour(MixColour(h, art.color), art.accent);
    h = Mix(MixText(h, art.colourName), static_cast<std::uint64_t>(static_cast<std::int64_t>(art.colourId)));
    h = Mix(MixText(h, art.silhouette), static_cast<std::uint64_t>(static_cast<std::int64_t>(art.level)));
    h = MixFloat(MixColour(h, art.checker), art.border);
    h = MixText(h, art.label);
    return Mix(h, art.fallback ? 1 : 0);
}

std::filesystem::path ArtCache::FileOf(const Key& key) const {
    return folder_ / fmt::format("{:016x}-{}-{}x{}.pic", key.content, key.level, key.width, key.height);
}

bool ArtCache::Read(const Key& key, const BandSink& sink) const {
    if (folder_.empty() || !Sane(key))
        return false;
    const std::filesystem::path file = FileOf(key);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return false; // not there (or no folder): painted, as the first time
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    if (!ReadFrom(in, size, key, sink)) {
        spdlog::debug("art cache: {} is damaged or not this picture's; painted again", file.string());
        return false;
    }
    return true;
}

bool ArtCache::ReadFrom(std::istream& in, std::uint64_t size, const Key& key, const BandSink& sink) {
    // The size is settled before anything is read, so a file that is too short or too long is
    // turned down without handing over a row.
    if (!Sane(key) || size != kHeaderBytes + PayloadBytes(key))
        return false;
    std::array<std::uint8_t, kHeaderBytes> raw{};
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size())))
        return false;
    if (std::memcmp(raw.data(), kMagic.data(), kMagic.size()) != 0)
        return false;
    const Header header = Decode(raw);
    if (header.format != kFormat || header.width != static_cast<std::uint32_t>(key.width) ||
        header.height != static_cast<std::uint32_t>(key.height) ||
        header.level != static_cast<std::uint32_t>(key.level) || header.content != key.content)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(key.width) * 4;
    // A picture 512 pixels wide has rows of 2048 bytes and is read 128 rows at a time; the widest
    // allowed, with 65536 bytes a row, goes 4 rows at a time.
    const int perBand = static_cast<int>(std::max<std::size_t>(1, kReadBytes / rowBytes));
    std::vector<std::uint8_t> bytes;
    std::uint64_t hash = kSeed;
    for (int top = 0; top < key.height; top += perBand) {
        const int rows = std::min(perBand, key.height - top);
        bytes.resize(static_cast<std::size_t>(rows) * rowBytes);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return false;
        hash = HashWords(hash, bytes.data(), bytes.size());
        // The rows leave before the hash can be compared, which is why a false result also covers
        // bands already delivered.
        sink(top, rows, bytes);
    }
    // Nothing may follow the pixels: the size said so, and the stream must agree.
    return in.peek() == std::char_traits<char>::eof() && hash == header.hash;
}

std::unique_ptr<ArtCache::Writer> ArtCache::Write(const Key& key) {
    if (!writable_ || !Sane(key))
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        StopWriting(fmt::format("{} cannot be made: {}", folder_.string(), ec.message()));
        return nullptr;
    }
    const std::filesystem::path file = FileOf(key);
    std::filesystem::path temporary = file;
    // The process id and the counter keep two runs, or two writers of the same picture, from
    // sharing a temporary file.
    temporary += fmt::format(".{}-{}.part", getpid(), ++written_);
    std::unique_ptr<Writer> writer(new Writer(*this, key, std::move(temporary), file));
    // Covers the opening and the header the constructor writes. Returning null drops the writer,
    // whose destructor removes whatever was made.
    if (!writer->out_) {
        StopWriting(fmt::format("{} cannot be written", folder_.string()));
        return nullptr;
    }
    return writer;
}

void ArtCache::StopWriting(const std::string& why) {
    if (!writable_)
        return;
    // Cleared before logging, so the message comes once per run. Writers already open may still
    // commit.
    writable_ = false;
    spdlog::info("art cache: {}; the pictures are painted at each start", why);
}

ArtCache::Writer::Writer(ArtCache& cache, const Key& key, std::filesystem::path temporary,
                         std::filesystem::path file)
    : cache_(cache), key_(key), temporary_(std::move(temporary)), file_(std::move(file)), hash_(kSeed) {
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_)
        return;
    // The hash is not known yet: the header is written again, whole, when the bytes are.
    const auto header = Encode({});
    // This placeholder holds width 0, which no key accepted by Sane can match, and it reserves the
    // 40 bytes the pixels must follow.
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
}

ArtCache::Writer::~Writer() {
    if (done_)
        return;
    out_.close();
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
}

void ArtCache::Writer::Add(const std::vector<std::uint8_t>& bytes) {
    if (!out_)
        return;
    // The hash depends on order, so bands must come top first, as ReadFrom meets them.
    hash_ = HashWords(hash_, bytes.data(), bytes.size());
    written_ += bytes.size();
    out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool ArtCache::Writer::Commit() {
    if (done_)
        return true;
    if (written_ != PayloadBytes(key_)) {
        // Not the whole picture (a painting cut short): nothing to keep, and no fault of the disk's.
        return false;
    }
    Header header;
    header.width = static_cast<std::uint32_t>(key_.width);
    header.height = static_cast<std::uint32_t>(key_.height);
    header.level = static_cast<std::uint32_t>(key_.level);
    header.content = key_.content;
    header.hash = hash_;
    const auto raw = Encode(header);
    out_.seekp(0);
    out_.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    out_.close();
    // Closing flushes what is still buffered, so a full disk may show only now; testing the stream
    // earlier would miss it.
    if (!out_) {
        cache_.StopWriting(fmt::format("{} cannot be written", temporary_.string()));
        return false;
    }
    std::error_code ec;
    // Renaming comes after the close, when the bytes are complete, and replaces an older file of
    // the same name in one step.
    std::filesystem::rename(temporary_, file_, ec);
    if (ec) {
        cache_.StopWriting(
            fmt::format("{} cannot be renamed into place: {}", temporary_.string(), ec.message()));
        return false;
    }
    done_ = true;
    return true;
}

} // namespace Zelk::Sdl
