/*
 * Thin wrapper over one prepared statement: bind() maps each StoreValue alternative to the
 * matching sqlite3_bind call, step() folds result codes into Row, Done or Failed, and column()
 * reads a value back as the requested attribute type. A use is bind, step until Done, then
 * reset().
 */
#include "platform/store/SqliteStatement.h"

#include <type_traits>

namespace tendril::platform {

void SqliteStatement::bind(int index, const StoreValue& value) {
    std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                sqlite3_bind_null(statement_.get(), index);
            } else if constexpr (std::is_same_v<Held, std::string>) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before
                // the statement runs; passing the size lets the text hold embedded zero bytes.
                sqlite3_bind_text64(statement_.get(), index, held.data(), held.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                sqlite3_bind_int64(statement_.get(), index, held);
            } else {
                // The remaining alternative is double.
                sqlite3_bind_double(statement_.get(), index, held);
            }
        },
        value);
}

SqliteStatement::Step SqliteStatement::step() {
    switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    // Busy, constraint and every other error code land here; the caller reads the message from the
    // connection.
    default: return Step::Failed;
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_.get());
    // Without clearing, a parameter left unbound in the next use would keep the old value.
    sqlite3_clear_bindings(statement_.get());
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

StoreValue SqliteStatement::column(int column, AttributeType type) const {
    // Checked first so SQL NULL becomes none even when Text or Integer is requested.
    if (isNull(column)) return std::monostate{};
    switch (type) {
    case AttributeType::Text: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
        // Read after sqlite3_column_text, so the byte count is of the text form that pointer
        // holds; a null pointer is read as empty text.
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column));
        return std::string(text != nullptr ? text : "", size);
    }
    case AttributeType::Integer:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement_.get(), column));
    case AttributeType::Float: return sqlite3_column_double(statement_.get(), column);
    }
    return std::monostate{};
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

} // namespace tendril::platform
