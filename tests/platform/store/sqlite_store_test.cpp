// The SQLite store's file handling: durability, damaged files, failing disks.
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/log.hpp"
#include "platform/store/store_test_support.hpp"
#include "platform/store/store_text.hpp"
#include "support/not_a_file.hpp"

#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ruvu_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A raw connection for setting up files and poking at them behind the store's back.
class RawDatabase {
public:
    // SQLite normally hands out a handle even when opening fails, so the error text can be read
    // from it and the destructor still has to close it. ADD_FAILURE is used because the ASSERT
    // macros return, which a constructor does not allow.
    explicit RawDatabase(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
        // SQLite allocates the message, so SQLite has to free it; a null pointer is fine here.
        sqlite3_free(error);
    }

private:
    sqlite3* db_ = nullptr;
};

// The fixture has the same name as the class it tests, hence eng:: inside it. Each open() is a new
// connection to path_, and a temporary such as open()->setInt(...) closes at the end of its
// statement, so the next open() sees only what reached the file.
class SqliteStore : public testing::Test {
protected:
    std::unique_ptr<eng::SqliteStore> open() { return eng::SqliteStore::open(path_); }

    // Files in the directory whose names start with the damaged-file prefix, companions left out.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_.path())) {
            const std::string name = item.path().filename().string();
            // The companions move aside under the same prefix. Counting them would make one
            // damaged store look like several.
            const bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("preferences.db.damaged-") && !companion)
                found.push_back(item.path());
        }
        return found;
    }

    // Must stay above path_, whose initializer asks it for the folder.
    TempDir dir_;
    fs::path path_ = dir_.path() / "preferences.db";
};

TEST_F(SqliteStore, CreatesMissingParentDirectories) {
    path_ = dir_.path() / "data" / "ruvuruzav-skies" / "preferences.db";
    eng::log::Capture capture;

    // The store closes at the semicolon, before the file is looked at.
    open()->setInt("coins", 12);

    EXPECT_THAT(capture.warnings(), IsEmpty());
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_EQ(open()->getInt("coins"), 12);
}

TEST_F(SqliteStore, SetIsInTheFileBeforeItReturns) {
    auto writer = open();
    writer->setString("ship", "Poney Enragé");
    writer->setInt("coins", 3);
    writer->setInt("coins", 4);

    // A second reader while the writer is still open sees only what reached the file.
    auto reader = open();
    EXPECT_TRUE(reader->persistent());
    EXPECT_EQ(reader->getString("ship"), "Poney Enragé");
    EXPECT_EQ(reader->getInt("coins"), 4);
}

TEST_F(SqliteStore, EmptyFileIsANewStore) {
    // What a crash during the very first launch can leave behind.
    writeBytes(path_, "");
    eng::log::Capture capture;

    // A file of zero bytes is a valid empty database to SQLite, so it must not be treated as
    // damaged.
    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_THAT(store->entries(), IsEmpty());
    store->setInt("lives", 3);
    store.reset();

    EXPECT_EQ(open()->getInt("lives"), 3);
    EXPECT_THAT(capture.warnings(), IsEmpty());
    EXPECT_THAT(damagedFiles(), IsEmpty());
}

TEST_F(SqliteStore, UnusableDirectoryFallsBackToMemory) {
    // A regular file where the directory should be: cannot be created, even by root.
    writeBytes(dir_.path() / "blocked", "not a directory");
    path_ = dir_.path() / "blocked" / "preferences.db";
    eng::log::Capture capture;

    auto store = open();
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr("memory"));
    EXPECT_FALSE(store->persistent());
    store->setFloat("volume", 0.25f);
    EXPECT_EQ(store->getFloat("volume"), 0.25f);
    // Still the one warning from opening: sets on a store that lives in memory do not warn again.
    EXPECT_THAT(capture.warnings(), SizeIs(1));
}

