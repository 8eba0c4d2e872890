#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tendril::service {

// A prepared statement of the service's database. Created by Sqlite::query, bound with
// values in one call, stepped row by row. A statement that is not stepped to its end keeps
// a read transaction open, so the owning Sqlite resets every statement it handed out when
// the call that used it ends (Sqlite::endCall). Outside input only ever reaches SQL
// through bind().
class Statement {
public:
    explicit Statement(sqlite3_stmt* handle);

    void bindValue(int index, std::int64_t value);
    void bindValue(int index, int value) { bindValue(index, static_cast<std::int64_t>(value)); }
    void bindValue(int index, double value);
    void bindValue(int index, std::string_view value);
    void bindValue(int index, const std::string& value) { bindValue(index, std::string_view(value)); }
    void bindValue(int index, const char* value) { bindValue(index, std::string_view(value)); }
    void bindValue(int index, std::nullptr_t);

    template <typename... Values> void bindAll(const Values&... values) {
        int index = 0;
        (bindValue(++index, values), ...);
    }

    // True while a row is available; throws on a database error.
    bool step();
    void reset();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The text without a copy; valid until the statement steps or resets.
    std::string_view view(int column) const;
    bool isNull(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* handle) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
    friend class Sqlite;
    bool handedOut_ = false;
};

// One SQLite connection of the service: WAL journal, foreign keys on, a cache of prepared
// statements keyed by their SQL text. One thread at a time: the service leases a
// connection to each call (Database.h), so calls run side by side and only writes
// serialise, inside SQLite.
class Sqlite {
public:
    explicit Sqlite(const std::filesystem::path& path);

    void execute(const std::string& sql);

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

    std::int64_t lastInsertId() const;
    int changes() const;
    bool inTransaction() const;

    // Resets every statement handed out since the last reset, so none holds a snapshot.
    void resetStatements();
    // Resets every statement handed out since the last call and rolls back a transaction
    // left open, so the connection holds no snapshot while it waits for the next call.
    void endCall();

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    Statement& prepared(const std::string& sql);

    std::unique_ptr<sqlite3, Closer> handle_;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
    std::vector<Statement*> handedOut_;
};

// Begins a transaction (a savepoint inside one already open) and rolls it back unless
// commit() was called. Immediate takes SQLite's write lock at once: a call that will
// write asks for it first, so it never has to upgrade a read snapshot that another
// writer has overtaken meanwhile.
class Transaction {
public:
    enum class Kind { Read, Write };
    explicit Transaction(Sqlite& db, Kind kind = Kind::Write);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Sqlite& db_;
    bool nested_ = false;
    bool done_ = false;
};

} // namespace tendril::service
