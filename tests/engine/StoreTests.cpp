/*
 * Runs one contract against both the in-memory and the SQLite key-value store, then tests what the
 * SQLite store leaves on disk. Most disk tests write through one store object, let it go out of
 * scope and read through a second one on the same path, so the answers must come from the file. A
 * capped file size or a kill during a save would hurt the test process itself, so those happen in
 * a forked child that answers by exit code or pipe. The later tests put damaged, foreign or
 * impossible files in the store's place and check what is moved aside under a ".broken-" name,
 * what stays put and what the log says.
 */
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test's files live in a folder of their own.
class TempFolder : public Zelk::Testing::TempFolder {
public:
    TempFolder() : Zelk::Testing::TempFolder("zelk-store") {}
};

// The stream flushes and closes as it goes out of scope, so the bytes are in the file before the
// caller opens a store on it. An empty string still creates the file, with length zero.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Stream buffer iterators skip no whitespace, so the result is byte for byte what the file holds.
// A file that cannot be opened reads as an empty string, without an error here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The moved-aside files in a folder, sorted.
std::vector<std::string> BrokenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.find(".broken-") != std::string::npos) {
            names.push_back(name);
        }
    }
    // Callers index into this order. A name sorts before longer names that begin with it, so a
    // moved store comes first, then its "-journal", or its "-shm" and "-wal".
    std::sort(names.begin(), names.end());
    return names;
}

// Creates the file if it is missing and runs all statements in the string. A failed ASSERT_EQ
// returns from this function only, so a caller that must not go on has to check HasFatalFailure
// itself.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs body in a forked child and gives its exit code, or 128 + the signal that ended it.
int RunInChild(const std::function<int()>& body) {
    // The child works on a copy of the memory: what body changes, and any test failure it records,
    // never reaches the parent. The exit code is the only answer, so bodies return a different
    // number for each check.
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            // An exception must not leave this function in the child, or it would unwind into the
            // test runner and a second process would carry on with the tests.
            code = 98;
        }
        // _exit skips exit handlers and the flushing of stdio buffers copied from the parent,
        // which would otherwise print their contents twice.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A body that returns 11 gives 11, while a child ended by SIGKILL (9) gives 137, so a crash
    // cannot pass for one of the small codes used below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using Zelk::Testing::CapturedLog;

// --- What every store does -------------------------------------------------------------------------

using StoreFactory = std::unique_ptr<KeyValueStore> (*)(const fs::path& folder);

// One row per store implementation. The factory gets a folder to put files in, which the memory
// store ignores; a new implementation joins the contract by adding a row to the table.
struct StoreKind {
    const char* name;
    StoreFactory make;
};

