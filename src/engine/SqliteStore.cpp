#include "engine/SqliteStore.h"

#include "engine/TextFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <string_view>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// "ZELK" in the file header tells our stores from every other SQLite file on the device.
constexpr int applicationId = 0x5A454C4B;
constexpr int schemaVersion = 1;

// How long a save waits for a lock held by another program (a lab tool peeking at the file).
constexpr int busyTimeoutMs = 500;

// Stored in the kind column, so a value reads back as the kind it was written as.
enum Kind : int { textKind = 0, intKind = 1, floatKind = 2 };

// Everything SQLite may keep beside the file. A leftover log must move with its file: SQLite would
// replay a stale -wal or -journal into the fresh store at the same path.
constexpr std::string_view companions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool NonEmpty(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// A rollback journal begins with its magic, the record count, a nonce and the database's size in pages
// before the transaction (big-endian, at byte 16). SQLite writes the magic last, once the records are on
// disk; before that the header's first eight bytes are zeros and nothing would be rolled back. A journal of
// a database that had no pages, finished or not, restores the empty file there is; so does one of zeros
// only (never written).
bool JournalOfEmptyDatabase(const fs::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    std::array<unsigned char, 20> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto read = static_cast<std::size_t>(in.gcount());
    const auto zeros = [](auto from, auto to) {
        return std::all_of(from, to, [](unsigned char b) { return b == 0; });
    };
    if (read < head.size()) {
        std::error_code ec;
        return fs::file_size(journal, ec) == read && !ec &&
               zeros(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(read));
    }
    static constexpr std::array<unsigned char, 8> magic{0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (!std::equal(magic.begin(), magic.end(), head.begin()) && !zeros(head.begin(), head.begin() + 8))
        return false;
    const std::uint32_t pagesBefore = (std::uint32_t{head[16]} << 24) | (std::uint32_t{head[17]} << 16) |
                                      (std::uint32_t{head[18]} << 8) | std::uint32_t{head[19]};
    return pagesBefore == 0;
}

bool MeansDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(fs::path file) : file_(std::move(file)) {
    if (const auto folder = file_.parent_path(); !folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            WorkInMemory(fmt::format("cannot create its folder: {}", ec.message()));
            return;
        }
    }

    // A folder, a device or a pipe is no store: nothing is opened beside it, nor moved aside.
    if (const FileKind kind = KindOf(file_); kind == FileKind::Folder || kind == FileKind::Other) {
        WorkInMemory(NotAFile(file_));
        return;
    }
    Inspection inspection = Open();
    if (inspection.verdict == Verdict::Damaged || inspection.verdict == Verdict::Foreign) {
        db_.reset();
        if (!MoveAside(inspection)) {
            WorkInMemory("the unusable file could not be moved aside");
            return;
        }
        inspection = Open();
    }
    if (inspection.verdict != Verdict::Ours && inspection.verdict != Verdict::Fresh) {
        // The file may still be read: the player's progress shows even when it cannot be written.
        Close();
        if (inspection.verdict == Verdict::Unusable && OpenReadOnly(inspection.reason))
            return;
        WorkInMemory(inspection.reason);
        return;
    }
    if (!Prepare(inspection.verdict == Verdict::Fresh)) {
        const std::string reason = fmt::format("cannot set it up: {}", sqlite3_errmsg(db_.get()));
        Close();
        if (inspection.verdict != Verdict::Ours || !OpenReadOnly(reason))
            WorkInMemory(reason);
        return;
    }
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        Close();
        if (!OpenReadOnly("the file may not be written"))
            WorkInMemory("the file may not be written");
    }
}

