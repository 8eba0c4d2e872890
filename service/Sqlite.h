#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tendril::service {

// A prepared statement of the service's database. Created by Sqlite::query, bound with
// values in one call, stepped row by row; the owning Sqlite resets it before reuse.
// Outside input only ever reaches SQL through bind().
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
    bool isNull(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* handle) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

// The service's SQLite connection: WAL journal, foreign keys on, a cache of prepared
// statements keyed by their SQL text. Not thread-safe: the service serialises calls.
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
        if (!statement.step() || statement.isNull(0)) return std::nullopt;
        return statement.integer(0);
    }
    template <typename... Values>
    std::optional<std::string> scalarText(const std::string& sql, const Values&... values) {
        Statement& statement = query(sql, values...);
        if (!statement.step() || statement.isNull(0)) return std::nullopt;
        return statement.text(0);
    }

    std::int64_t lastInsertId() const;
    int changes() const;

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    Statement& prepared(const std::string& sql);

    std::unique_ptr<sqlite3, Closer> handle_;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

// Begins a transaction and rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Sqlite& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Sqlite& db_;
    bool done_ = false;
};

} // namespace tendril::service
