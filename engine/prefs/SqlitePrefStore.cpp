#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace orc {

namespace {

namespace fs = std::filesystem;

using LogLine = std::function<void(const std::string&)>;

/// How a value's type is recorded in the `kind` column, so that a read of another type sees none.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

/// The one table. `value` has no declared type, so SQLite keeps each value exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelectOne = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs ORDER BY key";
constexpr const char* kUpsert = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

/// How long a read or write waits for another process holding the file before it gives up.
constexpr int kBusyTimeoutMs = 1000;

/// The files SQLite may keep beside a database, which belong to it when it is moved.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

/// The store file held open with an exclusive lock of its own (flock, which SQLite's record
/// locks never see), so that a second copy of the game on the same store is turned away instead
/// of interleaving its read-then-write changes with ours. The kernel lets go when the process dies.
class FileLock {
public:
    FileLock() = default;
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

/// Takes the store's lock on `path`, making an empty file there if there is none (which is
/// what SQLite makes too). An empty lock with `error` set when the file is in use or cannot be
/// opened.
FileLock lockStoreFile(const std::string& path, std::string& error) {
    // O_NONBLOCK: whatever the checks before said, opening never waits on a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return {};
    }
    FileLock lock(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return {};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "another copy of the game is using it" : std::strerror(errno);
        return {};
    }
    return lock;
}

/// Resets a statement and drops its bindings when a read or write is done with it, whatever the
/// outcome, so that the next use starts clean and no bound text outlives its string.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

/// Binds a text without copying it; the text must outlive the statement's step.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

/// The text in a result column, embedded zero bytes included.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

/// The value in column `column` if it is a well-formed value of `kind`.
std::optional<PrefValue> columnValue(sqlite3_stmt* statement, int column, int64_t kind) {
    int type = sqlite3_column_type(statement, column);
    switch (kind) {
    case static_cast<int>(Kind::Int): {
        if (type != SQLITE_INTEGER) return std::nullopt;
        int64_t value = sqlite3_column_int64(statement, column);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return PrefValue(static_cast<int32_t>(value));
    }
    case static_cast<int>(Kind::Float):
        // SQLite stores a NaN as NULL; a float row holding NULL can only have been a NaN.
        if (type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (type != SQLITE_FLOAT) return std::nullopt;
        return PrefValue(static_cast<float>(sqlite3_column_double(statement, column)));
    case static_cast<int>(Kind::Text):
        if (type != SQLITE_TEXT) return std::nullopt;
        return PrefValue(columnText(statement, column));
    default: return std::nullopt;
    }
}

/// The store in one SQLite file. Every write is its own autocommit transaction with
/// synchronous=FULL, so it is on disk when the write returns.
class SqlitePrefStore final : public PrefStore {
public:
    SqlitePrefStore(FileLock lock, std::string path, Database db, Statement selectOne, Statement selectAll,
                    Statement upsert, LogLine logLine)
        : lock_(std::move(lock)), path_(std::move(path)), db_(std::move(db)), selectOne_(std::move(selectOne)),
          selectAll_(std::move(selectAll)), upsert_(std::move(upsert)), logLine_(logLine) {}

    int32_t getInt(const std::string& key) const override { return read<int32_t>(key, Kind::Int); }
    float getFloat(const std::string& key) const override { return read<float>(key, Kind::Float); }
    std::string getString(const std::string& key) const override { return read<std::string>(key, Kind::Text); }

    void setInt(const std::string& key, int32_t value) override {
        write(key, Kind::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
    }
    void setFloat(const std::string& key, float value) override {
        write(key, Kind::Float, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
    }
    void setString(const std::string& key, const std::string& value) override {
        write(key, Kind::Text, [&value](sqlite3_stmt* s) { return bindText(s, 3, value); });
    }

    std::map<std::string, PrefValue> all() const override {
        std::map<std::string, PrefValue> values;
        sqlite3_stmt* statement = selectAll_.get();
        StatementUse use(statement);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) continue;
            if (auto value = columnValue(statement, 2, sqlite3_column_int64(statement, 1)))
                values.emplace(columnText(statement, 0), std::move(*value));
        }
        if (rc != SQLITE_DONE) {
            readFailed("all keys", sqlite3_errmsg(db_.get()));
            return {};
        }
        readSucceeded();
        return values;
    }

    void transaction(const std::function<void()>& change) override {
        if (inTransaction_) return change();
        // IMMEDIATE takes the write lock at once: the reads inside see the store as the writes
        // leave it, and no other connection writes in between.
        const bool began = exec("BEGIN IMMEDIATE");
        inTransaction_ = true;
        transactionFailed_ = !began;
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{inTransaction_};
        change();
        if (!began) return;
        if (transactionFailed_) {
            // One write failed and said so: none of them is kept, so no price is paid for nothing.
            exec("ROLLBACK");
            return;
        }
        if (!exec("COMMIT")) exec("ROLLBACK");
    }

private:
    /// Runs one statement of transaction control; false (with a line) when it failed.
    bool exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return true;
        log(std::string("prefs: cannot ") +
            (sql[0] == 'B'   ? "begin"
             : sql[0] == 'C' ? "commit"
                             : "roll back") +
            " a change of " + path_ + ": " + (message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }

    /// The value under `key` if it holds a value of `kind`; T{} if missing, of another kind or
    /// unreadable.
    template <typename T> T read(const std::string& key, Kind kind) const {
        sqlite3_stmt* statement = selectOne_.get();
        StatementUse use(statement);
        int rc = bindText(statement, 1, key);
        if (rc != SQLITE_OK) {
            readFailed("\"" + key + "\"", sqlite3_errstr(rc));
            return T{};
        }
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            readFailed("\"" + key + "\"", sqlite3_errmsg(db_.get()));
            return T{};
        }
        readSucceeded();
        if (rc == SQLITE_DONE || sqlite3_column_type(statement, 0) != SQLITE_INTEGER ||
            sqlite3_column_int64(statement, 0) != static_cast<int>(kind))
            return T{};
        auto value = columnValue(statement, 1, static_cast<int>(kind));
        return value ? std::get<T>(*value) : T{};
    }

    /// Replaces the value under `key`; `bindValue` binds the value as parameter 3.
    template <typename BindValue> void write(const std::string& key, Kind kind, BindValue bindValue) {
        sqlite3_stmt* statement = upsert_.get();
        StatementUse use(statement);
        int rc = bindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(kind));
        if (rc == SQLITE_OK) rc = bindValue(statement);
        if (rc != SQLITE_OK) {
            transactionFailed_ = true;
            log("prefs: cannot write \"" + key + "\" to " + path_ + ": " + sqlite3_errstr(rc));
            return;
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            transactionFailed_ = true;
            log("prefs: cannot write \"" + key + "\" to " + path_ + ": " + sqlite3_errmsg(db_.get()));
        }
    }

    /// Logs a failed read, once per run of failures: a game reads every frame, and one line says it.
    void readFailed(const std::string& what, const std::string& error) const {
        if (readFailing_) return;
        readFailing_ = true;
        log("prefs: cannot read " + what + " from " + path_ + ": " + error + "; reading defaults");
    }
    void readSucceeded() const { readFailing_ = false; }

    void log(const std::string& line) const {
        if (logLine_) logLine_(line);
    }

    FileLock lock_;                    ///< Keeps other processes out; let go after the connection.
    std::string path_;                 ///< The store file, for log lines.
    Database db_;                      ///< The open connection; outlives the statements below.
    Statement selectOne_;              ///< Kind and value of one key.
    Statement selectAll_;              ///< Every row, sorted by key.
    Statement upsert_;                 ///< Inserts or replaces one key's kind and value.
    LogLine logLine_;                  ///< Where write and read errors go.
    mutable bool readFailing_ = false; ///< The last read failed and was logged.
    bool inTransaction_ = false;       ///< A transaction() is running.
    bool transactionFailed_ = false;   ///< A write of the running transaction failed.
};

/// What a look at an existing file found.
enum class Verdict {
    Store,     ///< A store (or an empty database): open it.
    NotAStore, ///< Definitely not a store: move it aside.
    Unusable,  ///< Could not be looked at (locked, no permission, I/O error): leave it alone.
};

struct Inspection {
    Verdict verdict;
    std::string reason;   ///< Why it is not a store, or why it cannot be used.
    int code = SQLITE_OK; ///< SQLite's result code when a call failed.
};

/// SQLite's verdict on a failed call: corruption means the file is not a store; anything else
/// (a lock, permissions, I/O) says nothing about the file's contents.
Inspection failure(int rc, const std::string& message) {
    int primary = rc & 0xff;
    bool broken = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return {broken ? Verdict::NotAStore : Verdict::Unusable, message, rc};
}

/// Whether the file at `path`, opened with `openFlags`, is a readable store: a sound SQLite
/// database whose `prefs` table has the columns this store writes.
Inspection inspectOpenedWith(const std::string& path, int openFlags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, openFlags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return failure(rc, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // quick_check reads every page, so a truncated or damaged file shows here and not at the
    // first read of some key in the middle of a game.
    sqlite3_stmt* rawStatement = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &rawStatement, nullptr);
    Statement check(rawStatement);
    if (rc != SQLITE_OK) return failure(rc, sqlite3_errmsg(db.get()));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(rc, sqlite3_errmsg(db.get()));
    std::string checkResult = columnText(check.get(), 0);
    if (checkResult != "ok") return {Verdict::NotAStore, "damaged database: " + checkResult};
    check.reset();

    // SQLite writes whole pages only; a file that ends inside a page was cut short, and its last
    // page may still read as a row with the wrong bytes in it (quick_check passes it).
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &rawStatement, nullptr);
    Statement pageSize(rawStatement);
    if (rc != SQLITE_OK) return failure(rc, sqlite3_errmsg(db.get()));
    rc = sqlite3_step(pageSize.get());
    if (rc != SQLITE_ROW) return failure(rc, sqlite3_errmsg(db.get()));
    const int64_t page = sqlite3_column_int64(pageSize.get(), 0);
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(path, ec);
    if (!ec && page > 0 && bytes % static_cast<uintmax_t>(page) != 0)
        return {Verdict::NotAStore, "cut short: " + std::to_string(bytes) + " bytes is not a whole number of " +
                                        std::to_string(page) + "-byte pages"};
    pageSize.reset();
    // No pages at all: a kill while the first write made the table, rolled back from its
    // journal just now. That is an empty store, as a zero-byte file is; unless a WAL beside it
    // holds data, which SQLite would delete with an empty database.
    std::error_code walError;
    const bool walHoldsData = fs::exists(path + "-wal", walError) && fs::file_size(path + "-wal", walError) > 0;
    if (!ec && bytes == 0 && !walHoldsData) return {Verdict::Store, ""};