TEST_F(SqliteStore, PathTakenByADirectoryAPipeOrADeviceIsLeftAlone) {
    // Not a damaged file: nothing to move aside, the game just runs without saving.
    std::vector<ruvu_test::NotAFile> cases(std::begin(ruvu_test::kNotAFiles),
                                           std::end(ruvu_test::kNotAFiles));
    // Sparse: no store grows this big, so it is nobody's store to move aside.
    cases.push_back({"a 65 MB file", [](const fs::path& p) {
                         // One byte is written and the file is then stretched to 65 * 1048576 =
                         // 68157440 bytes, which takes up hardly any disk.
                         std::ofstream(p).put('x');
                         fs::resize_file(p, 65u << 20);
                     }});
    for (const ruvu_test::NotAFile& c : cases) {
        // Clears what the case before left at the path; on the first round there is nothing to
        // remove, which is no error.
        fs::remove(path_);
        c.make(path_);
        eng::log::Capture capture;
        auto store = open();
        EXPECT_FALSE(store->persistent()) << c.what;
        EXPECT_THAT(capture.warnings(), SizeIs(1)) << c.what;
        // Looks at the path itself without following a link, so a link that leads nowhere still
        // counts as being there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path_))) << c.what;
        EXPECT_THAT(damagedFiles(), IsEmpty()) << c.what;
        store->setInt("coins", 1);
        EXPECT_EQ(store->getInt("coins"), 1) << c.what;
        EXPECT_TRUE(eng::SqliteStore::openForReading(path_)->entries().empty()) << c.what;
    }
}

// Holds the file's write lock from another connection, as a second copy of the game mid-write
// would; the store's writes fail while it lasts.
class WriteLock {
public:
    explicit WriteLock(const fs::path& path)
        : db_(path) {
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // block nobody until then.
        db_.exec("BEGIN IMMEDIATE");
    }
    // Nothing was changed, so the commit only gives the lock back. Without this call the lock
    // lasts until the destructor closes the connection, which rolls the transaction back.
    void release() { db_.exec("COMMIT"); }

private:
    RawDatabase db_;
};

TEST_F(SqliteStore, FailedSetIsKeptInMemoryAndSavedWithTheNextSet) {
    auto store = open();
    store->setInt("lives", 3);
    // Taken after the store has opened and saved once, so it is the next set that fails and not
    // the opening.
    WriteLock lock(path_);
    eng::log::Capture capture;

    store->setInt("coins", 250);
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr("'coins'"));
    EXPECT_EQ(store->getInt("coins"), 250);

    lock.release();
    // This set has to write "coins" as well as "pilot", and does so without a second warning.
    store->setString("pilot", "Ann");
    EXPECT_THAT(capture.warnings(), SizeIs(1));

    // Closing first makes sure the values below come from the file and not from this store's
    // memory.
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("lives"), 3);
    EXPECT_EQ(reopened->getInt("coins"), 250);
    EXPECT_EQ(reopened->getString("pilot"), "Ann");
}

TEST_F(SqliteStore, FailedDeleteAllIsRetriedWithTheNextChange) {
    auto store = open();
    store->setInt("lives", 3);
    WriteLock lock(path_);
    eng::log::Capture capture;

    store->deleteAll();
    EXPECT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(store->entries(), IsEmpty());

    lock.release();
    // The delete that failed has to reach the file before or along with this set. If it were
    // forgotten, "lives" would be back after reopening.
    store->setInt("coins", 1);
    store.reset();

    auto reopened = open();
    EXPECT_FALSE(reopened->hasKey("lives"));
    EXPECT_EQ(reopened->getInt("coins"), 1);
}

// Sends each completed step number down a pipe; the parent kills it mid-flight.
[[noreturn]] void writeUntilKilled(const fs::path& path, int pipeOut) {
    // Opened in the child itself, because an SQLite connection must not be carried across a fork.
    auto store = eng::SqliteStore::open(path);
    for (std::uint32_t step = 0; step < 1'000'000; ++step) {
        store->setInt("step-" + std::to_string(step), static_cast<std::int32_t>(step));
        store->setString("last", std::to_string(step));
        // The number goes out only after both sets have returned, so each step the parent reads
        // stands for two finished writes.
        if (write(pipeOut, &step, sizeof step) != sizeof step)
            _exit(2);
    }
    // _exit skips destructors, exit handlers and the flushing of buffers copied from the parent,
    // none of which should run a second time in a forked child.
    _exit(0);
}

