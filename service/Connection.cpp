#include "Connection.h"

#include "Dialect.h"

namespace tendril::service {

void Connection::endCall() {
    resetStatements();
    if (inTransaction()) execute("ROLLBACK");
}

// The statements below go through the statement cache: every call runs two or three of them.
Transaction::Transaction(Connection& db, Kind kind) : db_(db), nested_(db.inTransaction()) {
    const Dialect& dialect = db.dialect();
    if (nested_) {
        db_.run("SAVEPOINT nested");
    } else if (kind == Kind::Read) {
        db_.run(dialect.beginRead);
    } else {
        db_.run(dialect.beginWrite);
        // Should this fail, the lease rolls the transaction back when it is given back.
        if (*dialect.writeTurn) db_.run(dialect.writeTurn);
    }
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (nested_) {
            db_.run("ROLLBACK TO nested");
            db_.run("RELEASE nested");
        } else {
            db_.run("ROLLBACK");
        }
    } catch (...) {
    }
}

void Transaction::commit() {
    // A statement still running on the connection would keep its snapshot past the commit
    // and, on SQLite, stop the checkpoint that may follow it.
    if (!nested_) db_.resetStatements();
    db_.run(nested_ ? "RELEASE nested" : "COMMIT");
    done_ = true;
}

} // namespace tendril::service
