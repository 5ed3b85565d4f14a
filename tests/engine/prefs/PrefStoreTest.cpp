/*
 * Exercises a store of typed key-value preferences, first as behaviour that the memory and file
 * versions share, then as what the file version does with its SQLite file. The shared tests are
 * written once and run for both through small maker types. The file tests mostly follow one path:
 * prepare or damage files in a temporary folder, open the store, then check the returned pointer,
 * the log lines and the bytes left on disk. One store per file may be open at a time, so a store
 * is closed before its file is altered or opened again.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orc {
namespace {

namespace fs = std::filesystem;

/// A fresh folder under the test temp folder, removed with everything in it at the end.
class TempFolder {
public:
    // The clock value, a random number and a counter together keep names apart between tests in
    // one process and between test processes running side by side.
    TempFolder() {
        static std::atomic<int> counter{0};
        std::random_device random;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::path(testing::TempDir()) / ("orcade-prefs-" + std::to_string(stamp) + "-" +
                                                std::to_string(random()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // Tests lock folders; unlock them all so that everything can go.
        std::error_code ec;
        // The top folder comes first, since it cannot be listed while locked. Inside the loop a
        // folder is unlocked when it is met, before the iterator steps into it.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        // The error_code form keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A missing file reads as no bytes, just like an empty one, so tests that need the difference must
// check that the file exists.
std::vector<char> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<char>& bytes) {
    // Truncating first means the file ends up with exactly these bytes, with no tail of a longer
    // older content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> randomBytes(size_t count, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<char> bytes(count);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

/// The files in `folder` whose names start with `prefix`, sorted.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    // Directory order is unspecified; sorting makes the result comparable.
    std::sort(found.begin(), found.end());
    return found;
}

/// The moved-aside store files (not their -wal/-shm companions).
std::vector<fs::path> movedAside(const fs::path& folder, const std::string& storeName) {
    std::vector<fs::path> moved;
    for (const auto& file : filesStartingWith(folder, storeName + ".corrupt-")) {
        std::string name = file.filename().string();
        // Journals moved along with a store share its prefix and are dropped here, so the length
        // of the result is the number of stores moved aside.
        if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) moved.push_back(file);
    }
    return moved;
}

// ---- Behaviour shared by both stores -------------------------------------------------------

struct MemoryStoreMaker {
    std::unique_ptr<PrefStore> open() { return makeMemoryPrefStore(); }
    std::vector<std::string> log; ///< Always empty: the memory store has nothing to log.
};

struct FileStoreMaker {
    std::unique_ptr<PrefStore> open() {
        // The log callback holds a pointer to this maker, so the maker must stay where it is and
        // outlive the store it opened.
        return openFilePrefStore(folder.file("prefs.sqlite"), [this](const std::string& line) { log.push_back(line); });
    }
    TempFolder folder;
    std::vector<std::string> log;
};

template <typename Maker> class PrefStoreTest : public testing::Test {
protected:
    // Runs while the store is still open, as the fixture's members are destroyed later. The front
    // of the log is only evaluated when the check fails, so an empty log is no problem.
    void TearDown() override { EXPECT_TRUE(maker.log.empty()) << maker.log.front(); }

    // Declared before store so that it is destroyed after it: the store closes its file before the
    // maker removes the folder and the log.
    Maker maker;
    std::unique_ptr<PrefStore> store = maker.open();
};

using StoreMakers = testing::Types<MemoryStoreMaker, FileStoreMaker>;
class StoreMakerNames {
public:
    // Gives the two instances readable names in the test report instead of running numbers.
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "File";
    }
};
TYPED_TEST_SUITE(PrefStoreTest, StoreMakers, StoreMakerNames);

TYPED_TEST(PrefStoreTest, MissingKeysReadDefaults) {
    ASSERT_NE(this->store, nullptr);
    EXPECT_EQ(this->store->getInt("coins"), 0);
    EXPECT_EQ(this->store->getFloat("timer"), 0.0f);
    // -0.0 compares equal to 0.0, so the sign of the default needs a check of its own.
    EXPECT_FALSE(std::signbit(this->store->getFloat("timer")));
    EXPECT_EQ(this->store->getString("Gifta"), "");
    EXPECT_TRUE(this->store->all().empty());
}

TYPED_TEST(PrefStoreTest, WriteIsVisibleToTheNextRead) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("coins", 20);
    this->store->setFloat("timer", 12.5f);
    this->store->setString("Gifta", "05");
    EXPECT_EQ(this->store->getInt("coins"), 20);
    EXPECT_EQ(this->store->getFloat("timer"), 12.5f);
    EXPECT_EQ(this->store->getString("Gifta"), "05");
}

TYPED_TEST(PrefStoreTest, KeysAreCaseSensitive) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("Review", 1);
    EXPECT_EQ(this->store->getInt("Review"), 1);
    EXPECT_EQ(this->store->getInt("review"), 0);
    EXPECT_EQ(this->store->getInt("REVIEW"), 0);
    this->store->setInt("review", 7);
    EXPECT_EQ(this->store->getInt("Review"), 1);
    EXPECT_EQ(this->store->getInt("review"), 7);
    // Both spellings are separate entries, so neither write has replaced the other.
    EXPECT_EQ(this->store->all().size(), 2u);
}

TYPED_TEST(PrefStoreTest, ReadOfAnotherTypeGivesTheDefault) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("coins", 7);
    this->store->setFloat("timer", 12.5f);
    this->store->setString("Gifta", "05");

    EXPECT_EQ(this->store->getFloat("coins"), 0.0f);
    EXPECT_EQ(this->store->getString("coins"), "");
    EXPECT_EQ(this->store->getInt("timer"), 0);
    EXPECT_EQ(this->store->getString("timer"), "");
    EXPECT_EQ(this->store->getInt("Gifta"), 0); // "05" is a text, not the number 5
    EXPECT_EQ(this->store->getFloat("Gifta"), 0.0f);
    // A mismatched read leaves the value alone.
    EXPECT_EQ(this->store->getInt("coins"), 7);
    EXPECT_EQ(this->store->getFloat("timer"), 12.5f);
    EXPECT_EQ(this->store->getString("Gifta"), "05");
}

TYPED_TEST(PrefStoreTest, WriteReplacesTheValue) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("coins", 5);
    this->store->setInt("coins", this->store->getInt("coins") + 20);
    EXPECT_EQ(this->store->getInt("coins"), 25);
    this->store->setInt("coins", -5);
    EXPECT_EQ(this->store->getInt("coins"), -5);
    this->store->setString("Gifta", "05");
    this->store->setString("Gifta", "");
    EXPECT_EQ(this->store->getString("Gifta"), "");
    // Five writes to two keys leave two entries; the empty text is a stored value and does not
    // remove its key.
    EXPECT_EQ(this->store->all().size(), 2u);
}

TYPED_TEST(PrefStoreTest, WriteOfAnotherTypeReplacesTheType) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("x", 3);
    this->store->setString("x", "abc");
    EXPECT_EQ(this->store->getInt("x"), 0);
    EXPECT_EQ(this->store->getString("x"), "abc");
    this->store->setFloat("x", 1.5f);
    EXPECT_EQ(this->store->getString("x"), "");
    EXPECT_EQ(this->store->getFloat("x"), 1.5f);
    // Comparing the whole map shows that one entry is left, with the latest type, and no leftovers
    // under the older ones.
    EXPECT_EQ(this->store->all(), (std::map<std::string, PrefValue>{{"x", 1.5f}}));
}

TYPED_TEST(PrefStoreTest, IntExtremesRoundTrip) {
    ASSERT_NE(this->store, nullptr);
    // The ends of the range and their neighbours would expose a narrowing or a sign lost on the
    // way through the store.
    const int32_t values[] = {
        std::numeric_limits<int32_t>::min(),     std::numeric_limits<int32_t>::min() + 1, -1, 0, 1,
        std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()};
    for (int32_t value : values) {
        this->store->setInt("n", value);
        EXPECT_EQ(this->store->getInt("n"), value);
    }
}

TYPED_TEST(PrefStoreTest, FloatsRoundTripBitForBit) {
    ASSERT_NE(this->store, nullptr);
    const float values[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            12345.678f,
                            -987.125f,
                            16777217.0f, // rounds to 16777216 as a float; what is read must equal what was written
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::epsilon(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        this->store->setFloat("timer", value);
        // Comparing bits tells -0.0 from 0.0, which == does not, and catches a denormal flushed to
        // zero or a value changed by a detour through decimal text.
        EXPECT_EQ(std::bit_cast<uint32_t>(this->store->getFloat("timer")), std::bit_cast<uint32_t>(value)) << value;
    }
    // NaN is unequal to itself and its bits may differ, so only its being a NaN is asked for.
    this->store->setFloat("timer", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(this->store->getFloat("timer")));
}

TYPED_TEST(PrefStoreTest, TextsRoundTripExactly) {
    ASSERT_NE(this->store, nullptr);
    // The explicit length 3 keeps the zero byte in the text; without it the constructor would stop
    // after "a". The last value would break a statement put together by pasting texts.
    const std::string values[] = {"",
                                  "05",
                                  "Привет, орк",
                                  std::string("a\0b", 3),
                                  std::string(100000, 'x'),
                                  "it's \"quoted\"; DROP TABLE prefs; --"};
    for (const std::string& value : values) {
        this->store->setString("t", value);
        EXPECT_EQ(this->store->getString("t"), value);
    }
}

TYPED_TEST(PrefStoreTest, OddKeysAreOrdinaryKeys) {
    ASSERT_NE(this->store, nullptr);
    const std::string keys[] = {
        "", " ", "'", "\"", "x'); DROP TABLE prefs; --", "ключ", std::string("a\0b", 3), std::string(5000, 'k')};
    int32_t n = 1;
    // The keys get the values 1 to 8 in order, so two keys that were mixed up would read back a
    // wrong number.
    for (const std::string& key : keys) this->store->setInt(key, n++);
    n = 1;
    for (const std::string& key : keys) EXPECT_EQ(this->store->getInt(key), n++) << key;
    // "a" was never written. It would be found if the key with the zero byte inside had been cut
    // at that byte.
    EXPECT_EQ(this->store->getInt("a"), 0);
    EXPECT_EQ(this->store->all().size(), std::size(keys));
}

TYPED_TEST(PrefStoreTest, ATransactionReadsItsOwnWritesAndKeepsThemAll) {
    PrefStore& s = *this->store;
    s.setInt("coins", 100);
    // Reads inside the transaction see its own writes: 100 - 30 is 70 before anything is
    // committed. The inner transaction joins the outer one, where a plain nested BEGIN would be an
    // error in SQLite.
    s.transaction([&] {
        s.setInt("coins", s.getInt("coins") - 30);
        EXPECT_EQ(s.getInt("coins"), 70);
        // A change made of smaller changes is one change.
        s.transaction([&] { s.setInt("speed", s.getInt("speed") + 1); });
        s.setString("Gifta", "05");
    });
    s.transaction([] {}); // nothing to keep
    EXPECT_EQ(s.getInt("coins"), 70);
    EXPECT_EQ(s.getInt("speed"), 1);
    EXPECT_EQ(s.getString("Gifta"), "05");
    s.setInt("coins", 71); // and writes outside one go on as before
    EXPECT_EQ(s.getInt("coins"), 71);
}

TYPED_TEST(PrefStoreTest, AllListsEveryKeyWithItsTypedValueSortedByKey) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("level", 3);
    this->store->setFloat("timer", 61.25f);
    this->store->setString("Gifta", "05");
    this->store->setInt("coins", 40);
    this->store->setString("empty", "");

    auto all = this->store->all();
    std::map<std::string, PrefValue> expected{
        {"Gifta", std::string("05")}, {"coins", 40}, {"empty", std::string()}, {"level", 3}, {"timer", 61.25f}};
    EXPECT_EQ(all, expected);
    std::vector<std::string> keys;
    for (const auto& [key, value] : all) keys.push_back(key);
    // The order is by byte value, so the capital G comes before the small letters.
    EXPECT_EQ(keys, (std::vector<std::string>{"Gifta", "coins", "empty", "level", "timer"}));
    // The variant's alternative is checked as well as its value, since callers of all() choose by
    // type.
    EXPECT_TRUE(std::holds_alternative<int32_t>(all["coins"]));
    EXPECT_TRUE(std::holds_alternative<float>(all["timer"]));
    EXPECT_TRUE(std::holds_alternative<std::string>(all["empty"]));
}

// ---- The file store ------------------------------------------------------------------------

class FilePrefStoreTest : public testing::Test {
protected:
    // Each call opens a new store on the same path, so an earlier one has to be closed before.
    std::unique_ptr<PrefStore> open() { return open(path); }
    std::unique_ptr<PrefStore> open(const std::string& at) {
        return openFilePrefStore(at, [this](const std::string& line) { log.push_back(line); });
    }

    /// Writes a store with enough values to span several pages, and closes it.
    void writeBigStore() {
        // 300 texts of 200 bytes are at least 60,000 bytes, about 15 pages of 4096. Closing the
        // store at the end of the function brings the writes from the WAL into the main file,
        // which the callers then read and damage.
        auto store = open();
        // In a helper this assertion leaves only the helper; the calling test goes on.
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 300; ++i)
            store->setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }

    /// Expects exactly one log line, naming the store file and where it went, and one moved file
    /// holding `original`; the store opened anew is empty and works.
    void expectMovedAsideAndReplaced(std::unique_ptr<PrefStore> store, const std::vector<char>& original) {
        // The whole log is counted, so a test must come here with an empty log apart from the line
        // of the opening it passes in.
        ASSERT_EQ(log.size(), 1u);
        auto moved = movedAside(folder.path(), "prefs.sqlite");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(moved[0].string()), std::string::npos) << log[0];
        EXPECT_EQ(log[0].find('\n'), std::string::npos);
        // The damaged content has to survive byte for byte, so that it could still be examined or
        // rescued.
        EXPECT_EQ(readBytes(moved[0]), original);

        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->all().empty());
        store->setInt("coins", 10);
        EXPECT_EQ(store->getInt("coins"), 10);
        // The store is owned by this function so that it can be closed here; the reopening below
        // would otherwise be turned away as a second store.
        store.reset();
        store = open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("coins"), 10);
        EXPECT_EQ(log.size(), 1u) << "the new store must open without complaint";
    }

    TempFolder folder;
    // Initialised from folder, so it must be declared after it.
    std::string path = folder.file("prefs.sqlite");
    std::vector<std::string> log;
};

TEST_F(FilePrefStoreTest, ValuesPersistAcrossReopening) {
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 120);
        store->setInt("level", std::numeric_limits<int32_t>::min());
        store->setFloat("timer", 0.1f);
        store->setString("Gifta", "05");
        store->setString("Rewarda", "Привет");
        store->setInt("coins", 125);
    }
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 125);
    EXPECT_EQ(store->getInt("level"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getFloat("timer"), 0.1f);
    EXPECT_EQ(store->getString("Gifta"), "05");
    EXPECT_EQ(store->getString("Rewarda"), "Привет");
    // The type has to survive reopening too: the text "05" still does not read as a number.
    EXPECT_EQ(store->getInt("Gifta"), 0);
    EXPECT_EQ(store->all().size(), 5u);
    EXPECT_TRUE(log.empty());
}

/// The value under `key` as another connection to the file at `path` reads it (-1: none).
int64_t readWithAnotherConnection(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int64_t value = -1;
    // Read-only, so the check cannot change the file under the store being tested.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite hands out a handle even when opening failed, so it is closed on both paths.
    sqlite3_close(db);
    return value;
}

TEST_F(FilePrefStoreTest, WriteIsCommittedBeforeItReturns) {
    // Another connection sees each write at once: nothing is left in an open transaction. (The
    // store turns away a second store on the same file, so the reader is SQLite's own.)
    auto writer = open();
    ASSERT_NE(writer, nullptr);
    // The writer stays open throughout. The value must be visible through commits alone, not
    // because closing the store flushed it.
    writer->setInt("coins", 30);
    EXPECT_EQ(readWithAnotherConnection(path, "coins"), 30);
    writer->setInt("coins", 31);
    EXPECT_EQ(readWithAnotherConnection(path, "coins"), 31);
    EXPECT_TRUE(log.empty());
}

TEST_F(FilePrefStoreTest, ASecondStoreOnTheSameFileIsTurnedAwayWithOneLine) {
    auto first = open();
    ASSERT_NE(first, nullptr);
    first->setInt("coins", 5);
    // The refusal is a null pointer, not an exception, and the caller has to check for it.
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("another copy of the game is using it"), std::string::npos) << log[0];
    // The first store goes on as before; once it is closed the file opens again.
    first->setInt("coins", 6);
    EXPECT_EQ(first->getInt("coins"), 6);
    // Closing gives up the hold on the file; without it the next opening would be refused as well.
    first.reset();
    auto again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInt("coins"), 6);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FilePrefStoreTest, ATransactionCutShortByAKillKeepsNoneOfItsWrites) {
    {
        // Closed before the fork, because an SQLite connection must not be carried over into a
        // child process.
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 100);
    }
    // A child process pays for an upgrade and dies before the change is complete.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path, so it runs no destructors: it neither rolls
    // back or closes the store nor removes the folder the parent still uses. Code 3 means that the
    // store did not open, 4 that the transaction returned, and 0 that the child died inside it as
    // planned.
    if (child == 0) {
        auto store = openFilePrefStore(path, {});
        if (!store) ::_exit(3);
        store->transaction([&] {
            store->setInt("coins", 70);
            store->setInt("speed", 1);
            ::_exit(0); // no commit, no clean-up: as a kill
        });
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Without this check a child that never reached its writes would let the test pass for
    // nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto store = open();
    ASSERT_NE(store, nullptr);
    // Neither the lowered coins nor the new speed may remain: half of the purchase would be a loss
    // or a gift.
    EXPECT_EQ(store->getInt("coins"), 100);
    EXPECT_EQ(store->getInt("speed"), 0);
    // An unfinished transaction is an ordinary recovery, not damage, so nothing is logged.
    EXPECT_TRUE(log.empty()) << log.front();
}

struct TypedColumnsCase {
    const char* name;
    const char* table; ///< The prefs table as something else made it.
};

class StoreWithTypedColumns : public testing::TestWithParam<TypedColumnsCase> {};

TEST_P(StoreWithTypedColumns, IsMovedAsideAsDamagedWithOneLine) {
    // A declared type converts what is written: coins would read 0, a day stamp would turn into
    // a number. Such a file is not read as it stands.
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // SQLite converts by the declared column type as it inserts: in an INTEGER, NUMERIC or REAL
    // column the text '05' becomes the number 5 and the leading zero is lost.
    const std::string sql = std::string(GetParam().table) +
                            "; INSERT INTO prefs VALUES('coins', 0, 70); INSERT INTO prefs VALUES('Gifta', 2, '05');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The file is closed before its bytes are taken, so that they are complete and no lock is left
    // in the way of the store.
    sqlite3_close(db);
    const std::vector<char> original = readBytes(path);

    std::vector<std::string> log;
    auto store = openFilePrefStore(path, [&](const std::string& line) { log.push_back(line); });
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("other column types"), std::string::npos) << log[0];
    const auto moved = movedAside(folder.path(), "prefs.sqlite");
    ASSERT_EQ(moved.size(), 1u);
    // The moved file keeps the rows as they were; the store itself starts empty.
    EXPECT_EQ(readBytes(moved[0]), original);
    EXPECT_TRUE(store->all().empty());
}

// Four cases give value a declared type. The last one leaves value untyped and changes only kind,
// so both columns are seen to be checked.
INSTANTIATE_TEST_SUITE_P(
    Prefs, StoreWithTypedColumns,
    testing::Values(
        TypedColumnsCase{"RealValue",
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value REAL)"},
        TypedColumnsCase{"TextValue",
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value TEXT)"},
        TypedColumnsCase{"IntegerValue",
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER)"},
        TypedColumnsCase{"NumericValue",
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NUMERIC)"},
        TypedColumnsCase{"TextKind", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilePrefStoreTest, WritesLeftInTheJournalSurviveACrash) {
    // Copying the files of an open store is what a crash leaves behind: the latest writes are
    // only in the WAL file, and the shared-memory index is gone.
    auto store = open();
    ASSERT_NE(store, nullptr);
    // These writes stay in the WAL while the store is open, which is why the copies are taken
    // before the reset below.
    store->setInt("coins", 40);
    store->setString("Gifta", "17");
    std::string crashed = folder.file("crashed.sqlite");
    fs::copy_file(path, crashed);
    // Without a WAL file beside the database the test would not show recovery at all.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    fs::copy_file(path + "-wal", crashed + "-wal");
    store.reset();

    auto recovered = open(crashed);
    ASSERT_NE(recovered, nullptr);
    // SQLite replays the WAL it finds beside the copy; the values could not come from anywhere
    // else, as the original is another file.
    EXPECT_EQ(recovered->getInt("coins"), 40);
    EXPECT_EQ(recovered->getString("Gifta"), "17");
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(FilePrefStoreTest, UsesTheWalJournal) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    store->setInt("coins", 1);
    // Bytes 18 and 19 of a database file are its write and read format versions: 2 means WAL.
    auto header = readBytes(path);
    // The SQLite header is 100 bytes long; the check keeps the indexing below inside the vector.
    ASSERT_GE(header.size(), 100u);
    EXPECT_EQ(std::string(header.data(), 15), "SQLite format 3");
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_TRUE(fs::exists(path + "-wal"));
    // Closing the last connection normally folds the WAL into the database, but the mode written
    // in the header stays.
    store.reset();
    header = readBytes(path);
    EXPECT_EQ(header[18], 2) << "WAL mode stays with the file";
}

TEST_F(FilePrefStoreTest, CreatesMissingFolders) {
    // None of a, b and c exists yet, so the store has to make the whole chain.
    std::string nested = folder.file("a/b/c/prefs.sqlite");
    auto store = open(nested);
    ASSERT_NE(store, nullptr);
    store->setInt("coins", 3);
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_TRUE(log.empty());
}

TEST_F(FilePrefStoreTest, EmptyFileIsAnEmptyStore) {
    // A file of zero bytes is a valid empty database to SQLite, so it must not be treated as
    // damage.
    writeBytes(path, {});
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->all().empty());
    store->setInt("coins", 2);
    EXPECT_EQ(store->getInt("coins"), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(movedAside(folder.path(), "prefs.sqlite").empty());
}

TEST_F(FilePrefStoreTest, EmptyFileBesideAJournalIsMovedAside) {
    // The latest writes may be in the journal only; SQLite would delete it with an empty database.
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 9);
        // Copied while the store is open, because a clean close removes the WAL file.
        fs::copy_file(path + "-wal", folder.file("saved-wal"));
    }
    auto journal = readBytes(folder.file("saved-wal"));
    ASSERT_FALSE(journal.empty());
    writeBytes(path, {});
    writeBytes(path + "-wal", journal);
    // The expected original is empty: the moved database has no bytes, and what is worth keeping
    // is in its journal.
    expectMovedAsideAndReplaced(open(), {});
    // The journal gets the moved file's name plus -wal, so SQLite would still find the two as a
    // pair.
    EXPECT_EQ(readBytes(movedAside(folder.path(), "prefs.sqlite")[0].string() + "-wal"), journal);
}

TEST_F(FilePrefStoreTest, RandomBytesAreMovedAsideAndReplaced) {
    auto garbage = randomBytes(8192, 1);
    writeBytes(path, garbage);
    expectMovedAsideAndReplaced(open(), garbage);
    // The marker is appended to the full old name, so moved files sort beside the store and are
    // easy to find.
    EXPECT_EQ(
        fs::path(movedAside(folder.path(), "prefs.sqlite")[0]).filename().string().rfind("prefs.sqlite.corrupt-", 0),
        0u);
}

TEST_F(FilePrefStoreTest, ShortGarbageIsMovedAside) {
    // Twelve bytes, shorter than the 100-byte header, so there is not even a full header to judge
    // by.
    std::vector<char> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'o', 'r', 'e', '\n'};
    writeBytes(path, garbage);
    expectMovedAsideAndReplaced(open(), garbage);
}

TEST_F(FilePrefStoreTest, GarbageAfterAValidHeaderIsMovedAside) {
    writeBigStore();
    auto bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 100 bytes stay intact, so looking at the header is not enough to notice the
    // damage; the pages behind it have to be examined.
    auto garbage = randomBytes(bytes.size() - 100, 2);
    std::copy(garbage.begin(), garbage.end(), bytes.begin() + 100);
    writeBytes(path, bytes);
    // The helper below counts log lines, so whatever the preparation logged is dropped first.
    log.clear();
    expectMovedAsideAndReplaced(open(), bytes);
}

TEST_F(FilePrefStoreTest, TruncatedStoreIsMovedAside) {
    writeBigStore();
    ASSERT_TRUE(log.empty());
    auto bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 4 * 4096u);
    // With 4096-byte pages half of the file is a multiple of 2048, so 1000 bytes more always ends
    // inside a page. The header is whole but promises more pages than there are.
    bytes.resize(bytes.size() / 2 + 1000);
    writeBytes(path, bytes);
    expectMovedAsideAndReplaced(open(), bytes);
}

TEST_F(FilePrefStoreTest, StoreTruncatedInsideItsHeaderIsMovedAside) {
    writeBigStore();
    auto bytes = readBytes(path);
    // Cuts the 100-byte header in half while its opening magic text is still there.
    bytes.resize(50);
    writeBytes(path, bytes);
    expectMovedAsideAndReplaced(open(), bytes);
}

TEST_F(FilePrefStoreTest, DatabaseWithAnotherTableIsMovedAside) {
    { ASSERT_NE(open(), nullptr); }
    // Renaming the table inside the file (same length, so the file stays a sound database).
    auto bytes = readBytes(path);
    std::string text(bytes.begin(), bytes.end());
    size_t renamed = 0;
    // "other" has as many letters as "prefs", so no offset in the file shifts. Every occurrence is
    // changed, as SQLite keeps the table name in several places of its schema. The count proves
    // that something was renamed.
    for (size_t at = text.find("prefs"); at != std::string::npos; at = text.find("prefs", at + 5), ++renamed)
        text.replace(at, 5, "other");
    ASSERT_GT(renamed, 0u);
    bytes.assign(text.begin(), text.end());
    writeBytes(path, bytes);
    expectMovedAsideAndReplaced(open(), bytes);
    EXPECT_NE(log[0].find("prefs table"), std::string::npos) << log[0];
}

TEST_F(FilePrefStoreTest, DatabaseWithOtherColumnsIsMovedAside) {
    { ASSERT_NE(open(), nullptr); }
    auto bytes = readBytes(path);
    std::string text(bytes.begin(), bytes.end());
    // SQLite stores the text of the CREATE TABLE statement and reads the column names from it, so
    // changing four letters there renames the column. "sort" is as long as "kind", which keeps the
    // file well formed.
    size_t at = text.find("kind INTEGER");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "sort");
    bytes.assign(text.begin(), text.end());
    writeBytes(path, bytes);
    expectMovedAsideAndReplaced(open(), bytes);
}

TEST_F(FilePrefStoreTest, DatabaseWithNoTablesIsMovedAside) {
    // A one-page SQLite database with an empty schema, built by hand.
    std::vector<char> bytes(4096, 0);
    // The length 16 is needed to take in the zero byte that ends the magic text.
    const std::string magic("SQLite format 3\0", 16);
    std::copy(magic.begin(), magic.end(), bytes.begin());
    bytes[16] = 0x10; // page size 4096
    // The value 1 marks the rollback journal format, where a WAL database has 2.
    bytes[18] = bytes[19] = 1;
    // The payload fractions, which the SQLite file format fixes at these values.
    bytes[21] = 64, bytes[22] = 32, bytes[23] = 32;
    bytes[27] = 1;     // change counter
    bytes[31] = 1;     // pages in the file
    bytes[47] = 4;     // schema format
    bytes[59] = 1;     // UTF-8
    bytes[95] = 1;     // version-valid-for = change counter
    bytes[100] = 0x0d; // an empty leaf table page
    bytes[105] = 0x10; // cell content starts at 4096
    writeBytes(path, bytes);
    // A sound database without the prefs table is somebody's data too, so it is moved and kept,
    // not filled with a new table.
    expectMovedAsideAndReplaced(open(), bytes);
}

TEST_F(FilePrefStoreTest, MovedAsideFileIsNeverOverwritten) {
    auto first = randomBytes(4096, 3);
    auto second = randomBytes(4096, 4);
    writeBytes(path, first);
    // The store made here is closed at the end of the statement, so the next line can overwrite
    // its file with the second garbage.
    ASSERT_NE(open(), nullptr);
    writeBytes(path, second); // the same second, most likely: the suffix must still differ
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(log.size(), 2u);
    auto moved = movedAside(folder.path(), "prefs.sqlite");
    ASSERT_EQ(moved.size(), 2u);
    auto a = readBytes(moved[0]), b = readBytes(moved[1]);
    // Either order is accepted, because the suffixes need not sort in the order of the moves. What
    // counts is that both contents are still there.
    EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
}

TEST_F(FilePrefStoreTest, JournalBesideAGarbageFileGoesWithIt) {
    auto garbage = randomBytes(4096, 5);
    auto journal = randomBytes(4096, 6);
    writeBytes(path, garbage);
    // Left behind, this journal would lie beside the new store and be taken for its own.
    writeBytes(path + "-wal", journal);
    expectMovedAsideAndReplaced(open(), garbage);
    auto moved = movedAside(folder.path(), "prefs.sqlite");
    EXPECT_EQ(readBytes(moved[0].string() + "-wal"), journal);
}

TEST_F(FilePrefStoreTest, NoStoreWhereNoFolderCanBeMade) {
    // A regular file stands where a folder is needed, so making the folder fails for every user,
    // root included.
    writeBytes(folder.file("file"), {'x'});
    auto store = open(folder.file("file/prefs.sqlite"));
    EXPECT_EQ(store, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(folder.file("file")), std::string::npos) << log[0];
}

TEST_F(FilePrefStoreTest, NoStoreWhereThePathIsAFolder) {
    // The folder must be refused and left in place, not moved aside like a damaged file.
    fs::create_directories(path);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FilePrefStoreTest, NoStoreWithAnEmptyPath) {
    EXPECT_EQ(open(""), nullptr);
    // An empty path is reported like other failures instead of silently giving a store that
    // forgets.
    EXPECT_EQ(log.size(), 1u);
}

/// Everything in `folder`, by file name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted so that two listings taken at different times can be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

/// Something at a path that is not a regular file; false when it cannot be made here.
struct NotAFileCase {
    const char* name;
    // Empty for the store file itself; "-wal" or "-shm" puts the object where SQLite expects its
    // companion files.
    const char* at;                               ///< Suffix of the store path where it goes.
    std::function<bool(const std::string&)> make; ///< Makes it at the given path.
    fs::file_type type;                           ///< What must still be there afterwards.
};

class StoreAtSomethingElse : public testing::TestWithParam<NotAFileCase> {};

TEST_P(StoreAtSomethingElse, IsRefusedWithOneLineAndLeftAlone) {
    const NotAFileCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    const std::string target = path + c.at;
    // A maker that fails skips its case, as device nodes cannot be made without special rights.
    if (!c.make(target)) GTEST_SKIP() << "cannot make a " << c.name << " here (needs root)";
    // A FIFO gets a writer that filled it with bytes: opening it cannot block, and a store that
    // read it would take it for garbage and move it.
    int writer = -1;
    if (c.type == fs::file_type::fifo) {
        // Opening for reading and writing gives the FIFO both ends in this process, so on Linux
        // the open does not wait for a partner.
        writer = ::open(target.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        auto garbage = randomBytes(4096, 9);
        // The bytes stay in the pipe's buffer until something reads them, and this descriptor
        // keeps them alive until the opening has been tried.
        ASSERT_EQ(::write(writer, garbage.data(), garbage.size()), 4096);
    }
    // Taken after the object was made, so the object and any file a link points to belong to the
    // expected listing.
    const auto before = namesIn(folder.path());
    std::vector<std::string> log;
    auto store = openFilePrefStore(path, [&](const std::string& line) { log.push_back(line); });
    if (writer >= 0) ::close(writer);

    EXPECT_EQ(store, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    EXPECT_EQ(namesIn(folder.path()), before) << "nothing moved, made or removed";
    // symlink_status looks at the link itself; status would follow it and report the target.
    EXPECT_EQ(fs::symlink_status(target).type(), c.type);
}

// Shared by three cases: as the store, as its WAL, and as the target of a link.
bool makeFifo(const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0; }

INSTANTIATE_TEST_SUITE_P(Prefs, StoreAtSomethingElse,
                         testing::Values(NotAFileCase{"character device", "",
                                                      [](const std::string& at) {
                                                          return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) ==
                                                                 0;
                                                      },
                                                      fs::file_type::character},
                                         NotAFileCase{"FIFO", "", makeFifo, fs::file_type::fifo},
                                         NotAFileCase{"FIFO as the WAL", "-wal", makeFifo, fs::file_type::fifo},
                                         NotAFileCase{"socket", "",
                                                      [](const std::string& at) {
                                                          int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                                          sockaddr_un address{};
                                                          address.sun_family = AF_UNIX;
                                                          // sun_path is short, so a long temporary folder
                                                          // makes the address impossible and the case is
                                                          // skipped. The strict limit leaves room for the
                                                          // closing zero, which the zeroed structure supplies.
                                                          if (fd < 0 || at.size() >= sizeof(address.sun_path))
                                                              return false;
                                                          std::copy(at.begin(), at.end(), address.sun_path);
                                                          // Binding is what creates the socket file. The file
                                                          // stays after the descriptor is closed.
                                                          bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                                                                             sizeof(address)) == 0;
                                                          ::close(fd);
                                                          return made;
                                                      },
                                                      fs::file_type::socket},
                                         NotAFileCase{"link to a file as the index", "-shm",
                                                      [](const std::string& at) {
                                                          // SQLite would write its index into it.
                                                          writeBytes(at + ".victim", randomBytes(4096, 5));
                                                          std::error_code ec;
                                                          fs::create_symlink(at + ".victim", at, ec);
                                                          return !ec;
                                                      },
                                                      fs::file_type::symlink},
                                         NotAFileCase{"link to nothing", "",
                                                      [](const std::string& at) {
                                                          std::error_code ec;
                                                          // The target does not exist. A store that followed
                                                          // the link would create it, and the changed listing
                                                          // would show that.
                                                          fs::create_symlink(at + ".gone", at, ec);
                                                          return !ec;
                                                      },
                                                      fs::file_type::symlink},
                                         NotAFileCase{"link to a FIFO", "",
                                                      [](const std::string& at) {
                                                          std::error_code ec;
                                                          fs::create_symlink(at + ".fifo", at, ec);
                                                          // The link alone is not enough: the check has to
                                                          // look at what it leads to, which here is no regular
                                                          // file.
                                                          return !ec && makeFifo(at + ".fifo");
                                                      },
                                                      fs::file_type::symlink}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces in the case names are replaced.
                             for (auto& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(FilePrefStoreTest, StoreThroughALinkToARegularFileOpens) {
    std::string real = folder.file("real.sqlite");
    // The empty target counts as an empty store, so nothing has to be moved.
    writeBytes(real, {});
    fs::create_symlink(real, path);
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 4);
    }
    // The link must still be a link: the store writes through it and does not replace it with a
    // file of its own.
    EXPECT_TRUE(fs::is_symlink(path));
    // Opened by its real name, the target has the value, which proves where the write went.
    EXPECT_EQ(open(real)->getInt("coins"), 4);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(FilePrefStoreTest, EmptyFileLeftByAKillWhileCreatingItOpensEmpty) {
    // A kill while the first write made the table: the database has no bytes yet and its
    // rollback journal a zeroed header.
    writeBytes(path, {});
    auto journal = randomBytes(4608, 11);
    // A zeroed header makes the journal invalid to SQLite, so there is nothing to roll back. The
    // 4608 bytes are this 512-byte header sector and one page of 4096.
    std::fill(journal.begin(), journal.begin() + 512, 0);
    writeBytes(path + "-journal", journal);
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->all().empty());
    store->setInt("coins", 3);
    EXPECT_EQ(store->getInt("coins"), 3);
    EXPECT_TRUE(log.empty()) << log.front();
    // This differs from an empty file beside a WAL, which is moved aside: here no committed write
    // can be in the journal.
    EXPECT_TRUE(movedAside(folder.path(), "prefs.sqlite").empty());
}

TEST_F(FilePrefStoreTest, NewStoreKilledWhileWritingItsTableOpensEmpty) {
    // A kill in the middle of the commit that makes the table: the table's pages are in the file,
    // and the rollback journal beside it says the file had no pages before. Rolling back leaves
    // nothing, which is an empty store, not a database without a table to move aside.
    {
        sqlite3* raw = nullptr;
        // The table is made through SQLite directly, so the file holds real pages in the rollback
        // journal format before the journal is laid beside it.
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    std::vector<char> journal(512, 0);
    // The numbers are big-endian. With no page records and an earlier size of 0 pages, rolling
    // back cuts the database to nothing.
    const unsigned char header[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7, // magic
                                    0,    0,    0,    0,                            // pages in it
                                    0,    0,    0,    1,                            // checksum nonce
                                    0,    0,    0,    0,                            // file size before, in pages
                                    0,    0,    2,    0,                            // sector size 512
                                    0,    0,    0x10, 0};                           // page size 4096
    std::copy(std::begin(header), std::end(header), journal.begin());
    writeBytes(path + "-journal", journal);

    auto store = open();
    ASSERT_NE(store, nullptr);
    // The result is an empty store without a log line, since no preference was ever committed.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(movedAside(folder.path(), "prefs.sqlite").empty());
    EXPECT_TRUE(store->all().empty());
    store->setInt("coins", 1);
    EXPECT_EQ(store->getInt("coins"), 1);
}

class StoreCutShort : public testing::TestWithParam<size_t> {};

TEST_P(StoreCutShort, IsMovedAsideNotReadWithWrongKeys) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    {
        // The scope closes the store, so both values are in the main file before it is cut.
        auto store = openFilePrefStore(path, {});
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 5);
        store->setInt("level", 3);
    }
    auto bytes = readBytes(path);
    // Guards the subtraction below: the sizes are unsigned and would wrap round to a huge number.
    ASSERT_GT(bytes.size(), GetParam());
    bytes.resize(bytes.size() - GetParam());
    writeBytes(path, bytes);

    std::vector<std::string> log;
    auto store = openFilePrefStore(path, [&](const std::string& line) { log.push_back(line); });
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.size(), 1u) << "a damaged store says so";
    EXPECT_NE(log[0].find("not a preference store"), std::string::npos) << log[0];
    // No key may be read from the cut file, as a missing piece could make a wrong value look
    // right.
    EXPECT_TRUE(store->all().empty());
    ASSERT_EQ(movedAside(folder.path(), "prefs.sqlite").size(), 1u);
    EXPECT_EQ(readBytes(movedAside(folder.path(), "prefs.sqlite")[0]), bytes);
}

// Less than one 4096-byte page is cut off: a single byte, a small piece, and all but one byte of
// the last page.
INSTANTIATE_TEST_SUITE_P(Prefs, StoreCutShort, testing::Values(1, 100, 4095));

TEST_F(FilePrefStoreTest, ReadOnlyStoreIsLeftExactlyAsItWas) {
    {
        auto store = open();
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 8);
    }
    fs::permissions(path, fs::perms::owner_read);
    // Root can write despite the permissions. Opening in append mode finds that out without
    // changing the content.
    if (std::ofstream(path, std::ios::app).is_open()) GTEST_SKIP() << "permissions do not apply to this user";
    const auto before = namesIn(folder.path());
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("read-only"), std::string::npos) << log[0];
    // SQLite makes companion files while opening a WAL database, so the refusal has to come before
    // that or clean up after it.
    EXPECT_EQ(namesIn(folder.path()), before) << "no -wal or -shm left behind";
}

/// Makes `dir` read-only; false when that does not stop writes (the tests run as root).
bool makeReadOnly(const fs::path& dir) {
    // The execute right stays, because without it the files inside could not even be looked up.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Trying to create a file is the reliable test, since the permission bits mean nothing to
    // root. The probe is removed again if it was made.
    std::ofstream probe(dir / "probe");
    bool writable = probe.is_open();
    probe.close();
    std::error_code ec;
    fs::remove(dir / "probe", ec);
    return !writable;
}

TEST_F(FilePrefStoreTest, NoStoreInAFolderThatCannotBeWritten) {
    fs::path dir = folder.path() / "locked";
    fs::create_directories(dir);
    if (!makeReadOnly(dir)) GTEST_SKIP() << "permissions do not apply to this user";
    EXPECT_EQ(open((dir / "prefs.sqlite").string()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find((dir / "prefs.sqlite").string()), std::string::npos) << log[0];
}

TEST_F(FilePrefStoreTest, GarbageThatCannotBeMovedIsKept) {
    fs::path dir = folder.path() / "locked";
    fs::create_directories(dir);
    auto garbage = randomBytes(4096, 7);
    // The garbage is written before the folder is locked; afterwards no file could be created in
    // it.
    writeBytes(dir / "prefs.sqlite", garbage);
    if (!makeReadOnly(dir)) GTEST_SKIP() << "permissions do not apply to this user";
    EXPECT_EQ(open((dir / "prefs.sqlite").string()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    // If the bad file cannot be renamed, no store is given. Overwriting it in place would destroy
    // the only copy.
    EXPECT_EQ(readBytes(dir / "prefs.sqlite"), garbage);
}

/// Caps the size of every file this process writes (writes past it fail with EFBIG instead of
/// raising SIGXFSZ) for one test: a disk that is full for the store.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit is lowered, because its default action ends the
        // process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit changes. The hard limit stays, so an ordinary user may raise the
        // soft one again in the destructor.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        // The limit goes back before the signal handler, so there is no moment with a low limit
        // and a deadly signal.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // False when the limit could not be lowered; a test must check it, or its writes would simply
    // succeed.
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool set_ = false;
};

TEST_F(FilePrefStoreTest, FailedWriteLogsOneLineAndReadsGoOn) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    store->setInt("coins", 5);
    // The cap below asks for the size of this file, which would throw if it were missing.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    {
        // The next write appends to the WAL file, past the cap.
        ScopedFileSizeLimit full(std::max(fs::file_size(path), fs::file_size(path + "-wal")));
        if (!full.set()) GTEST_SKIP() << "cannot cap file sizes here";
        store->setInt("coins", 6);
        store->setString("Gifta", "05");
    }
    // One line for each failed write, in the order of the writes, naming its key.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"coins\""), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find('\n'), std::string::npos);
    EXPECT_NE(log[1].find("\"Gifta\""), std::string::npos) << log[1];
    // A failed write leaves the old state: coins keeps 5, and Gifta, never stored before, reads as
    // the default.
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_EQ(store->getString("Gifta"), "");
    EXPECT_EQ(store->all().size(), 1u);
    EXPECT_EQ(log.size(), 2u) << "reads log nothing";

    // Once there is room again, writes work and reach the file.
    store->setInt("coins", 7);
    EXPECT_EQ(store->getInt("coins"), 7);
    // Reopening shows that the value reached the file and that the failed writes left no damage
    // behind, as the log has not grown.
    store.reset();
    store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 7);
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
} // namespace orc