    rc = sqlite3_prepare_v2(db.get(), "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                            &rawStatement, nullptr);
    Statement columns(rawStatement);
    if (rc != SQLITE_OK) return failure(rc, sqlite3_errmsg(db.get()));
    std::vector<std::string> names;
    std::vector<std::string> types;
    bool keyIsTextPrimaryKey = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        names.push_back(columnText(columns.get(), 0));
        types.push_back(columnText(columns.get(), 1));
        if (names.back() == "key")
            keyIsTextPrimaryKey =
                sqlite3_stricmp(types.back().c_str(), "TEXT") == 0 && sqlite3_column_int(columns.get(), 2) == 1;
    }
    if (rc != SQLITE_DONE) return failure(rc, sqlite3_errmsg(db.get()));
    if (names.empty()) return {Verdict::NotAStore, "a database without a prefs table"};
    if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsTextPrimaryKey)
        return {Verdict::NotAStore, "a database whose prefs table has other columns"};
    // A declared type makes SQLite convert what is written (a REAL `value` turns every integer
    // into a float, an INTEGER one turns the text "05" into 5), so values would not read back
    // as written: such a table is not ours.
    if (sqlite3_stricmp(types[1].c_str(), "INTEGER") != 0 || !types[2].empty())
        return {Verdict::NotAStore, "a database whose prefs table has other column types"};
    return {Verdict::Store, ""};
}