bool SqliteStore::OpenReadOnly(const std::string& why) {
    select_.reset();
    db_.reset();
    if (!NonEmpty(file_))
        return false;
    // Read-only as SQLite has it first (it still needs the -shm beside the file); then immutable, which
    // needs nothing written at all but reads past a -wal: the progress shown is then the file's own.
    const std::string path = file_.string();
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        std::string uri = "file:";
        for (const char c : path) {
            // A file name goes into the URI as it is, but for the characters a URI gives a meaning to.
            if (c == '?' || c == '#' || c == '%')
                uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else
                uri += c;
        }
        uri += fmt::format("?{}", mode);
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) {
            db_.reset();
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, busyTimeoutMs);
        if (Judge().verdict != Verdict::Ours) {
            db_.reset();
            continue;
        }
        select_ = Compile("SELECT kind, value FROM entries WHERE key = ?1");
        if (!select_) {
            db_.reset();
            continue;
        }
        readOnly_ = true;
        spdlog::error("Device store {}: cannot be written ({}); the stored progress is shown, and nothing "
                      "of this session will be saved unless the store can be written again{}",
                      path, why,
                      std::string_view(mode) == "immutable=1" && NonEmpty(WithSuffix(file_, companions[0]))
                          ? " (its -wal cannot be read either: the last saves in it are not shown, and "
                            "stay on disk as they are)"
                          : "");
        return true;
    }
    return false;
}

bool SqliteStore::TryWritable() {
    Database readOnly = std::move(db_);
    Statement select = std::move(select_);
    const Inspection inspection = Open();
    if (inspection.verdict == Verdict::Ours && sqlite3_db_readonly(db_.get(), "main") == 0 &&
        Prepare(false)) {
        readOnly_ = false;
        spdlog::info("Device store {}: can be written again; saving", file_.string());
        return true;
    }
    Close();
    db_ = std::move(readOnly);
    select_ = std::move(select);
    return false;
}

SqliteStore::~SqliteStore() {
    if (!pending_.empty() || clearPending_) {
        spdlog::debug("Device store {}: {} unsaved changes dropped", file_.string(), pending_.size());
    }
}

SqliteStore::Inspection SqliteStore::Open() {
    // SQLite treats an empty or missing file as a new database and deletes a -wal it finds beside it;
    // that log may be all that is left of the player's progress, so it goes aside instead.
    if (!NonEmpty(file_)) {
        const fs::path journal = WithSuffix(file_, companions[2]);
        // A store killed while it was first being made: the rollback journal of a database that had no
        // pages yet, so rolling it back gives the empty file there is. Nothing was ever stored; it starts
        // as new rather than being taken for damaged.
        if (NonEmpty(journal) && !NonEmpty(WithSuffix(file_, companions[0])) &&
            JournalOfEmptyDatabase(journal)) {
            std::error_code ec;
            fs::remove(journal, ec);
            if (!ec) {
                spdlog::info("Device store {}: left while it was first created; starting it as new",
                             file_.string());
            }
        }
        for (const auto suffix : {companions[0], companions[2]}) {
            if (NonEmpty(WithSuffix(file_, suffix))) {
                return {Verdict::Damaged,
                        fmt::format("the file is empty or missing but its {} is not", suffix)};
            }
        }
    }

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file_.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        return {Verdict::Unusable,
                fmt::format("cannot open it: {}", raw ? sqlite3_errmsg(raw) : "no memory")};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // Until we know the file is ours, closing it must not checkpoint or delete its -wal.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Judge();
}

