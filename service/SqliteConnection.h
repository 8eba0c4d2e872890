#pragma once

#include "Connection.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tendril::service {

// A connection to the service's SQLite file: WAL journal, foreign keys on, a cache of
// prepared statements keyed by their SQL text. When the log passes 2000 pages a
// committing call waits for readers to move on and starts it again, so the log stays
// bounded under sustained writes.
class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::filesystem::path& path);
    ~SqliteConnection() override;

    void execute(const std::string& sql) override;
    int changes() const override;
    bool inTransaction() const override;
    const Dialect& dialect() const override;
    void resetStatements() override;

private:
    class SqliteStatement;
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    Statement& prepared(const std::string& sql) override;

    std::unique_ptr<sqlite3, Closer> handle_;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
    std::vector<SqliteStatement*> handedOut_;
};

} // namespace tendril::service
