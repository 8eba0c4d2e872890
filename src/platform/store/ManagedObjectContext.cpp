/*
 * Keeps an identity map of fetched and deleted objects keyed by entity and row id, plus a list of
 * unsaved inserts, and turns fetch requests and pending changes into SQL on the coordinator's
 * connection. Fetches go through prepareSelect() and objectForRow(), so a row already in the map
 * comes back as the same object. save() wraps writeChanges() in one immediate transaction and only
 * after the commit gives inserted objects their row ids and clears every changed flag. Objects
 * held by nothing but the map and without changes are dropped before each fetch.
 */
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>
#include <cassert>

namespace tendril::platform {

namespace {

// Brings a predicate value to the attribute's own type, so that 5 finds the text "5".
StoreValue coerced(const StoreValue& value, AttributeType type) {
    // Only these conversions are made; any other pairing, such as text for an integer attribute,
    // is bound as given, and a real for an integer attribute is truncated, 5.7 to 5.
    if (isNone(value)) return value;
    switch (type) {
    case AttributeType::Text:
        if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
        return value;
    case AttributeType::Integer:
        if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
        return value;
    case AttributeType::Float:
        if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
        return value;
    }
    return value;
}

Error storeError(SqliteConnection& connection, std::string_view what) {
    // The connection's last error message is appended to the given description.
    return Error{std::string(what) + ": " + connection.lastError()};
}

} // namespace

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator)
    : coordinator_(std::move(coordinator)) {
    assert(coordinator_ && coordinator_->hasStore());
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(std::string_view entityName) {
    const auto* entity = coordinator_->model().entityNamed(entityName);
    // An unknown entity returns null and records nothing.
    if (entity == nullptr) return nullptr;
    auto object = std::make_shared<ManagedObject>(*entity);
    // inserted_ holds the object until save, so it outlives the caller's pointer.
    inserted_.push_back(object);
    return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object) {
    if (!object) return;
    // An object never saved has no row yet, so deleting it only drops it from the pending inserts.
    if (object->isInserted()) {
        std::erase(inserted_, object);
        return;
    }
    object->deleted_ = true;
    // Registering keeps the deleted object alive until save and lets fetches and counts see the
    // pending delete; deleting it twice just writes the same entry.
    registered_[{&object->entity(), object->rowid_}] = object;
}

bool ManagedObjectContext::hasChanges() const {
    return !inserted_.empty() || std::any_of(registered_.begin(), registered_.end(),
                                             [](const auto& entry) { return entry.second->hasChanges(); });
}

bool ManagedObjectContext::hasPendingDeletes(const EntityDescription& entity) const {
    return std::any_of(registered_.begin(), registered_.end(), [&](const auto& entry) {
        return entry.first.first == &entity && entry.second->isDeleted();
    });
}

void ManagedObjectContext::forgetUnusedObjects() {
    std::erase_if(registered_, [](const auto& entry) {
        // A use count of 1 means only the map holds the object, so dropping it loses nothing; a
        // later fetch builds a fresh object from the row.
        return entry.second.use_count() == 1 && !entry.second->hasChanges();
    });
}

Result<ManagedObjectContext::Query> ManagedObjectContext::prepareSelect(const FetchRequest& request,
                                                                        bool countOnly) {
    const auto* entity = coordinator_->model().entityNamed(request.entityName);
    if (entity == nullptr) return Error{"no entity named " + request.entityName};

    std::string sql = "SELECT ";
    if (countOnly) {
        // The count query stops after WHERE: no ORDER BY, LIMIT or OFFSET is added.
        sql += "count(*)";
    } else {
        // Column 0 is always the row identity; attribute values, when asked for, follow in the
        // entity's attribute order, which objectForRow() relies on.
        sql += "_pk";
        if (request.includesPropertyValues) {
            for (const auto& attribute : entity->attributes()) sql += ", " + quotedName(attribute.name);
        }
    }
    sql += " FROM " + quotedName(entity->name());
    for (std::size_t index = 0; index < request.predicate.size(); ++index) {
        const auto& attribute = request.predicate[index].first;
        if (!entity->indexOf(attribute)) return Error{"no attribute " + attribute + " in " + entity->name()};
        // IS rather than = so that a NULL bound value also matches NULL columns; two conditions
        // read WHERE a IS ? AND b IS ?, with names from quotedName().
        sql += (index == 0 ? " WHERE " : " AND ") + quotedName(attribute) + " IS ?";
    }
    if (!countOnly) {
        sql += " ORDER BY ";
        for (const auto& sort : request.sortDescriptors) {
            if (!entity->indexOf(sort.attribute))
                return Error{"no attribute " + sort.attribute + " in " + entity->name()};
            sql += quotedName(sort.attribute) + (sort.ascending ? " ASC, " : " DESC, ");
        }
        // The trailing _pk ASC breaks ties in stored order and keeps the ORDER BY list non-empty
        // when there are no sort descriptors.
        sql += "_pk ASC LIMIT ? OFFSET ?";
    }

    auto& connection = coordinator_->connection();
    auto* statement = connection.cached(sql);
    // A null statement means the SQL could not be prepared.
    if (statement == nullptr) return storeError(connection, "cannot prepare a fetch");
    int parameter = 1;
    for (const auto& [attribute, value] : request.predicate) {
        // Parameters are numbered from 1 in predicate order; each attribute was checked above, so
        // indexOf() has a value here.
        statement->bind(parameter++, coerced(value, entity->attributes()[*entity->indexOf(attribute)].type));
    }
    if (!countOnly) {
        // SQLite treats a negative LIMIT as no limit, which is how a limit of 0 is expressed.
        statement->bind(parameter++,
                        request.limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(request.limit));
        statement->bind(parameter++, static_cast<std::int64_t>(request.offset));
    }
    return Query{entity, statement};
}

std::shared_ptr<ManagedObject> ManagedObjectContext::objectForRow(const EntityDescription& entity,
                                                                  SqliteStatement& row, bool withValues) {
    // Column 0 is the _pk that prepareSelect() selects first.
    const std::int64_t rowid = row.integer(0);
    auto& slot = registered_[{&entity, rowid}];
    if (!slot) {
        slot = std::make_shared<ManagedObject>(entity);
        slot->rowid_ = rowid;
        // A new object starts as a fault and stops being one only once values are read into it.
        slot->fault_ = true;
    }
    // Unsaved changes win over the stored row.
    if (withValues && !slot->hasChanges()) {
        // Values sit in columns 1 to n, one past their attribute index.
        for (std::size_t index = 0; index < entity.attributes().size(); ++index)
            slot->values_[index] = row.column(static_cast<int>(index) + 1, entity.attributes()[index].type);
        slot->fault_ = false;
    }
    return slot;
}

Result<ManagedObjectContext::Objects> ManagedObjectContext::executeFetchRequest(const FetchRequest& request) {
    // Pruning first keeps the map from growing with objects the caller has let go.
    forgetUnusedObjects();
    auto query = prepareSelect(request, false);
    if (!query) return query.error();
    auto& statement = *query.value().statement;
    Objects objects;
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        auto object = objectForRow(*query.value().entity, statement, request.includesPropertyValues);
        // Rows of deleted objects still exist until save, so SQL still matches them and they are
        // filtered here.
        if (!object->isDeleted()) objects.push_back(std::move(object));
    }
    // The error text is taken before reset(), which runs on both paths so the statement is left
    // ready for its next use.
    auto error = step == SqliteStatement::Step::Failed
                     ? std::optional(storeError(coordinator_->connection(), "fetch failed"))
                     : std::nullopt;
    statement.reset();
    if (error) return *error;
    return objects;
}

