/*
 * Runs SQL on a PostgreSQL server through libpq, behind the service's Connection and Statement
 * interfaces. prepared caches one PostgresStatement per SQL text, named s1, s2 and so on, and
 * lists it in handedOut_ so that resetStatements can reset every statement given out since its
 * last call. A statement keeps its bound values as text, with a type for each placeholder. It
 * prepares itself on the server the first time it executes, runs on its first step, keeps the
 * whole result and walks it row by row. Every libpq result passes through checked, which throws
 * with the server's message unless the command succeeded.
 */
#include "PostgresConnection.h"

#include "Dialect.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <stdexcept>

namespace tendril::service {

namespace {
// Type identifiers of the server's catalogue (pg_type): int8, text, float8; 0 lets the
// server infer the type from where the value is used.
constexpr Oid int8Type = 20;
constexpr Oid textType = 25;
constexpr Oid float8Type = 701;
constexpr Oid inferredType = 0;

// Result owns a PGresult and frees it with PQclear when dropped, including when checked throws.
struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

std::string orEmpty(const char* text) { return text ? text : ""; }

// Trailing newlines and spaces are trimmed so the message can sit inside a longer one.
std::string errorOf(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

Result checked(PGconn* connection, PGresult* raw, std::string_view what) {
    Result result(raw);
    // A null result, which libpq gives when it cannot build one, counts as a fatal error, and its
    // message is taken from the connection instead.
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = result ? PQresultErrorMessage(result.get()) : errorOf(connection);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        throw std::runtime_error("postgresql " + std::string(what) + ": " + message);
    }
    return result;
}
} // namespace

class PostgresConnection::PostgresStatement final : public Statement {
public:
    PostgresStatement(PostgresConnection& owner, std::string name, NumberedSql sql)
        : owner_(owner), name_(std::move(name)), sql_(std::move(sql)) {}

    void bindValue(int index, std::int64_t value) override {
        char buffer[24];
        // 24 characters hold any 64-bit integer, which needs at most 19 digits plus a sign.
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        slot(index, int8Type) = std::string(buffer, end);
    }
    void bindValue(int index, double value) override {
        // to_chars without a precision writes the shortest text that reads back as the same
        // double.
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        slot(index, float8Type) = std::string(buffer, end);
    }
    void bindValue(int index, std::string_view value) override {
        // Text travels as a C string and the server keeps no NUL in text: refuse it rather
        // than store a cut copy.
        if (value.find('\0') != std::string_view::npos)
            throw std::invalid_argument("postgresql: text with a NUL character");
        slot(index, inferredType) = std::string(value);
    }
    // The empty optional is sent as a null pointer, which means SQL NULL. Before preparation this
    // also resets the placeholder's type to inferred.
    void bindValue(int index, std::nullptr_t) override { slot(index, inferredType).reset(); }
    using Statement::bindValue;

    bool step() override {
        // Only the first step after a reset runs the statement; later steps just advance. row_
        // starts at -1, so with 3 rows the steps answer true for rows 0, 1 and 2 and false after
        // that.
        if (!result_) execute();
        return ++row_ < rows_;
    }
    void reset() override {
        // Dropping result_ makes the next step execute again. The server-side preparation and its
        // parameter types are kept.
        result_.reset();
        row_ = -1;
        rows_ = 0;
        for (auto& value : values_) value.reset();
    }

