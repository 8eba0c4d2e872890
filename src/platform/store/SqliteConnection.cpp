/*
 * Wraps one SQLite handle: open() creates it, execute() runs text directly, and cached() prepares
 * each distinct SQL text once and keeps it in statements_ for run() and other callers to step and
 * reset. lastError() reads the handle's latest message, so it must be read before another call
 * replaces it.
 */
#include "platform/store/SqliteConnection.h"

#include <optional>

namespace tendril::platform {

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the status is checked, so a handle SQLite allocated despite failing is still
    // closed when the wrapper is destroyed on the error return.
    auto connection = std::make_unique<SqliteConnection>(raw);
    if (status != SQLITE_OK) {
        return Error{"cannot open " + path.string() + ": " +
                     (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(status))};
    }
    // Errors from this handle then carry extended result codes rather than only the primary ones.
    sqlite3_extended_result_codes(raw, 1);
    return connection;
}

Result<void> SqliteConnection::execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(database_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : lastError();
        sqlite3_free(message);
        return Error{text};
    }
    return {};
}

Result<void> SqliteConnection::run(const std::string& sql) {
    auto* statement = cached(sql);
    if (statement == nullptr) return Error{lastError()};
    auto step = statement->step();
    std::optional<Error> error;
    // The message is taken before reset() so it describes the failed step.
    if (step == SqliteStatement::Step::Failed) error = Error{lastError()};
    statement->reset();
    if (error) return *error;
    return {};
}

SqliteStatement* SqliteConnection::cached(const std::string& sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) {
        // A hit is reset and unbound, so bindings left from its last use never reach the new one.
        found->second.reset();
        return &found->second;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(database_.get(), sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    // Elements of an unordered_map keep their address across rehashing, so the returned pointer
    // stays usable while the connection lives.
    return &statements_.emplace(sql, SqliteStatement(raw)).first->second;
}

std::int64_t SqliteConnection::lastInsertRowid() const { return sqlite3_last_insert_rowid(database_.get()); }

std::string SqliteConnection::lastError() const { return sqlite3_errmsg(database_.get()); }

} // namespace tendril::platform