// Kills and reaps the child if the test stops early.
class Child {
public:
    explicit Child(pid_t pid)
        : pid_(pid) {}
    ~Child() {
        // The check matters beyond tidiness: after killAndWait the pid is -1, and kill(-1, ...)
        // would signal every process this user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int killAndWait() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Once reaped, the number may be given to another process, so it is forgotten here.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// A pipe may deliver fewer bytes than asked for, so this reads on until the whole number is there.
// It returns false at the end of the pipe or on an error, and step is then not to be used.
bool readStep(int fd, std::uint32_t& step) {
    auto* bytes = reinterpret_cast<char*>(&step);
    size_t got = 0;
    while (got < sizeof step) {
        const ssize_t n = read(fd, bytes + got, sizeof step - got);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST_F(SqliteStore, KilledWriterLosesNoCompletedSet) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        close(fds[0]);
        writeUntilKilled(path_, fds[1]);
    }
    // The parent has to drop its copy of the write end. Otherwise the pipe would stay open after
    // the child's death, and the loop that drains it would wait forever.
    close(fds[1]);
    Child child(pid);

    std::uint32_t step = 0;
    std::uint32_t lastDone = 0;
    // Waiting for step 300 puts the kill in the middle of a run of a million steps, with plenty of
    // finished writes behind it.
    while (lastDone < 300 && readStep(fds[0], step))
        lastDone = step;
    ASSERT_GE(lastDone, 300u) << "the writer stopped early";
    const int status = child.killAndWait();
    // Steps reported between the last read and the kill also completed.
    while (readStep(fds[0], step))
        lastDone = step;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer was not killed mid-run";

    eng::log::Capture capture;
    auto store = open();
    // The -wal a killed writer leaves behind is ordinary, not damage, so opening stays quiet.
    EXPECT_THAT(capture.warnings(), IsEmpty());
    ASSERT_TRUE(store->persistent());
    // The default of -1 marks a missing key, as no step has that value.
    for (std::uint32_t done = 0; done <= lastDone; ++done)
        ASSERT_EQ(store->getInt("step-" + std::to_string(done), -1),
                  static_cast<std::int32_t>(done));
    // The child may have finished further sets without reporting them, so the stored value can be
    // ahead of lastDone but not behind it.
    EXPECT_GE(std::stoul(store->getString("last", "0")), lastDone);
}

// A real store file spanning many pages.
void writeBigStore(const fs::path& path) {
    auto store = eng::SqliteStore::open(path);
    // 200 values of 100 bytes are 20000 bytes before keys and overhead, enough for several pages
    // of 4096. The letter repeats every 26 keys.
    for (int i = 0; i < 200; ++i)
        store->setString("key-" + std::to_string(i),
                         std::string(100, static_cast<char>('a' + i % 26)));
}

// A big store with pages in the middle overwritten.
void overwritePage(const fs::path& path, std::size_t first = 2, std::size_t end = 3) {
    writeBigStore(path);
    std::string bytes = readBytes(path);
    // Asks for more than one page beyond the damage, so some data after it stays whole. With end
    // at 5 the file must be larger than 6 * 4096 = 24576 bytes.
    ASSERT_GT(bytes.size(), (end + 1) * 4096u);
    // Pages count from 0 and end is left out: the defaults spoil bytes 8192 to 12287, and 3 to 5
    // spoils 12288 to 20479. The first page stays intact, so the file still looks like a database.
    for (size_t i = first * 4096; i < end * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    writeBytes(path, bytes);
}

// One way to spoil a store file. make receives the path where the store will be opened and has to
// leave a file there that is not empty.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Values the rebuilt store holds; -1: some, not all of the 200.
    int values;
};

// Lets the test framework print a case by its name instead of by its raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& path) {
         std::string bytes;
         // Computed instead of random, so each run meets the same bytes.
         for (int i = 0; i < 5000; ++i)
             bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
         writeBytes(path, bytes);
     },
     0},
    // With the last-good backup beside it, nothing is lost.
    {"TruncatedDatabase",
     [](const fs::path& path) {
         writeBigStore(path);
         writeBytes(path, readBytes(path).substr(0, 1000));
     },
     200},
    {"OverwrittenPage", [](const fs::path& path) { overwritePage(path); }, 200},
    // Without it, what the other pages hold.
    {"OverwrittenPageWithoutBackup",
     [](const fs::path& path) {
         // Two pages go this time, and removing the backup leaves only the file itself to read
         // from. With the backup still there, all 200 values would come back.
         overwritePage(path, 3, 5);
         fs::remove(path.string() + ".last-good");
     },
     -1},
    {"AnotherProgramsDatabase",
     [](const fs::path& path) {
         // The temporary connection closes at the end of the statement, so the file is complete
         // and unlocked when the store opens it. It is a sound database that has no prefs table.
         RawDatabase(path).exec("CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x')");
     },
     0},
    {"OtherColumns",
     [](const fs::path& path) {
         // The table has the expected name but not the key, type and value columns, so no row can
         // be taken over.
         RawDatabase(path).exec(
             "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 1)");
     },
     0},
};

