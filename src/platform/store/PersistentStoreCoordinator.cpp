#include "platform/store/PersistentStoreCoordinator.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <set>

namespace tendril::platform {

namespace {

// Maps an attribute type to the SQLite column type used by both CREATE TABLE and ADD COLUMN; a
// value outside the three cases gives an empty type.
const char* columnType(AttributeType type) {
    switch (type) {
    case AttributeType::Text: return "TEXT";
    case AttributeType::Integer: return "INTEGER";
    case AttributeType::Float: return "REAL";
    }
    return "";
}

// Lowercases ASCII letters only, so column names from the file and from the model compare without
// regard to case, as SQLite treats identifiers.
std::string foldCase(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

} // namespace

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)) {}

Result<void> PersistentStoreCoordinator::addSqliteStore(const std::filesystem::path& file,
                                                        OnOpenFailure onFailure) {
    // Checked before the file is touched, so an invalid model never creates or deletes a store.
    if (!model_->isValid()) return Error{"the object model has a name that cannot be a table or column"};
    auto opened = open(file);
    if (!opened && onFailure == OnOpenFailure::RecreateOnce) {
        logError("store ", file.string(), " cannot be opened (", opened.error().message,
                 "); deleting it and starting an empty store");
        // The companions go too, so no leftover log or journal sits beside the new, empty file; a
        // failed removal is only logged and the second open decides.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            auto companion = file;
            companion += suffix;
            if (files::exists(companion)) {
                if (auto removed = files::removeItem(companion); !removed) logError(removed.error().message);
            }
        }
        // Only one retry: if this open fails as well, its error is the one the caller gets.
        opened = open(file);
    }
    if (!opened) return opened.error();
    // Replaces any store opened before; the old connection closes when its pointer is released.
    connection_ = std::move(opened).value();
    return {};
}

Result<std::unique_ptr<SqliteConnection>>
PersistentStoreCoordinator::open(const std::filesystem::path& file) const {
    auto opened = SqliteConnection::open(file);
    if (!opened) return opened.error();
    auto& connection = *opened.value();
    // NORMAL keeps a WAL store consistent after a crash and makes a commit cheap; a power
    // cut may lose the last commits, which the service refills like any cached row.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA busy_timeout=2000"}) {
        if (auto done = connection.execute(pragma); !done) return done.error();
    }
    // quick_check(1) reports at most one problem, and a sound file yields the single row "ok". A
    // step that fails outright puts SQLite's error text into the verdict, so it also counts as a
    // failure.
    auto* check = connection.cached("PRAGMA quick_check(1)");
    if (check == nullptr) return Error{connection.lastError()};
    std::string verdict;
    if (check->step() == SqliteStatement::Step::Row) {
        auto first = check->column(0, AttributeType::Text);
        if (auto* text = std::get_if<std::string>(&first)) verdict = *text;
    } else {
        verdict = connection.lastError();
    }
    // Finishes the check statement before migrate() begins its transaction.
    check->reset();
    if (verdict != "ok") return Error{"store check failed: " + verdict};
    if (auto migrated = migrate(connection); !migrated) return migrated.error();
    return std::move(opened).value();
}

Result<void> PersistentStoreCoordinator::migrate(SqliteConnection& connection) const {
    // IMMEDIATE takes the write lock at once, so the checks and changes below see no other writer
    // in between; every later failure goes through fail(), which rolls back before returning.
    if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) return begun.error();
    auto fail = [&](const Error& error) -> Result<void> {
        (void)connection.execute("ROLLBACK");
        return error;
    };
    for (const auto& entity : model_->entities()) {
        const auto table = quotedName(entity.name());
        // CREATE TABLE IF NOT EXISTS leaves an existing table untouched, which is why missing
        // columns are added separately below.
        std::string create = "CREATE TABLE IF NOT EXISTS " + table + " (_pk INTEGER PRIMARY KEY";
        for (const auto& attribute : entity.attributes())
            create += ", " + quotedName(attribute.name) + " " + columnType(attribute.type);
        create += ")";
        if (auto made = connection.execute(create); !made) return fail(made.error());

        std::set<std::string> present;
        auto* columns = connection.cached("PRAGMA table_info(" + table + ")");
        if (columns == nullptr) return fail(Error{connection.lastError()});
        // Column 1 of each table_info row is the column name; it is folded so "Title" in the file
        // matches "title" in the model.
        while (columns->step() == SqliteStatement::Step::Row) {
            if (auto name = columns->column(1, AttributeType::Text);
                auto* text = std::get_if<std::string>(&name))
                present.insert(foldCase(*text));
        }
        columns->reset();
        for (const auto& attribute : entity.attributes()) {
            if (present.count(foldCase(attribute.name)) != 0) continue;
            auto added = connection.execute("ALTER TABLE " + table + " ADD COLUMN " +
                                            quotedName(attribute.name) + " " + columnType(attribute.type));
            if (!added) return fail(added.error());
        }
        // The index name joins the entity and its attributes with underscores: entity Post with
        // index {author, date} gives "Post_author_date" on ("author", "date"). IF NOT EXISTS makes
        // a repeated migration harmless.
        for (const auto& index : entity.indexes()) {
            std::string name = entity.name();
            std::string columns;
            for (const auto& attribute : index) {
                name += "_" + attribute;
                columns += (columns.empty() ? "" : ", ") + quotedName(attribute);
            }
            auto made = connection.execute("CREATE INDEX IF NOT EXISTS " + quotedName(name) + " ON " + table +
                                           " (" + columns + ")");
            if (!made) return fail(made.error());
        }
    }
    // A failed COMMIT also rolls back, so a half-applied schema is not kept.
    if (auto committed = connection.execute("COMMIT"); !committed) return fail(committed.error());
    return {};
}

} // namespace tendril::platform
