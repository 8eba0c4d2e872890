/*
 * Wraps the SQLite C API for the service: a connection in WAL mode with its own checkpoint hook, a
 * cache of prepared statements keyed by SQL text, and transactions that roll back unless
 * committed. prepared hands out a cached Statement and records it, so endCall and an outer commit
 * can reset every statement used since and release the read snapshots they hold. Transactions nest
 * through a single savepoint name, and each level commits or rolls back only its own part.
 */
#include "Sqlite.h"

#include <sqlite3.h>
#include <stdexcept>

namespace tendril::service {

namespace {
// Reads the connection's last error message; a null connection, as when open could not allocate
// one, gets a fixed text instead.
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

// Runs after each commit with the log's page count. At 1500 pages a passive checkpoint copies what
// it can without waiting; at 2500 a restart checkpoint waits for readers through the busy handler.
// Returning SQLITE_OK means a checkpoint that falls short does not fail the commit.
int checkpointWhenLong(void*, sqlite3* db, const char* name, int pages) {
    if (pages >= restartPages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    else if (pages >= passivePages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}
} // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }

Statement::Statement(sqlite3_stmt* handle) : handle_(handle) {}

void Statement::bindValue(int index, std::int64_t value) { sqlite3_bind_int64(handle_.get(), index, value); }
void Statement::bindValue(int index, double value) { sqlite3_bind_double(handle_.get(), index, value); }
void Statement::bindValue(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed characters need not outlive the
    // bind.
    sqlite3_bind_text64(handle_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void Statement::bindValue(int index, std::nullptr_t) { sqlite3_bind_null(handle_.get(), index); }

bool Statement::step() {
    int rc = sqlite3_step(handle_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is read before the reset, which can change the connection's error state. The
    // reset leaves the cached statement usable again.
    sqlite3* db = sqlite3_db_handle(handle_.get());
    std::string message = sqlite3_errmsg(db);
    sqlite3_reset(handle_.get());
    throw std::runtime_error("sqlite step: " + message);
}

void Statement::reset() {
    sqlite3_reset(handle_.get());
    // Clearing the bindings means a reused statement never carries values from its last use;
    // unbound parameters read as NULL.
    sqlite3_clear_bindings(handle_.get());
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(handle_.get(), column); }
double Statement::real(int column) const { return sqlite3_column_double(handle_.get(), column); }
std::string Statement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(handle_.get(), column);
    // A NULL column reads as empty text, the same as an empty string.
    if (!value) return {};
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<std::size_t>(sqlite3_column_bytes(handle_.get(), column)));
}
std::string_view Statement::view(int column) const {
    const unsigned char* value = sqlite3_column_text(handle_.get(), column);
    if (!value) return {};
    return std::string_view(reinterpret_cast<const char*>(value),
                            static_cast<std::size_t>(sqlite3_column_bytes(handle_.get(), column)));
}
bool Statement::isNull(int column) const { return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL; }

void Sqlite::Closer::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

Sqlite::Sqlite(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's per-connection locking and relies on the one-thread-at-a-time lease
    // described for this class.
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is taken into ownership before the error check because open can return a handle
    // even on failure, and that handle must still be closed.
    handle_.reset(raw);
    if (rc != SQLITE_OK) fail(raw, "open " + path.string());
    // Waits up to 10 seconds for another connection's lock before a statement fails as busy; the
    // restart checkpoint in the hook waits through this same handler.
    sqlite3_busy_timeout(raw, 10000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
    execute("PRAGMA journal_size_limit=8388608");
    // The hook is installed after WAL mode is on, and it takes the place of SQLite's automatic
    // checkpoint on this connection.
    sqlite3_wal_hook(raw, checkpointWhenLong, nullptr);
}

void Sqlite::execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite exec: " + message);
    }
}

Statement& Sqlite::prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    Statement* statement = nullptr;
    if (found != statements_.end()) {
        statement = found->second.get();
        // A cached statement is reset before it is reused, so an earlier holder of the same SQL in
        // this call restarts and loses its remaining rows.
        statement->reset();
    } else {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(handle_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
            SQLITE_OK)
            fail(handle_.get(), "prepare");
        statement = statements_.emplace(sql, std::make_unique<Statement>(raw)).first->second.get();
    }
    // The flag keeps a statement that is used several times in one call in handedOut_ only once.
    if (!statement->handedOut_) {
        statement->handedOut_ = true;
        handedOut_.push_back(statement);
    }
    return *statement;
}

void Sqlite::endCall() {
    resetStatements();
    // A transaction still open when the call ends is rolled back, so none of its writes are kept.
    if (inTransaction()) execute("ROLLBACK");
}

void Sqlite::resetStatements() {
    for (Statement* statement : handedOut_) {
        statement->reset();
        statement->handedOut_ = false;
    }
    handedOut_.clear();
}

std::int64_t Sqlite::lastInsertId() const { return sqlite3_last_insert_rowid(handle_.get()); }
int Sqlite::changes() const { return sqlite3_changes(handle_.get()); }
bool Sqlite::inTransaction() const { return sqlite3_get_autocommit(handle_.get()) == 0; }

// The statements below go through the statement cache: every call runs two of them.
Transaction::Transaction(Sqlite& db, Kind kind) : db_(db), nested_(db.inTransaction()) {
    // A transaction begun inside another becomes a savepoint under the fixed name nested. BEGIN
    // IMMEDIATE takes the write lock now, while a plain BEGIN defers locking until the first
    // access.
    if (nested_)
        db_.run("SAVEPOINT nested");
    else
        db_.run(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    // After commit the destructor does nothing. Otherwise it undoes the work and swallows any
    // error, because a destructor must not throw.
    if (done_) return;
    try {
        if (nested_) {
            // ROLLBACK TO undoes the savepoint's changes but leaves the savepoint open, so RELEASE
            // is still needed to remove it.
            db_.run("ROLLBACK TO nested");
            db_.run("RELEASE nested");
        } else {
            db_.run("ROLLBACK");
        }
    } catch (...) {
    }
}

void Transaction::commit() {
    // A statement still running on the connection would keep its snapshot past the commit
    // and stop the checkpoint that may follow it.
    if (!nested_) db_.resetStatements();
    // A nested commit only releases its savepoint while the outer transaction keeps its snapshot,
    // so statements are reset only before an outer COMMIT.
    db_.run(nested_ ? "RELEASE nested" : "COMMIT");
    done_ = true;
}

} // namespace tendril::service