    // SQLite answers a comparison as 0 or 1, PostgreSQL as a boolean ("t" or "f").
    std::int64_t integer(int column) const override {
        std::string_view text = view(column);
        // "f" does not parse, so from_chars leaves value at 0; any other text that does not parse
        // also reads as 0.
        if (text == "t") return 1;
        std::int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    double real(int column) const override {
        std::string_view text = view(column);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    std::string text(int column) const override { return std::string(view(column)); }
    std::string_view view(int column) const override {
        // The view points into result_, so it is valid only until the next reset or execution.
        return std::string_view(PQgetvalue(result_.get(), row_, column),
                                static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
    }
    bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }

    bool handedOut = false;

private:
    std::optional<std::string>& slot(int index, Oid type) {
        // Placeholders are numbered from 1. Binding an integer to index 3 first grows both vectors
        // to 3 entries, with types [0, 0, 20].
        auto position = static_cast<std::size_t>(index - 1);
        if (values_.size() <= position) {
            values_.resize(position + 1);
            types_.resize(position + 1, inferredType);
        }
        // Once the statement is prepared, the server's parameter types are fixed, so later
        // bindings change only the value.
        if (!prepared_) types_[position] = type;
        return values_[position];
    }

    // The statement is prepared on the server when it first runs, with the types of the
    // values bound then. As in SQLite, values bound past the highest placeholder are
    // ignored and placeholders left unbound are NULL.
    void execute() {
        PGconn* connection = owner_.handle_.get();
        const std::size_t count = sql_.used.size();
        // Placeholders never bound become empty optionals here and are sent as NULL.
        values_.resize(std::max(values_.size(), count));
        types_.resize(std::max(types_.size(), count), inferredType);
        if (!prepared_) {
            std::vector<Oid> types(types_.begin(), types_.begin() + static_cast<std::ptrdiff_t>(count));
            // A number the SQL skips has no use the server could infer its type from.
            for (std::size_t i = 0; i < count; ++i)
                if (!sql_.used[i] && types[i] == inferredType) types[i] = textType;
            checked(connection,
                    PQprepare(connection, name_.c_str(), sql_.text.c_str(), static_cast<int>(count),
                              types.data()),
                    "prepare");
            prepared_ = true;
        }
        std::vector<const char*> values(count);
        for (std::size_t i = 0; i < count; ++i) values[i] = values_[i] ? values_[i]->c_str() : nullptr;
        result_ = checked(connection,
                          PQexecPrepared(connection, name_.c_str(), static_cast<int>(count), values.data(),
                                         nullptr, nullptr, 0),
                          "statement");
        rows_ = PQntuples(result_.get());
        row_ = -1;
        const char* changed = PQcmdTuples(result_.get());
        // PQcmdTuples gives an empty string for commands that report no row count, and that counts
        // as 0 changes.
        owner_.changes_ = *changed ? std::atoi(changed) : 0;
    }

    PostgresConnection& owner_;
    std::string name_;
    NumberedSql sql_;
    bool prepared_ = false;
    std::vector<Oid> types_;
    std::vector<std::optional<std::string>> values_;
    Result result_;
    int row_ = -1;
    int rows_ = 0;
};

PostgresConnection::~PostgresConnection() { statements_.clear(); }

void PostgresConnection::Closer::operator()(pg_conn* handle) const { PQfinish(handle); }

PostgresConnection::PostgresConnection(const std::string& url) {
    // PQconnectdb returns null only when it cannot allocate. A failed connection still returns a
    // handle, which the status check below catches.
    handle_.reset(PQconnectdb(url.c_str()));
    if (!handle_) throw std::runtime_error("postgresql: out of memory");
    // The message names the database but not the URL, which may carry a password.
    if (PQstatus(handle_.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect to PostgreSQL database \"" + orEmpty(PQdb(handle_.get())) +
                                 "\" on " + orEmpty(PQhost(handle_.get())) + ":" +
                                 orEmpty(PQport(handle_.get())) + ": " + errorOf(handle_.get()));
    // The client encoding is set so that text passes between client and server as UTF-8.
    if (PQsetClientEncoding(handle_.get(), "UTF8") != 0)
        throw std::runtime_error("postgresql: " + errorOf(handle_.get()));
    // Notices (an extension that exists already, say) are not errors; they stay off the log.
    PQsetNoticeProcessor(
        handle_.get(), [](void*, const char*) {}, nullptr);
}

void PostgresConnection::execute(const std::string& sql) {
    checked(handle_.get(), PQexec(handle_.get(), sql.c_str()), "exec");
}

Statement& PostgresConnection::prepared(const std::string& sql) {
    // The cache is keyed by SQL text. Asking again for the same SQL resets that statement, so a
    // caller still stepping through it loses its place.
    auto found = statements_.find(sql);
    PostgresStatement* statement = nullptr;
    if (found != statements_.end()) {
        statement = found->second.get();
        statement->reset();
    } else {
        // Appended rather than concatenated: GCC 12 at -O3 warns wrongly about the latter.
        std::string name = "s";
        // The map only grows in this code, so its size plus one gives each new statement a name
        // not used before on this connection.
        name += std::to_string(statements_.size() + 1);
        auto made = std::make_unique<PostgresStatement>(*this, name, numberedPlaceholders(sql));
        statement = statements_.emplace(sql, std::move(made)).first->second.get();
    }
    // The flag keeps a statement that is fetched again before resetStatements from being listed
    // twice.
    if (!statement->handedOut) {
        statement->handedOut = true;
        handedOut_.push_back(statement);
    }
    return *statement;
}

void PostgresConnection::resetStatements() {
    for (PostgresStatement* statement : handedOut_) {
        statement->reset();
        statement->handedOut = false;
    }
    handedOut_.clear();
}

// Any status other than idle counts as inside a transaction, including an active command or a
// failed transaction.
bool PostgresConnection::inTransaction() const { return PQtransactionStatus(handle_.get()) != PQTRANS_IDLE; }
const Dialect& PostgresConnection::dialect() const { return postgresDialect; }

} // namespace tendril::service