const StoreKind storeKinds[] = {
    {"Memory",
     [](const fs::path&) -> std::unique_ptr<KeyValueStore> { return std::make_unique<MemoryStore>(); }},
    {"Sqlite",
     [](const fs::path& folder) -> std::unique_ptr<KeyValueStore> {
         return std::make_unique<SqliteStore>(folder / "store.db");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreKind. Without it, failures would show the parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class StoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // Declared before the store because members are built in order and destroyed in reverse: the
    // path exists when the factory runs, and the store is gone before its folder object is.
    TempFolder folder;
    std::unique_ptr<KeyValueStore> store = GetParam().make(folder.path());
};

TEST_P(StoreContract, EachKeyHoldsOneKindAndOtherKindsReadAsTheFallback) {
    EXPECT_FALSE(store->HasKey("text"));
    EXPECT_EQ(store->GetString("text", "none"), "none");
    EXPECT_EQ(store->GetInt("text", -1), -1);

    store->SetString("text", "hello");
    store->SetInt("int", 42);
    store->SetFloat("float", 2.5f);

    EXPECT_EQ(store->GetString("text", "-"), "hello");
    // The fallback is wanted here, not a conversion or an error: "hello" read as a number gives
    // the -1 passed in.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("text", -1), -1);

    EXPECT_EQ(store->GetString("int", "-"), "-");
    EXPECT_EQ(store->GetInt("int", -1), 42);
    EXPECT_EQ(store->GetFloat("int", -1), -1);

    EXPECT_EQ(store->GetString("float", "-"), "-");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetFloat("float", -1), 2.5f);

    // Setting another kind replaces the old one, before and after a save.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    ASSERT_TRUE(store->Save());
    // The two keys take different routes. "int" became text before the save, so the save had to
    // replace its kind; "float" changes after it, so the unsaved int has to hide the saved float.
    store->SetInt("float", 7);
    EXPECT_EQ(store->GetFloat("float", -1), -1);
    EXPECT_EQ(store->GetInt("float", -1), 7);
    EXPECT_EQ(store->GetString("int", "-"), "now text");
}

TEST_P(StoreContract, DeleteKeyAndDeleteAllHideSavedAndUnsavedValues) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());
    store->SetInt("c", 3);

    // "b" has been saved and "c" has only been set, so the deletions must cover both a stored
    // value and a pending one.
    store->DeleteKey("b");
    store->DeleteKey("c");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("b", -1), -1);

    // Order within the unsaved changes counts: DeleteAll hides everything before it, "d" is set
    // and removed again, and "e", set last, must survive. The checks after the save confirm that
    // writing this out gives the same picture.
    store->DeleteAll();
    store->SetInt("d", 4);
    store->DeleteKey("d");
    store->SetInt("e", 5);
    for (const auto* key : {"a", "b", "c", "d"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->GetInt("e"), 5);

    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("e"), 5);
}

// The lambda turns the row's name into the test's suffix, such as "Memory". GoogleTest requires
// these to be unique and made of letters, digits and underscores, so a row name cannot hold
// spaces.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::ValuesIn(storeKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The SQLite store on disk ----------------------------------------------------------------------

class SqliteStoreFile : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it.
    fs::path file = folder.path() / "store.db";
};

using Stored = std::variant<std::string, int, float>;

// Calls the setter that matches the kind held by the variant, so one table can mix strings, ints
// and floats.
void Write(KeyValueStore& store, const std::string& key, const Stored& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        store.SetString(key, *text);
    } else if (const auto* integer = std::get_if<int>(&value)) {
        store.SetInt(key, *integer);
    } else {
        store.SetFloat(key, std::get<float>(value));
    }
}

// A value of another kind than the one given, to be overwritten.
Stored OtherKind(const Stored& value) {
    // Text becomes the int 1, and both an int and a float become the text "other", so the result
    // differs in kind from any value given.
    return std::holds_alternative<std::string>(value) ? Stored(1) : Stored(std::string("other"));
}