/// inspectOpenedWith(), read-only first, so that a file about to be moved aside is kept as it
/// was, its journal included.
Inspection inspect(const std::string& path) {
    Inspection inspection = inspectOpenedWith(path, SQLITE_OPEN_READONLY);
    // A hot journal or a WAL without its index needs a writer to recover it; only then write.
    if (inspection.verdict == Verdict::Unusable && (inspection.code & 0xff) == SQLITE_READONLY)
        inspection = inspectOpenedWith(path, SQLITE_OPEN_READWRITE);
    return inspection;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

/// Why the store may not open, create or move what is at `path`: only a regular file (through
/// links) or nothing at all belongs to it. A device, a FIFO or a socket is another program's, and
/// opening a FIFO would block for ever. None when the path is free or a regular file.
std::optional<std::string> notOurs(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return std::string("cannot look at it: ") + std::strerror(errno);
        // A link whose target is missing would have SQLite create a file wherever it points.
        return pathExists(path) ? std::optional<std::string>("it is a link to nothing") : std::nullopt;
    }
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISCHR(info.st_mode)) return "it is a character device, not a file";
    if (S_ISBLK(info.st_mode)) return "it is a block device, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

/// Why SQLite's own file beside the store at `sideFile` may not be used: anything `notOurs()`
/// refuses, and a link as well, since SQLite would write its journal or its index into whatever
/// file the link points at.
std::optional<std::string> sideFileNotOurs(const std::string& sideFile) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(sideFile, ec))) return std::string("it is a link");
    return notOurs(sideFile);
}