class SqliteStoreDamaged : public SqliteStore, public testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamaged, IsMovedAsideAndRebuiltFromWhatCanBeRead) {
    GetParam().make(path_);
    // Read before the store touches the file, to prove later that the moved copy is the same byte
    // for byte.
    const std::string original = readBytes(path_);
    ASSERT_FALSE(original.empty());
    eng::log::Capture capture;

    auto store = open();

    const auto damaged = damagedFiles();
    ASSERT_THAT(damaged, SizeIs(1));
    // A single warning has to cover the whole repair, naming both the copy set aside and the file
    // in use.
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr(damaged[0].string()));
    EXPECT_THAT(capture.warnings()[0], HasSubstr(path_.string()));
    EXPECT_EQ(readBytes(damaged[0]), original);
    EXPECT_TRUE(store->persistent());
    const int values = static_cast<int>(store->entries().size());
    if (GetParam().values >= 0) {
        EXPECT_EQ(values, GetParam().values);
    } else {
        EXPECT_GT(values, 0);
        EXPECT_LT(values, 200);
        EXPECT_THAT(capture.warnings()[0], HasSubstr("kept the " + std::to_string(values)));
    }
    if (values > 0) {
        // 199 % 26 is 17, so the value is a hundred times 'r'. This key has to survive even where
        // only part of the store does.
        EXPECT_EQ(store->getString("key-199"), std::string(100, 'a' + 199 % 26));
    }

    // The rebuilt store must work like a new one: the next set is saved, the count grows by
    // exactly one, and reopening finds nothing left to repair.
    store->setString("pilot", "Poney Enragé");
    store.reset();
    capture.clear();
    EXPECT_EQ(open()->getString("pilot"), "Poney Enragé");
    EXPECT_EQ(static_cast<int>(open()->entries().size()), values + 1);
    EXPECT_THAT(capture.warnings(), IsEmpty());
}

// The case names become parts of test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamaged, testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A store of 101 keys, one of them a row the game cannot read, closed cleanly.
void write101Keys(const fs::path& path) {
    eng::log::Capture quiet;
    auto store = eng::SqliteStore::open(path);
    // Opening the store first creates the prefs table that this row goes into. The store has
    // already read the file by then, so its own sets must leave alone a row it does not know.
    RawDatabase(path).exec("INSERT INTO prefs VALUES ('lives', 9, 3)");
    for (int i = 0; i < 100; ++i)
        store->setInt("key-" + std::to_string(i), i);
}

TEST_F(SqliteStore, OneInvertedByteLosesNoValueAndKeepsUnreadableRows) {
    write101Keys(path_);
    fs::remove(path_.string() + ".last-good"); // all from the file itself
    std::string bytes = readBytes(path_);
    // Inverting the top byte of this big-endian number turns a count of 0 into 4278190080, while
    // the rows themselves stay untouched.
    bytes[36] = static_cast<char>(~bytes[36]); // the header's count of free pages
    writeBytes(path_, bytes);
    eng::log::Capture capture;

    auto store = open();
    EXPECT_THAT(damagedFiles(), SizeIs(1));
    ASSERT_THAT(capture.warnings(), SizeIs(2)) << "the rebuild, and the unreadable row";
    // The warning counts rows carried over, which is 101. entries() has 100, as the row of type 9
    // is kept in the file but not read.
    EXPECT_THAT(capture.warnings()[0], HasSubstr("kept the 101 values"));
    EXPECT_THAT(store->entries(), SizeIs(100));
    EXPECT_EQ(store->getInt("key-57"), 57);

    store.reset();
    capture.clear();
    EXPECT_THAT(open()->entries(), SizeIs(100));
    // The repair is not repeated. Only the unreadable row, copied into the new file, warns again.
    EXPECT_THAT(capture.warnings(), SizeIs(1)) << "the row came with its bytes";
}