SqliteStore::Inspection SqliteStore::Judge() const {
    auto failure = [this](std::string_view what) {
        const int code = sqlite3_extended_errcode(db_.get());
        const auto reason = fmt::format("{}: {}", what, sqlite3_errmsg(db_.get()));
        return Inspection{MeansDamaged(code) ? Verdict::Damaged : Verdict::Unusable, reason};
    };

    std::string verdict;
    {
        const Statement check = Compile("PRAGMA quick_check");
        if (!check) {
            return failure("quick_check");
        }
        int rc = sqlite3_step(check.get());
        for (; rc == SQLITE_ROW; rc = sqlite3_step(check.get())) {
            if (verdict.empty()) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                verdict = text ? text : "";
            }
        }
        if (rc != SQLITE_DONE) {
            return failure("quick_check");
        }
    }
    if (verdict != "ok") {
        return {Verdict::Damaged, fmt::format("quick_check reports: {}", verdict)};
    }

    auto number = [this](const char* sql) -> std::optional<sqlite3_int64> {
        const Statement query = Compile(sql);
        if (!query || sqlite3_step(query.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int64(query.get(), 0);
    };
    const auto id = number("PRAGMA application_id");
    const auto version = number("PRAGMA user_version");
    const auto objects = number("SELECT count(*) FROM sqlite_master");
    if (!id || !version || !objects) {
        return failure("reading its header");
    }
    if (*id == 0 && *version == 0 && *objects == 0) {
        return {Verdict::Fresh, ""};
    }
    if (*id != applicationId) {
        return {Verdict::Foreign,
                fmt::format("not a store of ours (application id {}, {} schema objects)", *id, *objects)};
    }
    if (*version != schemaVersion) {
        return {Verdict::Foreign,
                fmt::format("a store of version {} (this game reads version {})", *version, schemaVersion)};
    }
    if (!Compile("SELECT key, kind, value FROM entries")) {
        return {Verdict::Damaged,
                fmt::format("its table is missing or wrong: {}", sqlite3_errmsg(db_.get()))};
    }
    return {Verdict::Ours, ""};
}

bool SqliteStore::MoveAside(const Inspection& inspection) {
    const auto stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file_, n == 1 ? fmt::format(".broken-{}", stamp)
                                         : fmt::format(".broken-{}-{}", stamp, n));
        bool taken = Present(aside);
        for (const auto suffix : companions) {
            taken = taken || Present(WithSuffix(aside, suffix));
        }
        if (!taken) {
            break;
        }
    }

    auto move = [](const fs::path& from, const fs::path& to) {
        if (!Present(from)) {
            return true;
        }
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            spdlog::error("Device store: cannot move {} to {}: {}", from.string(), to.string(), ec.message());
        }
        return !ec;
    };
    // The file first: should a companion then fail to move, the next start finds a log with no file
    // beside it and moves that aside too, instead of opening the file without its log.
    bool moved = move(file_, aside);
    for (const auto suffix : companions) {
        moved = moved && move(WithSuffix(file_, suffix), WithSuffix(aside, suffix));
    }
    if (!moved) {
        return false;
    }

    if (inspection.verdict == Verdict::Damaged) {
        spdlog::error("Device store {} is damaged ({}); moved it aside to {} and starting empty",
                      file_.string(), inspection.reason, aside.string());
    } else {
        spdlog::warn("Device store {} is {}; moved it aside to {} and starting empty", file_.string(),
                     inspection.reason, aside.string());
    }
    return true;
}

bool SqliteStore::Prepare(bool fresh) {
    sqlite3* db = db_.get();
    {
        const Statement mode = Compile("PRAGMA journal_mode = WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
            return false;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (!text || std::string_view(text) != "wal") {
            spdlog::warn("Device store {}: journal mode is {}, not wal", file_.string(),
                         text ? text : "unknown");
        }
    }
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    if (fresh) {
        const auto schema = fmt::format("BEGIN IMMEDIATE;"
                                        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                                        " kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                                        "PRAGMA application_id = {};"
                                        "PRAGMA user_version = {};"
                                        "COMMIT;",
                                        applicationId, schemaVersion);
        if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return false;
        }
    }
    // The file is ours now: a clean close may fold the log back into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    select_ = Compile("SELECT kind, value FROM entries WHERE key = ?1");
    upsert_ = Compile("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)");
    remove_ = Compile("DELETE FROM entries WHERE key = ?1");
    clear_ = Compile("DELETE FROM entries");
    begin_ = Compile("BEGIN IMMEDIATE");
    commit_ = Compile("COMMIT");
    rollback_ = Compile("ROLLBACK");
    return select_ && upsert_ && remove_ && clear_ && begin_ && commit_ && rollback_;
}

void SqliteStore::WorkInMemory(const std::string& reason) {
    spdlog::error("Device store {}: {}; this session keeps its values in memory only", file_.string(),
                  reason);
    Close();
}

