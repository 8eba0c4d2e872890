#pragma once

namespace tendril::service {

class Connection;

// The version of the schema this build writes.
int schemaVersion();

// Creates the service's tables or upgrades them to schemaVersion(), in one transaction;
// throws (and changes nothing) when the database was written by a newer service.
void createSchema(Connection& db);

} // namespace tendril::service
