#pragma once

namespace tendril::service {

class Sqlite;

// Creates the service's tables when they do not exist yet; safe on every start.
void createSchema(Sqlite& db);

} // namespace tendril::service