// Closes a WAL database of one key without folding its -wal in, as a killed program leaves it.
void walOfOneKey(const fs::path& path) {
    // Closing the last connection would fold the -wal in and delete it. A child that ends by _exit
    // leaves it in place, and the parent's wait makes sure it is fully written before it is used.
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                     "type INTEGER NOT NULL, value) WITHOUT ROWID; "
                     "INSERT INTO prefs VALUES('stranger', 1, 1)",
                     nullptr, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST_F(SqliteStore, TheLastGoodBackupStandsInForAFileThatCannotBeUsed) {
    // spoil gets the store's path and its folder, says is a piece of the expected warning.
    struct Case {
        const char* name;
        std::function<void(const fs::path&, const fs::path&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"a foreign -wal",
         [](const fs::path& store, const fs::path& dir) {
             // This -wal is well formed but belongs to another database. The key "stranger" exists
             // only there, so finding it in the store would mean the foreign log had been
             // replayed.
             walOfOneKey(dir / "other.db");
             fs::copy_file(dir / "other.db-wal", store.string() + "-wal");
         },
         "older state"},
        {"nothing readable",
         [](const fs::path& store, const fs::path&) { writeBytes(store, std::string(8192, 'Z')); },
         "restored 101 values from the last-good backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so backups and moved files of one cannot help or disturb
        // the other.
        TempDir dir;
        const fs::path path = dir.path() / "preferences.db";
        write101Keys(path);
        c.spoil(path, dir.path());
        eng::log::Capture capture;
        auto store = eng::SqliteStore::open(path);
        EXPECT_THAT(store->entries(), SizeIs(100));
        EXPECT_EQ(store->getInt("key-99"), 99);
        EXPECT_FALSE(store->hasKey("stranger"));
        ASSERT_THAT(capture.warnings(), testing::Not(IsEmpty()));
        EXPECT_THAT(capture.warnings()[0], HasSubstr(c.says));
        EXPECT_THAT(capture.warnings()[0], HasSubstr(".last-good"));
        store.reset();
        capture.clear();
        EXPECT_THAT(eng::SqliteStore::open(path)->entries(), SizeIs(100));
        // The restored file has to stand by itself: the second opening must not need the backup
        // again.
        EXPECT_THAT(capture.warnings(), SizeIs(1)) << "only the unreadable row";
    }
}

TEST_F(SqliteStore, ALockedFileWarnsOnceAndTheSaveAtExitWaitsForIt) {
    {
        auto store = open();
        WriteLock lock(path_);
        eng::log::Capture capture;
        // Seventeen sets fail in a row, counting "coins", yet only the first may warn.
        for (int stones = 1; stones <= 16; ++stones)
            store->setInt("_count", stones);
        store->setInt("coins", 250);
        EXPECT_THAT(capture.warnings(), SizeIs(1));
        // The lock goes 300 ms after this thread starts, while reset() is closing the store, so
        // the final save has to wait instead of giving up at once.
        std::thread release([&lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            lock.release();
        });
        store.reset();
        // The thread uses lock by reference and must be finished before lock is destroyed at the
        // end of the block.
        release.join();
        EXPECT_THAT(capture.warnings(), SizeIs(1)) << "saved once the lock went";
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("_count"), 16);
    EXPECT_EQ(reopened->getInt("coins"), 250);
}

TEST_F(SqliteStore, ALockHeldPastTheExitNamesWhatWasNotSaved) {
    open()->setInt("coins", 5);
    WriteLock lock(path_); // from before the game starts
    eng::log::Capture capture;
    // The lock stops writers but not readers, so the store opens with its values and stays
    // persistent.
    auto store = open();
    EXPECT_TRUE(store->persistent()) << "a file another writer holds is still opened";
    EXPECT_EQ(store->getInt("coins"), 5);
    store->setInt("_count", 269);
    // The lock is still held, so the save on closing has to give up in the end. The first warning
    // came from the failed set, the second comes from here.
    store.reset();
    ASSERT_THAT(capture.warnings(), SizeIs(2));
    EXPECT_THAT(capture.warnings()[1], HasSubstr("'_count'"));
    EXPECT_THAT(capture.warnings()[1], HasSubstr("at exit"));
}

// Rows our layout can hold but the game cannot read (a newer version's type, a value of the
// wrong kind), and the key each warning names.
struct BadRow {
    const char* row;
    const char* key;
};

// The limits are those of the game's types: 5000000000 is above 2147483647, the largest 32-bit
// int, and the double 0.1 changes when turned into a float. Values that convert exactly are
// accepted, as ANumberStoredAsTheOtherKindReadsAsItsValue shows.
const BadRow kBadRows[] = {
    {"('lives', 9, 3)", "'lives'"},          // unknown type
    {"('lives', 1, 5000000000)", "'lives'"}, // int out of 32-bit range
    {"('lives', 1, 2.5)", "'lives'"},        // not a whole number
    {"('_count', 1, 'three')", "'_count'"},  // text in an int row
    {"('speed', 2, 0.1)", "'speed'"},        // a double no float equals
    {"('speed', 2, 1e300)", "'speed'"},      // beyond float range
    {"('pilot', 3, x'00ff')", "'pilot'"},    // blob in a string row
    {"(x'41ff', 1, 3)", "'A\\xFF'"},         // a key that is not text
};

class SqliteStoreBadRow : public SqliteStore, public testing::WithParamInterface<BadRow> {};

TEST_P(SqliteStoreBadRow, IsSkippedWithAWarningNamingItsKeyAndLeftInTheFile) {
    {
        // Creates the table and closes again, so the raw insert below meets a finished file
        // without a lock.
        auto store = open();
        store->setInt("coins", 5);
    }
    RawDatabase(path_).exec(std::string("INSERT INTO prefs VALUES ") + GetParam().row);
    eng::log::Capture capture;

    auto store = open();
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr(GetParam().key));
    EXPECT_THAT(damagedFiles(), IsEmpty());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("coins"), 5) << "every other value is read";
    EXPECT_THAT(store->entries(), SizeIs(1));

    // Saving must change only its own key. If it wrote the whole table anew from memory, the
    // unreadable row would be lost, and the last check would find no warning.
    store->setInt("coins", 6);
    store.reset();
    capture.clear();
    auto again = open();
    EXPECT_EQ(again->getInt("coins"), 6);
    EXPECT_THAT(capture.warnings(), SizeIs(1)) << "the row is still in the file";
}