::testing::AssertionResult Holds(const KeyValueStore& store, const std::string& key, const Stored& value) {
    if (!store.HasKey(key)) {
        return ::testing::AssertionFailure() << "no key '" << key << "'";
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        const auto got = store.GetString(key, "<fallback>");
        // Reading the key as another kind must give the fallback back. A store that kept the old
        // kind beside the new one would return the right text here and still fail on the second
        // half.
        if (got != *text || store.GetInt(key, -12345) != -12345) {
            return ::testing::AssertionFailure() << "'" << key << "' reads as text '" << got << "'";
        }
    } else if (const auto* integer = std::get_if<int>(&value)) {
        const auto got = store.GetInt(key, -12345);
        if (got != *integer || store.GetString(key, "<fallback>") != "<fallback>") {
            return ::testing::AssertionFailure() << "'" << key << "' reads as int " << got;
        }
    } else {
        const float want = std::get<float>(value);
        const float got = store.GetFloat(key, 12345.f);
        // Plain equality is not enough for floats: NaN never equals itself, and -0.0f equals 0.0f,
        // so a lost sign would go unnoticed without signbit.
        const bool same =
            std::isnan(want) ? std::isnan(got) : got == want && std::signbit(got) == std::signbit(want);
        if (!same || store.GetInt(key, -12345) != -12345) {
            return ::testing::AssertionFailure() << "'" << key << "' reads as float " << got;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SqliteStoreFile, ValuesOfEveryKindSurviveReopening) {
    // Strings with a NUL inside are given their length, since a plain literal would stop at the
    // NUL: std::string("a\0b", 3) holds three characters. The empty key and the one with quotes
    // and SQL must act as ordinary keys.
    const std::vector<std::pair<std::string, Stored>> values = {
        {"coins", 1250},
        {"lowest", std::numeric_limits<int>::min()},
        {"highest", std::numeric_limits<int>::max()},
        {"volume", 0.75f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negative zero", -0.0f},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"name", std::string("Zelk")},
        {"empty", std::string()},
        {"unicode", std::string("Spieler \xc3\xbc \xe2\x9c\x93")},
        {"with nul", std::string("a\0b", 3)},
        {"", 7},
        {"'; DROP TABLE entries; --", std::string("it's \"quoted\"")},
        {std::string("key\0with nul", 12), 2.5f},
    };
    // Nested folders that do not exist yet: the store makes them.
    const fs::path nested = folder.path() / "profiles" / "player" / "store.db";
    {
        SqliteStore store(nested);
        // Each key is first saved with a value of another kind, so the second save has to replace
        // an existing entry, kind included, rather than only add new ones.
        for (const auto& [key, value] : values) {
            Write(store, key, OtherKind(value));
        }
        ASSERT_TRUE(store.Save());
        for (const auto& [key, value] : values) {
            Write(store, key, value);
        }
        ASSERT_TRUE(store.Save());
    }
    SqliteStore store(nested);
    EXPECT_TRUE(store.persistent());
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(Holds(store, key, value));
    }
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(BrokenFiles(nested.parent_path()).empty());
}

TEST_F(SqliteStoreFile, DeletionsAreSaved) {
    {
        SqliteStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
    }
    {
        // This store did not write "a" itself, so the deletion has to reach an entry known only
        // from the file.
        SqliteStore store(file);
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        SqliteStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        // Clearing and setting fall into the same save. "d" must outlive the DeleteAll that came
        // before it, while "b" and "c" go.
        store.DeleteAll();
        store.SetString("d", "after");
        ASSERT_TRUE(store.Save());
    }
    SqliteStore store(file);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetString("d"), "after");
}

TEST_F(SqliteStoreFile, ChangesWithoutSaveAreNotOnDisk) {
    {
        SqliteStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // An overwrite, a new key and a deletion are all left pending when the store is destroyed.
        // None may reach the file, so destruction must not save.
        store.SetInt("a", 10);
        store.SetString("new", "x");
        store.DeleteKey("b");
    }
    {
        SqliteStore store(file);
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_FALSE(store.HasKey("new"));
        // Also dropped with the store: had it been written, the reads below would give the
        // fallback instead of 1 and 2.
        store.DeleteAll();
    }
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt("b"), 2);
}

