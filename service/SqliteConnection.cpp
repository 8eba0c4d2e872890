/*
 * Wraps one SQLite database handle as a Connection. The constructor opens the file, sets WAL,
 * NORMAL sync, foreign keys and a journal size limit, and installs a WAL hook that checkpoints
 * once the log grows long. prepared() compiles each distinct SQL text once and keeps it in
 * statements_. It resets a cached statement before each reuse and records every statement it hands
 * out in handedOut_ until resetStatements() resets them all. Each statement owns its sqlite3_stmt
 * and finalizes it on destruction, and the destructor clears them before Closer runs
 * sqlite3_close_v2.
 */
#include "SqliteConnection.h"

#include "Dialect.h"

#include <sqlite3.h>
#include <stdexcept>

namespace tendril::service {

namespace {
// The message is the context text, then SQLite's latest error for db; when open gave no handle at
// all, "no database" takes its place.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// SQLite's own automatic checkpoint is passive: under steady writes with readers always
// present it copies pages but may never get to start the log again, and the log grows
// without end. Past `restartPages` a committing writer waits (busy handler) until the
// readers have moved on and starts the log from the beginning; journal_size_limit then
// gives the space back. 2000 pages are 8 MB.
constexpr int passivePages = 1000;
constexpr int restartPages = 2000;

// SQLite calls this after each commit in WAL mode with the page count of the log for database
// `name`; installing it replaces SQLite's own automatic checkpoint. Below 1000 pages nothing
// happens, from 1000 to 1999 a passive checkpoint copies what it can without waiting, and from
// 2000 a restart checkpoint waits through the busy handler. Checkpoint results are ignored, and
// SQLITE_OK leaves the commit's own result as it was.
int checkpointWhenLong(void*, sqlite3* db, const char* name, int pages) {
    if (pages >= restartPages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    else if (pages >= passivePages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}
} // namespace

// Statement over one prepared handle, created only by prepared() and owned by the connection's
// statements_ map.
class SqliteConnection::SqliteStatement final : public Statement {
public:
    explicit SqliteStatement(sqlite3_stmt* handle) : handle_(handle) {}

    void bindValue(int index, std::int64_t value) override {
        sqlite3_bind_int64(handle_.get(), index, value);
    }
    void bindValue(int index, double value) override { sqlite3_bind_double(handle_.get(), index, value); }
    void bindValue(int index, std::string_view value) override {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may go away right after
        // binding; the explicit size lets views without a terminating NUL bind correctly.
        sqlite3_bind_text64(handle_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bindValue(int index, std::nullptr_t) override { sqlite3_bind_null(handle_.get(), index); }
    using Statement::bindValue;

    // True while a row is ready, false once the statement has finished. On any other code the
    // message is read before the reset, the statement is left reset for its next use, and the
    // error is thrown.
    bool step() override {
        int rc = sqlite3_step(handle_.get());
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        std::string message = sqlite3_errmsg(sqlite3_db_handle(handle_.get()));
        sqlite3_reset(handle_.get());
        throw std::runtime_error("sqlite step: " + message);
    }
    // Clearing the bindings makes any parameter the next use leaves unbound NULL, instead of the
    // value from the previous use.
    void reset() override {
        sqlite3_reset(handle_.get());
        sqlite3_clear_bindings(handle_.get());
    }

    std::int64_t integer(int column) const override { return sqlite3_column_int64(handle_.get(), column); }
    double real(int column) const override { return sqlite3_column_double(handle_.get(), column); }
    std::string text(int column) const override { return std::string(view(column)); }
    // Points into SQLite's buffer, so it stays valid only until the next step or reset of this
    // statement; text() copies it. A NULL column gives an empty view, and isNull() tells it apart
    // from empty text.
    std::string_view view(int column) const override {
        const unsigned char* value = sqlite3_column_text(handle_.get(), column);
        if (!value) return {};
        return std::string_view(reinterpret_cast<const char*>(value),
                                static_cast<std::size_t>(sqlite3_column_bytes(handle_.get(), column)));
    }
    bool isNull(int column) const override {
        return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
    }

    // Set while the statement is listed in the connection's handedOut_, so it is listed at most
    // once between two resetStatements() calls.
    bool handedOut = false;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

SqliteConnection::~SqliteConnection() {
    // Statements first: the connection closes once the last of them is finalised.
    statements_.clear();
}

void SqliteConnection::Closer::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

// handle_ takes the pointer before the result is checked, so a handle SQLite returns on failure is
// still closed when fail() throws. NOMUTEX leaves the connection unserialized: one thread at a
// time may use it.
SqliteConnection::SqliteConnection(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_.reset(raw);
    if (rc != SQLITE_OK) fail(raw, "open " + path.string());
    // Waits up to 10 s on locks held by other connections; the restart checkpoint's wait for
    // readers goes through this handler.
    sqlite3_busy_timeout(raw, 10000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
    // 8388608 bytes is 8 MiB: once a checkpoint has restarted the log, the file is truncated back
    // to at most this size.
    execute("PRAGMA journal_size_limit=8388608");
    sqlite3_wal_hook(raw, checkpointWhenLong, nullptr);
}

// Runs every statement in the text and discards any rows. SQLite's message is copied before
// sqlite3_free releases it.
void SqliteConnection::execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite exec: " + message);
    }
}

// The key is the exact SQL text, so texts that differ only in spacing are prepared separately. Any
// call for a text already in the cache resets that one shared statement, including a reference
// handed out earlier that is still in use.
Statement& SqliteConnection::prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    SqliteStatement* statement = nullptr;
    if (found != statements_.end()) {
        statement = found->second.get();
        statement->reset();
    } else {
        sqlite3_stmt* raw = nullptr;
        // Only the first statement in the text is compiled, because the tail pointer is not asked
        // for; on failure nothing is cached.
        if (sqlite3_prepare_v2(handle_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
            SQLITE_OK)
            fail(handle_.get(), "prepare");
        statement = statements_.emplace(sql, std::make_unique<SqliteStatement>(raw)).first->second.get();
    }
    if (!statement->handedOut) {
        statement->handedOut = true;
        handedOut_.push_back(statement);
    }
    return *statement;
}

// Resetting each handed-out statement also ends the read transaction that a statement stepped only
// partway keeps open.
void SqliteConnection::resetStatements() {
    for (SqliteStatement* statement : handedOut_) {
        statement->reset();
        statement->handedOut = false;
    }
    handedOut_.clear();
}

int SqliteConnection::changes() const { return sqlite3_changes(handle_.get()); }
// Autocommit is off only while an explicit BEGIN is open.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(handle_.get()) == 0; }
const Dialect& SqliteConnection::dialect() const { return sqliteDialect; }

} // namespace tendril::service