Result<std::size_t> ManagedObjectContext::countForFetchRequest(const FetchRequest& request) {
    const auto* entity = coordinator_->model().entityNamed(request.entityName);
    // A plain count(*) would include rows deleted but not saved: with 10 stored rows and 2 pending
    // deletes it gives 10, while fetching identities and skipping deleted objects gives 8. Limit
    // and offset are cleared because the count ignores them.
    if (entity != nullptr && hasPendingDeletes(*entity)) {
        FetchRequest all = request;
        all.limit = 0;
        all.offset = 0;
        all.includesPropertyValues = false;
        auto fetched = executeFetchRequest(all);
        if (!fetched) return fetched.error();
        return fetched.value().size();
    }
    // An unknown entity also reaches here and gets its error from prepareSelect().
    auto query = prepareSelect(request, true);
    if (!query) return query.error();
    auto& statement = *query.value().statement;
    bool counted = statement.step() == SqliteStatement::Step::Row;
    // A failed step yields 0 here, but the error below is what gets returned.
    auto count = counted ? static_cast<std::size_t>(statement.integer(0)) : 0;
    auto error =
        counted ? std::nullopt : std::optional(storeError(coordinator_->connection(), "count failed"));
    statement.reset();
    if (error) return *error;
    return count;
}

Result<void> ManagedObjectContext::writeChanges(std::vector<std::int64_t>& newRowids) {
    auto& connection = coordinator_->connection();
    // Runs one write statement, binding values from parameter 1, and expects it to finish in a
    // single step.
    auto run = [&](const std::string& sql, const std::vector<StoreValue>& values) -> Result<void> {
        auto* statement = connection.cached(sql);
        if (statement == nullptr) return storeError(connection, "cannot prepare a write");
        for (std::size_t index = 0; index < values.size(); ++index)
            statement->bind(static_cast<int>(index) + 1, values[index]);
        auto step = statement->step();
        statement->reset();
        if (step != SqliteStatement::Step::Done) return storeError(connection, "write failed");
        return {};
    };

    // Deletes go first, then inserts, then updates; the first failure returns at once and save()
    // rolls the transaction back.
    for (const auto& [key, object] : registered_) {
        if (!object->isDeleted()) continue;
        if (auto done = run("DELETE FROM " + quotedName(key.first->name()) + " WHERE _pk = ?", {key.second});
            !done)
            return done;
    }
    for (const auto& object : inserted_) {
        const auto& entity = object->entity();
        std::string columns, marks;
        for (const auto& attribute : entity.attributes()) {
            columns += (columns.empty() ? "" : ", ") + quotedName(attribute.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        // An entity without attributes still gets a row through DEFAULT VALUES.
        auto sql = "INSERT INTO " + quotedName(entity.name()) +
                   (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + marks + ")");
        if (auto done = run(sql, object->values_); !done) return done;
        // One row id per insert, in inserted_ order; save() pairs them by index.
        newRowids.push_back(connection.lastInsertRowid());
    }
    for (const auto& [key, object] : registered_) {
        // Only changed attributes are written: with flags on the first and third attributes the
        // statement sets those two columns and binds three values, the last being the row id.
        if (object->isDeleted() || !object->hasChanges()) continue;
        const auto& attributes = key.first->attributes();
        std::string sql = "UPDATE " + quotedName(key.first->name()) + " SET ";
        std::vector<StoreValue> values;
        for (std::size_t index = 0; index < attributes.size(); ++index) {
            if (!object->changed_[index]) continue;
            sql += (values.empty() ? "" : ", ") + quotedName(attributes[index].name) + " = ?";
            values.push_back(object->values_[index]);
        }
        sql += " WHERE _pk = ?";
        values.emplace_back(key.second);
        if (auto done = run(sql, values); !done) return done;
    }
    return {};
}

Result<void> ManagedObjectContext::save() {
    // Nothing pending means no transaction is begun.
    if (!hasChanges()) return {};
    auto& connection = coordinator_->connection();
    // BEGIN IMMEDIATE takes SQLite's write lock at the start rather than at the first write.
    if (auto begun = connection.run("BEGIN IMMEDIATE"); !begun) return begun.error();
    std::vector<std::int64_t> newRowids;
    auto written = writeChanges(newRowids);
    if (written) written = connection.run("COMMIT");
    // The rollback's own result is ignored and the first error is returned; objects, flags and
    // inserted_ are untouched, so the same changes are tried again at the next save.
    if (!written) {
        (void)connection.run("ROLLBACK");
        return written.error();
    }

    // Only now that the rows are on disk do the objects learn their identities.
    std::erase_if(registered_, [](const auto& entry) { return entry.second->isDeleted(); });
    // Deleted objects have just left the map because their rows are gone; every remaining object
    // now matches its row, so its flags are cleared.
    for (auto& [key, object] : registered_)
        std::fill(object->changed_.begin(), object->changed_.end(), false);
    for (std::size_t index = 0; index < inserted_.size(); ++index) {
        auto& object = inserted_[index];
        // newRowids has exactly one id per inserted object in the same order, since any failed
        // insert returns before the commit and never reaches this loop.
        object->rowid_ = newRowids[index];
        std::fill(object->changed_.begin(), object->changed_.end(), false);
        // Registering them makes later fetches of these rows return the same objects.
        registered_[{&object->entity(), object->rowid_}] = object;
    }
    inserted_.clear();
    return {};
}

} // namespace tendril::platform
