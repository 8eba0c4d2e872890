#pragma once

#include "platform/foundation/Result.h"
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace tendril::platform {

// One open SQLite database file. open() creates the file when missing; the connection is
// closed (sqlite3_close_v2) when the object goes. Statements are prepared once per SQL text
// and kept; cached() hands one back reset and unbound. Use from one thread only.
class SqliteConnection {
public:
    static Result<std::unique_ptr<SqliteConnection>> open(const std::filesystem::path& path);

    // For fixed statements (pragmas, transactions, schema) whose text holds no data.
    Result<void> execute(const std::string& sql);
    // Runs one fixed statement that returns no rows (BEGIN, COMMIT, ...) through the cache,
    // so frequent ones are parsed once.
    Result<void> run(const std::string& sql);
    // The prepared statement for `sql`, ready for binding; none when SQLite refuses the text.
    SqliteStatement* cached(const std::string& sql);
    std::int64_t lastInsertRowid() const;
    std::string lastError() const;

    // Takes ownership of an open handle.
    explicit SqliteConnection(sqlite3* database) : database_(database) {}

private:
    struct Close {
        void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
    };

    std::unique_ptr<sqlite3, Close> database_;
    std::unordered_map<std::string, SqliteStatement> statements_;
};

} // namespace tendril::platform
