#pragma once

namespace tendril::service {

class Sqlite;

// The version of the schema this build writes.
int schemaVersion();

// Creates the service's tables or upgrades them to schemaVersion(), in one transaction;
// throws (and changes nothing) when the database was written by a newer service.
void createSchema(Sqlite& db);

} // namespace tendril::service