TEST_F(SqliteStoreFile, FailedSaveChangesNothingOnDiskAndKeepsItsChanges) {
    {
        SqliteStore store(file);
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Save());
    }
    // 2 << 20 is 2,097,152 bytes, eight times the 262,144 byte limit set in the child, so this
    // value alone cannot fit.
    const std::string big(2 << 20, 'z');
    // The child runs out of room for files the way a full disk would, so the save fails mid-write.
    auto attempt = [&](bool retry) {
        return RunInChild([&] {
            SqliteStore store(file);
            store.SetInt("kept", 2);
            store.SetString("big", big);
            // By default this signal ends a process that writes past its file size limit. Ignored,
            // the write fails with an error instead, which is what Save has to handle.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered. The hard limit stays as it was, so the child may
            // raise the soft one back to this copy without special rights.
            const rlimit unlimited = limit;
            limit.rlim_cur = 256 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            if (store.Save()) {
                return 10;
            }
            // After the failed save the store must still answer with the new values, since a later
            // Save has to write them.
            if (store.GetInt("kept") != 2 || store.GetString("big") != big) {
                return 11;
            }
            setrlimit(RLIMIT_FSIZE, &unlimited);
            // The same object saves again with room restored, without any value being set a second
            // time.
            if (retry && !store.Save()) {
                return 12;
            }
            return 0;
        });
    };

    // The child gives up after the failure, so the file must still hold the first save: "kept" is
    // 1 and there is no "big".
    ASSERT_EQ(attempt(false), 0);
    {
        SqliteStore store(file);
        EXPECT_EQ(store.GetInt("kept"), 1);
        EXPECT_FALSE(store.HasKey("big"));
    }
    ASSERT_EQ(attempt(true), 0);
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("kept"), 2);
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_TRUE(BrokenFiles(folder.path()).empty());
}

// Every save replaces the whole store with one set of keys tagged with its number; "odd" exists only in
// odd-numbered saves, so a half-applied DeleteAll shows too.
constexpr int keysPerSave = 24;

// Save 3, for example, sets int0 to 3, text0 to "3:" and 300 times 'a', float0 to 3.5, and "odd"
// to 3; save 4 has no "odd". The letters run from 'a' to 'x' over the 24 sets. The caller still
// has to call Save.
void WriteSave(KeyValueStore& store, int number) {
    store.DeleteAll();
    for (int i = 0; i < keysPerSave; ++i) {
        store.SetInt(fmt::format("int{}", i), number);
        store.SetString(fmt::format("text{}", i),
                        fmt::format("{}:{}", number, std::string(300, char('a' + i))));
        store.SetFloat(fmt::format("float{}", i), static_cast<float>(number) + 0.5f);
    }
    if (number % 2 != 0) {
        store.SetInt("odd", number);
    }
}