/// The files SQLite keeps beside `path` that exist now.
std::vector<std::string> sideFilesPresent(const std::string& path) {
    std::vector<std::string> present;
    for (const char* suffix : kSideFileSuffixes)
        if (pathExists(path + suffix)) present.push_back(suffix);
    return present;
}

/// Removes the empty -wal and the -shm that an attempt to open `path` made, when it gave no
/// store: a read-only store must be left as it was found. Files that were there before stay.
void removeSideFilesMadeSince(const std::string& path, const std::vector<std::string>& before) {
    auto existed = [&](const std::string& suffix) {
        return std::find(before.begin(), before.end(), suffix) != before.end();
    };
    std::error_code ec;
    const std::string wal = path + "-wal";
    const bool walMade = !existed("-wal") && pathExists(wal);
    if (walMade && (fs::file_size(wal, ec) != 0 || ec)) return; // holds data: not ours to drop
    if (walMade) fs::remove(wal, ec);
    // The index only means something beside a WAL; with ours gone, so is its index.
    if (!existed("-shm") && !existed("-wal") && !notOurs(path + "-shm")) fs::remove(path + "-shm", ec);
}

/// Moves the file at `path`, with the journal files SQLite keeps beside it, to a name no earlier
/// move used. Returns the new name, or the empty text with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string stem =
        path + ".corrupt-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::string target;
    for (int n = 1; n <= 1000 && target.empty(); ++n) {
        std::string candidate = n == 1 ? stem : stem + "-" + std::to_string(n);
        bool taken = pathExists(candidate);
        for (const char* suffix : kSideFileSuffixes) taken = taken || pathExists(candidate + suffix);
        if (!taken) target = candidate;
    }
    if (target.empty()) {
        error = "no free name beside it";
        return "";
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A journal left beside the new store would be replayed into it: it goes with its database.
    for (const char* suffix : kSideFileSuffixes) {
        if (!pathExists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = "moved it to " + target + " but not its " + suffix + " file: " + ec.message();
            return "";
        }
    }
    return target;
}