INSTANTIATE_TEST_SUITE_P(Rows, SqliteStoreBadRow, testing::ValuesIn(kBadRows));

TEST_F(SqliteStore, ANumberStoredAsTheOtherKindReadsAsItsValue) {
    open()->setInt("coins", 5);
    // 999.0 is a whole number and 1 fits a float exactly, so nothing is lost in either conversion
    // and no warning is due.
    RawDatabase(path_).exec("INSERT INTO prefs VALUES ('_count', 1, 999.0), ('volume', 2, 1)");
    eng::log::Capture capture;
    auto store = open();
    EXPECT_EQ(store->getInt("_count"), 999);
    EXPECT_EQ(store->getFloat("volume"), 1.0f);
    EXPECT_THAT(capture.warnings(), IsEmpty());
}

// Every name in the folder.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir))
        names.push_back(item.path().filename().string());
    // A directory is listed in no particular order; sorted, two lists can be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// A store left as a killed game leaves it: its last sets in the -wal, no -shm.
void leaveInTheWal(const fs::path& path) {
    // This store closes, so "coins" ends up in the main file. The child below skips closing, so
    // "_count" stays in the -wal. Tests can tell from the two keys which of the files was read.
    eng::SqliteStore::open(path)->setInt("coins", 5);
    const pid_t pid = fork();
    if (pid == 0) {
        auto store = eng::SqliteStore::open(path);
        store->setInt("_count", 269);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // SQLite would normally make this file again when it opens the database, which a reader that
    // promises to create nothing has to avoid.
    fs::remove(path.string() + "-shm");
}

TEST_F(SqliteStore, PrintingCreatesNothingBesideTheFileAndReadsItsWal) {
    leaveInTheWal(path_);
    ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
    const auto before = namesIn(dir_.path());
    eng::log::Capture capture;
    EXPECT_EQ(eng::SqliteStore::openForReading(path_)->getInt("_count"), 269);
    // The reading store is already closed here, so a helper file it failed to clean up would show
    // in the list.
    EXPECT_EQ(namesIn(dir_.path()), before);
    EXPECT_THAT(capture.warnings(), IsEmpty());
}

TEST_F(SqliteStore, PrintingRefusesWhatIsNotARegularFile) {
    // Opening a pipe that nobody writes to can block, so the test also depends on the call
    // returning at all.
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    eng::log::Capture capture;
    EXPECT_THAT(eng::SqliteStore::openForReading(path_)->entries(), IsEmpty());
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr("not a regular file"));
}