::testing::AssertionResult HoldsOneSave(const KeyValueStore& store, int number) {
    // Must build its expected values exactly as WriteSave does. Any key left from another save, or
    // missing, fails the comparison, so a mix of two saves cannot pass.
    for (int i = 0; i < keysPerSave; ++i) {
        if (store.GetInt(fmt::format("int{}", i), -1) != number ||
            store.GetString(fmt::format("text{}", i)) !=
                fmt::format("{}:{}", number, std::string(300, char('a' + i))) ||
            store.GetFloat(fmt::format("float{}", i), -1) != static_cast<float>(number) + 0.5f) {
            return ::testing::AssertionFailure() << "key set " << i << " is not from save " << number;
        }
    }
    if (store.HasKey("odd") != (number % 2 != 0)) {
        return ::testing::AssertionFailure() << "'odd' does not match save " << number;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SqliteStoreFile, ProcessKilledWhileSavingLeavesOneCompleteSave) {
    {
        SqliteStore store(file);
        WriteSave(store, 0);
        ASSERT_TRUE(store.Save());
    }
    // A fixed seed repeats the same waits on each run, though where in a save the kill lands still
    // depends on the machine.
    std::mt19937 random(20261222);
    int saved = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        // The parent has no store open at this point, as the last round's went out of scope. An
        // SQLite connection must not be carried across a fork, so the child opens its own.
        const pid_t pid = fork();
        if (pid == 0) {
            // The child tells the parent the number it starts from, then each number whose Save returned.
            close(channel[0]);
            SqliteStore store(file);
            int number = store.GetInt("int0", -1);
            for (;;) {
                if (write(channel[1], &number, sizeof number) != sizeof number) {
                    _exit(3);
                }
                // The number goes up before saving but is sent only at the top of the next pass,
                // so the parent never hears of a save that did not return.
                WriteSave(store, ++number);
                if (!store.Save()) {
                    _exit(2);
                }
            }
        }
        // The parent must drop its copy of the write end. With it open, the draining loop below
        // would wait forever after the child's death instead of seeing the end of the pipe.
        close(channel[1]);
        int reported = -1;
        // Waits until the child has opened the store and read its number, so the random delay of
        // under 20 milliseconds is spent in the save loop and not on starting up.
        ASSERT_EQ(read(channel[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        EXPECT_EQ(reported, saved);
        usleep(static_cast<useconds_t>(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that left by itself, with 2 for a failed save or 3 for a failed pipe write,
        // stops the test here, since such a round shows nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended with status " << status;
        // What the child wrote stays readable after its death. The loop keeps the last number and
        // ends when read finds the pipe empty and closed.
        for (int next = 0; read(channel[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) {
            reported = next;
        }
        close(channel[0]);

        SqliteStore store(file);
        const int number = store.GetInt("int0", -1);
        EXPECT_TRUE(HoldsOneSave(store, number));
        // A save that returned is kept; the one in flight is either all there or not at all.
        EXPECT_GE(number, reported);
        // If 5 was the last number reported, the file may hold 5, or 6 when the kill came after
        // save 6 was complete but before its number was sent.
        EXPECT_LE(number, reported + 1);
        ASSERT_TRUE(BrokenFiles(folder.path()).empty());
        saved = number;
    }
    // Guards against a run in which no save ever finished and each round merely checked save 0
    // again.
    EXPECT_GT(saved, 0);
}

// --- Files that are not a usable store of ours -----------------------------------------------------

struct UnusableFile {
    const char* name;
    void (*make)(const fs::path& file);
};

const UnusableFile unusableFiles[] = {
    {"TruncatedStore",
     [](const fs::path& file) {
         {
             SqliteStore store(file);
             for (int i = 0; i < 200; ++i) {
                 store.SetString(fmt::format("key{}", i), std::string(100, 'x'));
             }
             ASSERT_TRUE(store.Save());
         }
         // The 200 values alone are 20,000 bytes, so halving the file cuts off real content while
         // its beginning still looks like a database.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"ForeignSqliteFile",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 10);");
     }},
    {"TextFile", [](const fs::path& file) { WriteFile(file, "player=ann\ncoins=10\n"); }},
    {"StoreOfAnotherVersion",
     [](const fs::path& file) {
         {
             SqliteStore store(file);
             store.SetInt("coins", 10);
             ASSERT_TRUE(store.Save());
         }
         // The file stays a sound database with "coins" in it; only the version number in its
         // header differs. The test later expects "coins" to be absent, so the version alone must
         // be reason enough to move it aside.
         RunSql(file, "PRAGMA user_version = 2");
     }},
    {"EmptyFileWithALeftoverLog", [](const fs::path& file) { WriteFile(file, ""); }},
};

void PrintTo(const UnusableFile& kind, std::ostream* out) {
    *out << kind.name;
}

class SqliteStoreUnusableFile : public ::testing::TestWithParam<UnusableFile> {
protected:
    TempFolder folder;
    fs::path file = folder.path() / "store.db";
};

TEST_P(SqliteStoreUnusableFile, IsMovedAsideWithItsCompanionsAndTheStoreStartsEmpty) {
    GetParam().make(file);
    // An ASSERT inside a recipe returns only from that lambda, so the test has to stop itself if
    // the file could not be prepared.
    ASSERT_FALSE(HasFatalFailure());
    // Written after the recipe has run, because the recipes open the file with SQLite, which could
    // read or remove companions already lying there.
    WriteFile(fs::path(file.string() + "-wal"), "leftover log");
    WriteFile(fs::path(file.string() + "-shm"), "leftover index");
    const std::string bytes = ReadFile(file);
    {
        CapturedLog log;
        SqliteStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(store.HasKey("key0"));
        EXPECT_TRUE(log.Has(spdlog::level::warn, file.string()));
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
    }

    const auto broken = BrokenFiles(folder.path());
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(store\.db\.broken-\d{8}-\d{6})"))) << broken[0];
    // SQLite finds companion files by adding "-wal" or "-shm" to the database's name, so the
    // suffix must stay at the very end for the moved files to belong together still.
    EXPECT_EQ(broken[1], broken[0] + "-shm");
    EXPECT_EQ(broken[2], broken[0] + "-wal");
    EXPECT_EQ(ReadFile(folder.path() / broken[0]), bytes);
    EXPECT_EQ(ReadFile(folder.path() / broken[2]), "leftover log");

    // The fresh file is a store of ours: it opens without being moved aside again.
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("after"), 1);
    EXPECT_EQ(BrokenFiles(folder.path()).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreUnusableFile, ::testing::ValuesIn(unusableFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A store killed while it was first being created leaves an empty file beside a rollback journal. The
// journal's header says how many pages the database had before: none, so it holds nothing to lose and the
// store starts as new; a journal of pages (or of anything else) is kept, moved aside with its file.
TEST_F(SqliteStoreFile, AStoreKilledWhileFirstCreatedStartsAsNewButAJournalOfPagesIsKept) {
    // SQLite writes the magic last, once the records are on disk: an unfinished header starts with zeros.
    const auto journal = [](std::uint8_t pagesBefore, bool finished = true) {
        // The fields take 28 bytes and the rest of the 512 byte header stays zero. Numbers are
        // stored high byte first, which is why pagesBefore is the last of its four bytes.
        std::string head(512, '\0');
        const unsigned char fields[] = {0xd9, 0xd5, 0x05, 0xf9,
                                        0x20, 0xa1, 0x63, 0xd7,        // magic
                                        0,    0,    0,    0,           // records
                                        0x12, 0x34, 0x56, 0x78,        // nonce
                                        0,    0,    0,    pagesBefore, // size before
                                        0,    0,    2,    0,           // sector 512
                                        0,    0,    0x10, 0};          // page 4096
        std::copy(std::begin(fields), std::end(fields), head.begin());
        // Only the eight magic bytes are cleared. The page count stays, so the unfinished journal
        // of three pages still says 3 and has to be kept.
        if (!finished)
            std::fill(head.begin(), head.begin() + 8, '\0');
        return head;
    };
    struct Case {
        const char* name;
        std::string journal;
        bool kept;
    };
    const Case cases[] = {
        {"journal of an empty database", journal(0), false},
        {"unfinished journal of an empty database", journal(0, false), false},
        {"journal never written", std::string(512, '\0'), false},
        {"journal of three pages", journal(3), true},
        {"unfinished journal of three pages", journal(3, false), true},
        {"something else", "not a journal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so files moved aside in one do not count in the next.
        TempFolder here;
        const fs::path store = here.path() / "store.db";
        WriteFile(store, "");
        WriteFile(fs::path(store.string() + "-journal"), c.journal);
        {
            SqliteStore s(store);
            EXPECT_TRUE(s.persistent());
            s.SetInt("coins", 7);
            ASSERT_TRUE(s.Save());
        }
        EXPECT_EQ(SqliteStore(store).GetInt("coins"), 7);
        const auto broken = BrokenFiles(here.path());
        if (c.kept) {
            ASSERT_EQ(broken.size(), 2u);
            // Index 1 is the journal, as its name is the store's new name with a longer ending and
            // sorts after it.
            EXPECT_EQ(ReadFile(here.path() / broken[1]), c.journal);
        } else {
            EXPECT_TRUE(broken.empty());
            EXPECT_FALSE(fs::exists(store.string() + "-journal"));
        }
    }
}

TEST_F(SqliteStoreFile, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    for (const auto* junk : {"first junk", "second junk", "third junk"}) {
        // Replaces the fresh store that the previous round left under this name. The rounds follow
        // each other at once, so names made from the time alone could be the same.
        WriteFile(file, junk);
        SqliteStore store(file);
    }
    std::vector<std::string> kept;
    for (const auto& name : BrokenFiles(folder.path())) {
        kept.push_back(ReadFile(folder.path() / name));
    }
    // Contents are sorted because the order of the file names need not follow the order in which
    // the files were moved.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first junk", "second junk", "third junk"}));
}

// A store the game cannot write (here a disk with no room left for anything, as a full one) still shows
// what it holds, says once that nothing will be saved, and saves what is pending as soon as it has room.
TEST_F(SqliteStoreFile, AStoreThatCannotBeWrittenIsReadAndSavesOnceItCan) {
    {
        SqliteStore store(file);
        store.SetInt("level", 7);
        store.SetString("inventory", "seed:1300");
        ASSERT_TRUE(store.Save());
    }
    const int result = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit unlimited = limit;
        limit.rlim_cur = 0; // not a byte more may be written
        setrlimit(RLIMIT_FSIZE, &limit);
        // Created before the store, since the message checked below is logged while the store
        // opens.
        CapturedLog log;
        SqliteStore store(file);
        if (!store.readOnly() || store.persistent())
            return 10;
        if (store.GetInt("level") != 7 || store.GetString("inventory") != "seed:1300")
            return 11; // the stored progress shows
        store.SetInt("level", 8);
        // Saving twice shows that each attempt fails cleanly, keeps the value 8 and, by the count
        // that follows, adds no further error to the log.
        if (store.Save() || store.Save() || store.GetInt("level") != 8)
            return 12;
        if (log.Count(spdlog::level::err, "") != 1 || !log.Has(spdlog::level::err, "nothing of this session"))
            return 13; // said once, when it opened
        setrlimit(RLIMIT_FSIZE, &unlimited);
        // The same object must recover: the pending 8 is written and persistent() turns true
        // without reopening the store.
        if (!store.Save() || !store.persistent())
            return 14;
        return 0;
    });
    ASSERT_EQ(result, 0);
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("level"), 8);
    EXPECT_EQ(store.GetString("inventory"), "seed:1300");
    EXPECT_TRUE(BrokenFiles(folder.path()).empty());
}

TEST_F(SqliteStoreFile, WithoutAFileTheStoreWorksInMemoryAndSaysSo) {
    // A regular file where the store's folder should be.
    const fs::path blocker = folder.path() / "blocker";
    // A file in the middle of the path makes creating the folder fail for every user, while
    // missing write permission would not stop root.
    WriteFile(blocker, "not a folder");
    CapturedLog log;
    SqliteStore store(blocker / "store.db");
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.Has(spdlog::level::err, "blocker"));
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(ReadFile(blocker), "not a folder");
}

// A folder or a pipe where the store's file should be is left as it is: nothing opened on it, no journal
// beside it, nothing moved aside; the session works in memory and the log says what is there.
TEST_F(SqliteStoreFile, AFolderOrAPipeInTheFilesPlaceIsLeftAlone) {
    const fs::path pipe = folder.path() / "pipe.db";
    // A pipe has no content to inspect, and opening one can block until another process takes the
    // other end, so the store has to look at the kind of file first.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path dir = folder.path() / "dir.db";
    fs::create_directory(dir);
    for (const auto& [path, what] : {std::pair{pipe, "not a regular file"}, std::pair{dir, "a folder"}}) {
        SCOPED_TRACE(path.filename().string());
        CapturedLog log;
        SqliteStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(log.Has(spdlog::level::err, what));
        store.SetInt("coins", 5);
        EXPECT_FALSE(store.Save());
    }
    // Exactly the pipe and the folder remain, so any journal, replacement store or ".broken-" file
    // would raise the count above 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(dir));
}

} // namespace
} // namespace Engine