/// Opens (creating if needed) the store at `path`; null with `error` set when it cannot.
std::unique_ptr<PrefStore> openStore(const std::string& path, FileLock lock, const LogLine& logLine,
                                     std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "the file is read-only";
        return nullptr;
    }
    // The table comes before the journal mode: creating it is one atomic transaction, so the file
    // is either empty or a store, never a database without the table.
    for (const char* sql : {"PRAGMA synchronous = FULL", kCreateTable, "PRAGMA journal_mode = WAL"}) {
        char* message = nullptr;
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : sqlite3_errmsg(db.get());
            sqlite3_free(message);
            return nullptr;
        }
    }

    Statement statements[3];
    const char* sqls[3] = {kSelectOne, kSelectAll, kUpsert};
    for (int i = 0; i < 3; ++i) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v3(db.get(), sqls[i], -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        statements[i].reset(statement);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(db.get());
            return nullptr;
        }
    }
    return std::make_unique<SqlitePrefStore>(std::move(lock), path, std::move(db), std::move(statements[0]),
                                             std::move(statements[1]), std::move(statements[2]), logLine);
}

} // namespace

std::unique_ptr<PrefStore> openFilePrefStore(const std::string& path, const LogLine& logLine) {
    auto log = [&logLine](const std::string& line) {
        if (logLine) logLine(line);
    };
    if (path.empty()) {
        log("prefs: no preference store path given (no home folder?); no store");
        return nullptr;
    }

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            log("prefs: cannot create the folder " + parent.string() + " for the preference store: " + ec.message());
            return nullptr;
        }
    }

    if (auto why = notOurs(path)) {
        log("prefs: cannot open the preference store " + path + ": " + *why);
        return nullptr;
    }
    // SQLite keeps its files beside the file a link leads to.
    std::string resolved = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path target = fs::canonical(path, ec);
        if (!ec) resolved = target.string();
    }
    for (const std::string& base : {path, resolved})
        for (const char* suffix : kSideFileSuffixes)
            if (auto why = sideFileNotOurs(base + suffix)) {
                log("prefs: cannot open the preference store " + path + ": its " + suffix + " file: " + *why);
                return nullptr;
            }

    // The lock comes first: a store another copy of the game is using is neither inspected
    // nor moved nor written here.
    std::string lockError;
    FileLock lock = lockStoreFile(path, lockError);
    if (!lock.held()) {
        log("prefs: cannot open the preference store " + path + ": " + lockError);
        return nullptr;
    }

    std::string movedNote;
    const std::vector<std::string> sideFilesBefore = sideFilesPresent(path);
    bool exists = pathExists(path);
    // A zero-byte file is what SQLite makes before the first write: an empty store, nothing to
    // keep. So is one beside a rollback journal: a kill while the first write made the table
    // leaves both, and rolling back restores the zero bytes. A WAL beside it is another matter:
    // it may hold every write, and SQLite deletes it on opening an empty database.
    bool emptyFile = exists && fs::file_size(path, ec) == 0 && !ec;
    const bool walBeside = pathExists(path + "-wal") && (fs::file_size(path + "-wal", ec) > 0 || ec);
    if (exists && (!emptyFile || walBeside)) {
        Inspection inspection =
            emptyFile ? Inspection{Verdict::NotAStore, "an empty file beside a journal"} : inspect(path);
        if (inspection.verdict == Verdict::Unusable) {
            removeSideFilesMadeSince(path, sideFilesBefore);
            log("prefs: cannot open the preference store " + path + ": " + inspection.reason);
            return nullptr;
        }
        if (inspection.verdict == Verdict::NotAStore) {
            std::string error;
            std::string movedTo = moveAside(path, error);
            std::string what = "prefs: " + path + " is not a preference store (" + inspection.reason + ")";
            if (movedTo.empty()) {
                log(what + " and cannot be moved aside: " + error + "; no store");
                return nullptr;
            }
            movedNote = what + "; moved it to " + movedTo;
            // The lock went with the old file; the new one gets its own.
            lock = lockStoreFile(path, lockError);
            if (!lock.held()) {
                log(movedNote + ", but cannot make a new store there: " + lockError);
                return nullptr;
            }
        }
    }

    std::string error;
    auto store = openStore(path, std::move(lock), logLine, error);
    if (!store) {
        if (movedNote.empty()) removeSideFilesMadeSince(path, sideFilesBefore);
        log((movedNote.empty() ? "prefs: cannot open the preference store " + path
                               : movedNote + ", but cannot make a new store there") +
            ": " + error);
        return nullptr;
    }
    if (!movedNote.empty()) log(movedNote + " and started an empty store");
    return store;
}

} // namespace orc
