#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tendril::service {

// Everything the two database backends do differently, in one place. The service's SQL
// is written once; these are the words and steps that cannot be.
struct Dialect {
    const char* name;
    // Column types used by the schema steps as {id}, {int}, {real} and {nocase}: a
    // generated 64-bit key, a 64-bit integer, a double, text compared without case.
    const char* idType;
    const char* integerType;
    const char* realType;
    const char* caseInsensitiveText;
    // How a reading and a writing transaction begin. A reading one sees one snapshot
    // throughout, as a SQLite read transaction does.
    const char* beginRead;
    const char* beginWrite;
    // Run right after beginWrite, when not empty: makes writing transactions, in every
    // process, take their turn one after the other. SQLite's BEGIN IMMEDIATE does that by
    // itself; on PostgreSQL it is a transaction-scoped advisory lock. Writers then never
    // act on a value another writer is about to change, so every check-then-write of the
    // handlers (a name still free, a code's attempts) holds across processes as it does in
    // one; readers never wait for it.
    const char* writeTurn;
    // Run inside the schema transaction before any step: adds what the schema needs.
    const char* schemaPreamble;

    // A schema step with its type words filled in.
    std::string schemaStep(std::string_view step) const;
};

extern const Dialect sqliteDialect;
extern const Dialect postgresDialect;

// PostgreSQL numbers its placeholders ($1, $2); the service writes SQLite's `?` (one
// more than the highest number so far) and `?N`. Quoted text is left alone.
struct NumberedSql {
    std::string text;
    // used[i]: whether $i+1 appears; its size is the highest number used.
    std::vector<bool> used;
};
NumberedSql numberedPlaceholders(std::string_view sql);

} // namespace tendril::service