void SqliteStore::Close() {
    select_.reset();
    upsert_.reset();
    remove_.reset();
    clear_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    db_.reset();
}

SqliteStore::Statement SqliteStore::Compile(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    return Statement(raw);
}

bool SqliteStore::Run(const Statement& statement) const {
    const int rc = sqlite3_step(statement.get());
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    return rc == SQLITE_DONE;
}

bool SqliteStore::Write(const std::string& key, const Value& value) const {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(s, 2, textKind);
        sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else if (const auto* integer = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, intKind);
        sqlite3_bind_int64(s, 3, *integer);
    } else {
        // SQLite stores a NaN as NULL; ReadSaved turns that back into a NaN.
        sqlite3_bind_int(s, 2, floatKind);
        sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
    }
    return Run(upsert_);
}

bool SqliteStore::Remove(const std::string& key) const {
    sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(remove_);
}

std::optional<KeyValueStore::Value> SqliteStore::Find(const std::string& key) const {
    if (const auto it = pending_.find(key); it != pending_.end()) {
        return it->second;
    }
    if (clearPending_ || !db_) {
        return std::nullopt;
    }
    return ReadSaved(key);
}

std::optional<KeyValueStore::Value> SqliteStore::ReadSaved(const std::string& key) const {
    sqlite3_stmt* s = select_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Value> found;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_int(s, 0)) {
        case textKind: {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
            found = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
            break;
        }
        case intKind: {
            const sqlite3_int64 integer = sqlite3_column_int64(s, 1);
            if (integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max()) {
                found = static_cast<int>(integer);
            }
            break;
        }
        case floatKind:
            found = sqlite3_column_type(s, 1) == SQLITE_NULL
                        ? std::numeric_limits<float>::quiet_NaN()
                        : static_cast<float>(sqlite3_column_double(s, 1));
            break;
        default:
            break;
        }
        if (!found) {
            spdlog::debug("Device store {}: key '{}' holds a value this game cannot read", file_.string(),
                          key);
        }
    } else if (rc != SQLITE_DONE) {
        spdlog::warn("Device store {}: cannot read key '{}': {}", file_.string(), key,
                     sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return found;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto value = Find(key);
    return ValueOr(value ? &*value : nullptr, fallback);
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
    const auto value = Find(key);
    return ValueOr(value ? &*value : nullptr, fallback);
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
    const auto value = Find(key);
    return ValueOr(value ? &*value : nullptr, fallback);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    pending_[key] = Value(value);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    pending_[key] = Value(value);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    pending_[key] = Value(value);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return Find(key).has_value();
}

void SqliteStore::DeleteKey(const std::string& key) {
    // After a pending DeleteAll nothing saved shows through, so forgetting the change is enough.
    if (clearPending_) {
        pending_.erase(key);
    } else {
        pending_[key] = std::nullopt;
    }
}

void SqliteStore::DeleteAll() {
    pending_.clear();
    clearPending_ = true;
}

bool SqliteStore::Save() {
    if (pending_.empty() && !clearPending_) {
        return true;
    }
    if (!db_) {
        spdlog::error("Device store {}: not saved, the store has no file this session", file_.string());
        return false;
    }
    if (readOnly_ && !TryWritable()) {
        // Said once when the store was opened.
        spdlog::debug("Device store {}: not saved, the store cannot be written", file_.string());
        return false;
    }

    bool ok = Run(begin_) && (!clearPending_ || Run(clear_));
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        ok = it->second ? Write(it->first, *it->second) : Remove(it->first);
    }
    ok = ok && Run(commit_);
    if (!ok) {
        const std::string reason = sqlite3_errmsg(db_.get());
        if (!sqlite3_get_autocommit(db_.get())) {
            Run(rollback_);
        }
        spdlog::error("Device store {}: save failed ({}); {} changes kept for the next save", file_.string(),
                      reason, pending_.size() + (clearPending_ ? 1 : 0));
        return false;
    }
    pending_.clear();
    clearPending_ = false;
    return true;
}

} // namespace Engine
