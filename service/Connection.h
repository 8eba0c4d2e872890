#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::service {

struct Dialect;

// A prepared statement of the service's database, on either backend. Created by
// Connection::query, bound with values in one call, stepped row by row. A statement that
// is not stepped to its end may keep a snapshot open, so the connection resets every
// statement it handed out when the call that used it ends. Outside input only ever
// reaches SQL through bind().
class Statement {
public:
    virtual ~Statement() = default;

    virtual void bindValue(int index, std::int64_t value) = 0;
    void bindValue(int index, int value) { bindValue(index, static_cast<std::int64_t>(value)); }
    virtual void bindValue(int index, double value) = 0;
    virtual void bindValue(int index, std::string_view value) = 0;
    void bindValue(int index, const std::string& value) { bindValue(index, std::string_view(value)); }
    void bindValue(int index, const char* value) { bindValue(index, std::string_view(value)); }
    virtual void bindValue(int index, std::nullptr_t) = 0;

    template <typename... Values> void bindAll(const Values&... values) {
        int index = 0;
        (bindValue(++index, values), ...);
    }

    // True while a row is available; throws on a database error.
    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;
    // The text without a copy; valid until the statement steps or resets.
    virtual std::string_view view(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

// One connection to the service's database: SQLite (SqliteConnection) or PostgreSQL
// (PostgresConnection). The SQL is the same for both: `?` or `?N` placeholders, INSERT ...
// RETURNING for new ids, ON CONFLICT for upserts; what differs lives in Dialect. One
// thread at a time: the service leases a connection to each call (Database.h).
class Connection {
public:
    virtual ~Connection() = default;

    // Runs statements that take no values and return no rows (schema steps).
    virtual void execute(const std::string& sql) = 0;

    // Prepares (or reuses) `sql`, binds the values and returns the statement before its
    // first step. The statement stays valid until the next query of the same SQL.
    template <typename... Values> Statement& query(const std::string& sql, const Values&... values) {
        Statement& statement = prepared(sql);
        statement.bindAll(values...);
        return statement;
    }
    // Runs a statement that returns no rows; answers the number of changed rows.
    template <typename... Values> int run(const std::string& sql, const Values&... values) {
        Statement& statement = query(sql, values...);
        while (statement.step()) {
        }
        return changes();
    }
    // The first column of the first row, if any.
    template <typename... Values>
    std::optional<std::int64_t> scalar(const std::string& sql, const Values&... values) {
        Statement& statement = query(sql, values...);
        std::optional<std::int64_t> value;
        if (statement.step() && !statement.isNull(0)) value = statement.integer(0);
        statement.reset();
        return value;
    }
    template <typename... Values>
    std::optional<std::string> scalarText(const std::string& sql, const Values&... values) {
        Statement& statement = query(sql, values...);
        std::optional<std::string> value;
        if (statement.step() && !statement.isNull(0)) value = statement.text(0);
        statement.reset();
        return value;
    }

    // Rows changed by the last statement run.
    virtual int changes() const = 0;
    virtual bool inTransaction() const = 0;
    virtual const Dialect& dialect() const = 0;

    // Resets every statement handed out since the last reset, so none holds a snapshot.
    virtual void resetStatements() = 0;
    // Resets every statement handed out since the last call and rolls back a transaction
    // left open, so the connection holds no snapshot while it waits for the next call.
    void endCall();

protected:
    virtual Statement& prepared(const std::string& sql) = 0;
};

// Begins a transaction (a savepoint inside one already open) and rolls it back unless
// commit() was called. A writing transaction on SQLite takes the write lock at once: a
// call that will write asks for it first, so it never has to upgrade a read snapshot that
// another writer has overtaken meanwhile. PostgreSQL takes row locks as it goes.
class Transaction {
public:
    enum class Kind { Read, Write };
    explicit Transaction(Connection& db, Kind kind = Kind::Write);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& db_;
    bool nested_ = false;
    bool done_ = false;
};

} // namespace tendril::service