TEST_F(SqliteStore, PrintingWorksUnderAFileSizeLimit) {
    leaveInTheWal(path_);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A soft limit of 0 makes every write that would grow a file fail and raises SIGXFSZ,
        // which ends a program by default. The limit holds for the whole process, so it is set in
        // a child.
        rlimit limit{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        eng::log::Capture capture;
        // The -wal cannot be copied: the file is read as it stands, with one warning.
        const auto store = eng::SqliteStore::openForReading(path_);
        // "coins" is asked for because it sits in the main file; "_count" is only in the -wal that
        // cannot be copied.
        _exit(store->getInt("coins") != 5 || capture.warnings().size() != 1 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // An exit status means something only after a normal end, so death by a signal is ruled out
    // first.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SqliteStore, TwoCopiesOnOneFileKeepEachOthersValues) {
    // Both copies read the file while it is empty, so neither has the other's later keys in
    // memory. A save may therefore write only the keys its own copy changed.
    auto first = open();
    auto second = open();
    first->setInt("lives", 3);
    {
        WriteLock lock(path_);
        eng::log::Capture capture;
        first->setInt("coins", 250); // fails on the lock
        ASSERT_THAT(capture.warnings(), SizeIs(1));
    }
    // The second copy saves a key the first never read.
    second->setString("pilot", "Ann");
    first->setInt("stars", 2); // retries "coins" only
    first.reset();
    second.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->getInt("lives"), 3);
    EXPECT_EQ(reopened->getInt("coins"), 250);
    EXPECT_EQ(reopened->getInt("stars"), 2);
    EXPECT_EQ(reopened->getString("pilot"), "Ann") << "not erased by a rewrite of the table";
}

TEST_F(SqliteStore, PrintingReadsWithoutWritingAndEscapesWhatIsNotUtf8) {
    {
        auto store = open();
        store->setInt("_count", 7);
        // FF cannot occur in UTF-8, and the C3 in the next key starts a two-byte character whose
        // second byte is missing. Both have to come out as visible escapes in the JSON.
        store->setString("pilot", std::string("Ann\xff", 4));
        store->setString(std::string("k\xc3", 2), "v");
    }
    RawDatabase(path_).exec("INSERT INTO prefs VALUES ('lives', 9, 3)");
    // Taken after the raw insert, so any later difference can only come from the reading store.
    const std::string before = readBytes(path_);
    eng::log::Capture capture;

    const auto store = eng::SqliteStore::openForReading(path_);
    EXPECT_EQ(eng::storeAsJson(*store),
              R"({"_count":{"type":"int","value":7},"k\\xC3":{"type":"string","value":"v"},)"
              R"("pilot":{"type":"string","value":"Ann\\xFF"}})");
    EXPECT_THAT(capture.warnings(), SizeIs(1)) << "the unreadable row";
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(readBytes(path_), before);
    EXPECT_THAT(damagedFiles(), IsEmpty());

    // Nothing is created for a file that is not there, and a damaged one stays where it is.
    const fs::path missing = dir_.path() / "none.db";
    EXPECT_THAT(eng::SqliteStore::openForReading(missing)->entries(), IsEmpty());
    EXPECT_FALSE(fs::exists(missing));
    // Opening for play would move such a file aside and rebuild it. Opening for reading has to
    // warn, return no entries and leave it in place.
    writeBytes(path_, "not a database, long enough to be read as one's header......");
    capture.clear();
    EXPECT_THAT(eng::SqliteStore::openForReading(path_)->entries(), IsEmpty());
    EXPECT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(damagedFiles(), IsEmpty());
}

TEST_F(SqliteStore, AReadOnlyFolderIsStillRead) {
    {
        auto store = open();
        store->setInt("_count", 42);
    }
    // The file itself stays readable, but nothing can be created beside it, neither a -wal nor a
    // moved copy.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = access(dir_.path().c_str(), W_OK) == 0;
    if (writable) {
        fs::permissions(dir_.path(), fs::perms::owner_all);
        GTEST_SKIP() << "running as root: a folder's permissions do not stop writes";
    }
    eng::log::Capture capture;
    auto store = open();
    // Given back before the checks, so the temporary folder can be removed however they turn out.
    fs::permissions(dir_.path(), fs::perms::owner_all);
    EXPECT_EQ(store->getInt("_count"), 42);
    // The values were read, but the store must say that changes will not be kept.
    EXPECT_FALSE(store->persistent());
    ASSERT_THAT(capture.warnings(), SizeIs(1));
    EXPECT_THAT(capture.warnings()[0], HasSubstr("its values are read"));
}

// In a child whose files may not grow (a full disk as a file-size limit shows it, even to
// root): the store is read, and a set that crosses the limit fails without SIGXFSZ ending the
// program. Exit codes: 0 all well, 1 a value was not read, 2 a failed set went unnoticed.
[[noreturn]] void openOnAFullDisk(const fs::path& path) {
    rlimit limit{0, RLIM_INFINITY};
    // Exit code 3 means the limit could not be set, so the test proved nothing about the store.
    // Leaving the hard limit unlimited allows the soft one to be raised again below.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(3);
    eng::log::Capture capture;
    if (eng::SqliteStore::open(path)->getInt("_count") != 42 || capture.warnings().size() != 1)
        _exit(1);

    // Room for the WAL index and a little more, not for a long value.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    auto store = eng::SqliteStore::open(path);
    // 64 * 1024 is 65536 bytes, so the value of 200000 cannot fit. The store was opened without a
    // limit, which leaves the set as the only thing that can fail.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    capture.clear();
    store->setString("RecordedTime", std::string(200000, 'x'));
    // The failed set must still be answered from memory in full and must have warned exactly once.
    if (store->getString("RecordedTime").size() != 200000u || capture.warnings().size() != 1)
        _exit(2);
    _exit(0);
}

TEST_F(SqliteStore, AFullDiskIsStillReadAndAFailedWriteDoesNotEndTheGame) {
    {
        auto store = open();
        store->setInt("_count", 42);
    }
    ASSERT_FALSE(fs::exists(path_.string() + "-wal")) << "closing folds the WAL back in";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        openOnAFullDisk(path_);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SqliteStore, RepeatedDamageKeepsEveryDamagedCopy) {
    // Moments apart, usually within the same second: the second must not replace the first.
    eng::log::Capture capture;
    writeBytes(path_, std::string(4096, 'A'));
    open();
    // Overwrites the file that the first open() has just rebuilt, so the second one meets new
    // damage at the same path.
    writeBytes(path_, std::string(4096, 'B'));
    open();
    EXPECT_THAT(capture.warnings(), SizeIs(2));

    const auto damaged = damagedFiles();
    ASSERT_THAT(damaged, SizeIs(2));
    std::vector<std::string> contents;
    // The first byte is enough to tell the copies apart. They are compared in any order, as the
    // folder's listing has none.
    for (const auto& file : damaged)
        contents.push_back(readBytes(file).substr(0, 1));
    EXPECT_THAT(contents, testing::UnorderedElementsAre("A", "B"));
}

TEST_F(SqliteStore, CompanionFilesTravelWithTheDamagedFile) {
    // Left next to a new file, an old -wal would be replayed into it.
    writeBytes(path_, std::string(4096, 'A'));
    writeBytes(fs::path(path_.string() + "-wal"), "old wal");
    eng::log::Capture capture;

    auto store = open();

    const auto damaged = damagedFiles();
    ASSERT_THAT(damaged, SizeIs(1));
    // The -wal must follow under the damaged file's new name, so that the pair still belongs
    // together.
    EXPECT_EQ(readBytes(damaged[0].string() + "-wal"), "old wal");
    // The open store may have a -wal of its own by now, so the content is checked and not whether
    // the file is there.
    EXPECT_NE(readBytes(path_.string() + "-wal"), "old wal");
    EXPECT_TRUE(store->persistent());
    EXPECT_THAT(capture.warnings(), SizeIs(1));
}

struct PathCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class PreferencesPath : public testing::TestWithParam<PathCase> {};

TEST_P(PreferencesPath, FollowsXdgDataHomeThenHome) {
    const PathCase& c = GetParam();
    // The two settings are passed in as arguments, so the test does not have to change the
    // process's environment.
    EXPECT_EQ(eng::preferencesPathFor(c.xdgDataHome, c.home), fs::path(c.expected));
}

// An absolute first value wins; an empty or relative one gives way to .local/share under the home
// folder. With both empty the path is relative to the current folder.
INSTANTIATE_TEST_SUITE_P(
    Environments, PreferencesPath,
    testing::Values(
        PathCase{"/data", "/home/ann", "/data/ruvuruzav-skies/preferences.db"},
        PathCase{"", "/home/ann", "/home/ann/.local/share/ruvuruzav-skies/preferences.db"},
        // Relative values are not to be trusted.
        PathCase{"data", "/home/ann", "/home/ann/.local/share/ruvuruzav-skies/preferences.db"},
        PathCase{"", "", "ruvuruzav-skies/preferences.db"}));

} // namespace
} // namespace ruvu_test
