#pragma once

#include "engine/KeyValueStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The game's device store: one SQLite file, normally in the user's data directory.
//
// Changes are held in memory until Save, which commits them in one transaction, so a save is all or
// nothing even when the process dies in the middle of it. Reads see pending changes. The file runs in WAL
// mode with synchronous=FULL: once Save has returned true, the save survives a crash or a power cut.
// Destroying the store without Save drops the pending changes, which is what a crash would do too.
//
// Opening never refuses to start the game:
// - the parent folder is created when missing;
// - a file that is damaged (quick_check fails, truncated), or is not a store of ours (another SQLite
//   file, a store of another version, not SQLite at all) is moved aside with its -wal, -shm and -journal
//   companions as "<file>.broken-<yyyymmdd-hhmmss>[-n]" (never deleted, never overwriting an earlier
//   one), the problem is logged, and the store starts empty in a fresh file at the original path;
// - a store of ours that cannot be written (a read-only folder or file, a full disk) is opened read-only:
//   the stored values are read as they are, changes stay pending, and it is said once in the log that
//   nothing will be saved. Every Save then tries to open the file for writing again (the disk may have
//   room by then) and, once it can, saves what is pending; until then Save returns false;
// - when no file can be had at all (the folder cannot be created, the file cannot be opened even to read
//   or moved aside, another program holds it locked), the error is logged and the store works in memory
//   only: persistent() is false and every Save returns false, so nothing already on disk is touched.
//
// One thread uses a store; one store per file.
class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0) const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // See KeyValueStore::Save. Failures (disk full, I/O error, file locked by another program, no file)
    // are logged at error level and return false with every change still pending.
    bool Save() override;

    const std::filesystem::path& file() const { return file_; }
    // Saves can reach the file (it is open for writing).
    bool persistent() const { return db_ != nullptr && !readOnly_; }
    // The file is open but only for reading: its values show, nothing is saved until it can be written.
    bool readOnly() const { return db_ != nullptr && readOnly_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    enum class Verdict { Ours, Fresh, Damaged, Foreign, Unusable };
    struct Inspection {
        Verdict verdict;
        std::string reason;
    };

    Inspection Open();
    // The file as it is, for reading only; false (the store without a file) when even that fails.
    bool OpenReadOnly(const std::string& why);
    // A store opened read-only tries for writing again; true once it is open for writing.
    bool TryWritable();
    Inspection Judge() const;
    bool MoveAside(const Inspection& inspection);
    bool Prepare(bool fresh);
    Statement Compile(const char* sql) const;
    bool Run(const Statement& statement) const;
    bool Write(const std::string& key, const Value& value) const;
    bool Remove(const std::string& key) const;
    std::optional<Value> Find(const std::string& key) const;
    std::optional<Value> ReadSaved(const std::string& key) const;
    void WorkInMemory(const std::string& reason);
    void Close();

    std::filesystem::path file_;
    // Declared before the statements, so it closes after they are finalized.
    Database db_;
    Statement select_, upsert_, remove_, clear_, begin_, commit_, rollback_;

    // Changes since the last save; an empty optional is a deleted key. After DeleteAll, nothing saved is
    // visible any more: only what was set since.
    std::map<std::string, std::optional<Value>> pending_;
    bool clearPending_ = false;
    bool readOnly_ = false;
};

} // namespace Engine
