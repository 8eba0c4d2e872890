#pragma once

#include "platform/foundation/Result.h"
#include "platform/store/StoreValue.h"

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace tendril::platform {

// A prepared statement. Created by SqliteConnection::prepare, used by binding values
// (1-based, as SQLite counts), stepping and reading columns, then reset() for the next
// use; destroyed with sqlite3_finalize. Belongs to the thread of its connection.
//
// Values only ever reach SQL through bind(): statement text never carries data.
class SqliteStatement {
public:
    enum class Step { Row, Done, Failed };

    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}

    void bind(int index, const StoreValue& value);
    Step step();
    // Clears the bindings too, so a value never leaks into the next use.
    void reset();

    bool isNull(int column) const;
    StoreValue column(int column, AttributeType type) const;
    std::int64_t integer(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

} // namespace tendril::platform
