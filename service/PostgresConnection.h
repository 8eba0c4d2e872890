#pragma once

#include "Connection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace tendril::service {

// A connection to a PostgreSQL database (libpq), given as a URL such as
// postgresql://USER@HOST:PORT/DBNAME. Statements are prepared on the server once per
// connection, with the types of the values first bound to them (64-bit integers and
// doubles; text left for the server to infer from where it is used), and their rows are
// read whole when they first step.
class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    void execute(const std::string& sql) override;
    int changes() const override { return changes_; }
    bool inTransaction() const override;
    const Dialect& dialect() const override;
    void resetStatements() override;

private:
    class PostgresStatement;
    struct Closer {
        void operator()(pg_conn* handle) const;
    };
    Statement& prepared(const std::string& sql) override;

    std::unique_ptr<pg_conn, Closer> handle_;
    std::map<std::string, std::unique_ptr<PostgresStatement>, std::less<>> statements_;
    std::vector<PostgresStatement*> handedOut_;
    int changes_ = 0;
};

} // namespace tendril::service
