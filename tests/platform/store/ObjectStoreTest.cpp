/*
 * Exercises the managed-object store end to end on a SQLite file in a temporary folder. A model
 * with one Photo entity feeds a PersistentStoreCoordinator, which opens the file, and a
 * ManagedObjectContext built on it inserts, fetches, changes, deletes and saves objects. The
 * fixture saves five known rows before each test, and the tests check filtering, sorting and
 * paging, type and text round trips, how unsaved changes look to fetches, failed and repeated
 * saves, name validation, a column added to an existing file, write-ahead logging and recovery
 * from a damaged file. Assigning an empty Store closes a store.
 */
#include "platform/foundation/Files.h"
#include "platform/store/ManagedObjectContext.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace tendril::platform;
using tendril::testing::TempFolder;

namespace {

// Passing true adds the rating attribute, giving a newer version of the same model that opens an
// existing file with one more column.
std::shared_ptr<ManagedObjectModel> photoModel(bool withRating = false) {
    std::vector<AttributeDescription> attributes{{"photo_id", AttributeType::Text},
                                                 {"desc", AttributeType::Text},
                                                 {"rownum", AttributeType::Integer},
                                                 {"width", AttributeType::Float}};
    if (withRating) attributes.push_back({"rating", AttributeType::Integer});
    EntityDescription photo("Photo", attributes);
    photo.addIndex({"photo_id"});
    return std::make_shared<ManagedObjectModel>(std::vector<EntityDescription>{photo});
}

// Fields are destroyed in reverse order, so the context goes before the coordinator it was built
// on; context stays null when the store file could not be added.
struct Store {
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
};

// Opening fails by default; RecreateOnce lets a damaged file be replaced by an empty store.
Store openStore(
    const std::filesystem::path& file, std::shared_ptr<ManagedObjectModel> model = photoModel(),
    PersistentStoreCoordinator::OnOpenFailure onFailure = PersistentStoreCoordinator::OnOpenFailure::Fail) {
    Store store;
    store.coordinator = std::make_shared<PersistentStoreCoordinator>(std::move(model));
    if (store.coordinator->addSqliteStore(file, onFailure))
        store.context = std::make_unique<ManagedObjectContext>(store.coordinator);
    return store;
}

// A fatal assertion here returns only from this helper, so a failed insert is reported while the
// test goes on; a nullopt desc stores no value, which fetches tell apart from empty text.
void addPhoto(ManagedObjectContext& context, std::string id, std::optional<std::string> desc,
              std::int64_t rownum, double width = 0) {
    auto photo = context.insertNewObject("Photo");
    ASSERT_TRUE(photo);
    photo->setText("photo_id", std::move(id));
    photo->setText("desc", std::move(desc));
    photo->setInteger("rownum", rownum);
    photo->setReal("width", width);
}

std::vector<std::string> ids(const ManagedObjectContext::Objects& objects) {
    std::vector<std::string> result;
    for (const auto& object : objects) result.push_back(object->text("photo_id").value_or("<none>"));
    return result;
}

class ObjectStoreTest : public ::testing::Test {
protected:
    // Stored order is a, b, c, d, e; rownum runs 3, 1, 2, 5, 4 so sorting by it differs from
    // insertion order, and desc covers text, empty text and no value.
    void SetUp() override {
        store = openStore(file());
        ASSERT_TRUE(store.context);
        auto& context = *store.context;
        addPhoto(context, "a", "sea", 3);
        addPhoto(context, "b", "", 1);
        addPhoto(context, "c", std::nullopt, 2);
        addPhoto(context, "d", "sea", 5);
        addPhoto(context, "e", "sea", 4);
        ASSERT_TRUE(context.save());
    }
    std::filesystem::path file() const { return folder / "Tendril.sqlite"; }

    TempFolder folder;
    Store store;
};

// One table row: the request, the photo ids it must return in order, and the number
// countForFetchRequest must give for the same request.
struct FetchCase {
    const char* name;
    FetchRequest request;
    std::vector<std::string> expected;
    std::size_t count;
};

TEST_F(ObjectStoreTest, FetchRequestsFilterSortAndPage) {
    auto request = [] { return FetchRequest("Photo"); };
    // Sorting by rownum ascending reads b(1), c(2), a(3), e(4), d(5); sorting by desc puts the
    // no-value row c before the empty text b and keeps a, d, e, which tie on "sea", in stored
    // order. The last case's value holds quotes and OR, yet matches nothing because it is compared
    // as one text value.
    const std::vector<FetchCase> cases{
        {"everything in stored order", request(), {"a", "b", "c", "d", "e"}, 5},
        {"sorted ascending", request().sortedBy("rownum", true), {"b", "c", "a", "e", "d"}, 5},
        {"sorted descending", request().sortedBy("photo_id", false), {"e", "d", "c", "b", "a"}, 5},
        {"equality", request().where("desc", "sea").sortedBy("rownum", false), {"d", "e", "a"}, 3},
        {"empty text is not none", request().where("desc", ""), {"b"}, 1},
        {"none matches none", request().where("desc", StoreValue{}), {"c"}, 1},
        {"conditions joined by and",
         request().where("desc", "sea").where("rownum", std::int64_t{4}),
         {"e"},
         1},
        {"number finds its text", request().where("rownum", std::int64_t{2}), {"c"}, 1},
        {"ties keep stored order", request().sortedBy("desc", true), {"c", "b", "a", "d", "e"}, 5},
        {"nothing matches", request().where("photo_id", "x' OR '1'='1"), {}, 0},
    };
    for (const auto& test : cases) {
        auto fetched = store.context->executeFetchRequest(test.request);
        ASSERT_TRUE(fetched) << test.name;
        // Fetch and count run on the same request, so both must apply the same conditions.
        EXPECT_EQ(ids(fetched.value()), test.expected) << test.name;
        auto counted = store.context->countForFetchRequest(test.request);
        ASSERT_TRUE(counted) << test.name;
        EXPECT_EQ(counted.value(), test.count) << test.name;
    }
}

TEST_F(ObjectStoreTest, LimitAndOffsetPageThroughTheSortedRows) {
    struct Page {
        std::size_t limit, offset;
        std::vector<std::string> expected;
    };
    for (const auto& page : std::vector<Page>{
             {2, 0, {"b", "c"}}, {2, 2, {"a", "e"}}, {2, 4, {"d"}}, {2, 6, {}}, {0, 3, {"e", "d"}}}) {
        auto request = FetchRequest("Photo").sortedBy("rownum", true);
        request.limit = page.limit;
        request.offset = page.offset;
        auto fetched = store.context->executeFetchRequest(request);
        ASSERT_TRUE(fetched);
        EXPECT_EQ(ids(fetched.value()), page.expected) << page.limit << "/" << page.offset;
        EXPECT_EQ(store.context->countForFetchRequest(request).value(), 5u)
            << "count ignores limit and offset";
    }
}

TEST_F(ObjectStoreTest, ValuesKeepTheirTypesAndTextsSurviveQuotes) {
    // The text mixes single and double quotes, a semicolon and a comment marker; reading it back
    // unchanged shows it was stored as one value, and 7 and 45.5 come back as integer and real.
    addPhoto(*store.context, "q", "it's \"quoted\"; DROP TABLE Photo; --", 7, 45.5);
    ASSERT_TRUE(store.context->save());
    auto fetched = store.context->executeFetchRequest(FetchRequest("Photo").where("photo_id", "q"));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched.value().size(), 1u);
    const auto& photo = *fetched.value()[0];
    EXPECT_EQ(photo.text("desc"), "it's \"quoted\"; DROP TABLE Photo; --");
    EXPECT_EQ(photo.integer("rownum"), 7);
    EXPECT_DOUBLE_EQ(photo.real("width"), 45.5);
}

TEST_F(ObjectStoreTest, ChangesAndDeletesAreWrittenBySaveAndSurviveReopening) {
    auto& context = *store.context;
    // b is changed in memory and the three "sea" rows a, d, e are marked deleted; nothing is
    // written until save.
    auto fetched = context.executeFetchRequest(FetchRequest("Photo").where("photo_id", "b")).value();
    ASSERT_EQ(fetched.size(), 1u);
    fetched[0]->setText("desc", "changed");
    auto doomed = context.executeFetchRequest(FetchRequest("Photo").where("desc", "sea")).value();
    for (const auto& object : doomed) context.deleteObject(object);
    EXPECT_TRUE(context.hasChanges());

    EXPECT_EQ(ids(context.executeFetchRequest(FetchRequest("Photo")).value()),
              (std::vector<std::string>{"b", "c"}))
        << "unsaved deletes are left out, the unsaved change is kept";
    EXPECT_EQ(context.countForFetchRequest(FetchRequest("Photo")).value(), 2u);
    EXPECT_EQ(
        context.executeFetchRequest(FetchRequest("Photo").where("photo_id", "b")).value()[0]->text("desc"),
        "changed");

    ASSERT_TRUE(context.save());
    EXPECT_FALSE(context.hasChanges());
    // Closing context and coordinator here means the reopen sees only what save wrote to the file.
    store = {};

    auto reopened = openStore(file());
    ASSERT_TRUE(reopened.context);
    auto all =
        reopened.context->executeFetchRequest(FetchRequest("Photo").sortedBy("photo_id", true)).value();
    EXPECT_EQ(ids(all), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(all[0]->text("desc"), "changed");
    EXPECT_EQ(all[1]->text("desc"), std::nullopt);
}

TEST_F(ObjectStoreTest, FailedSaveWritesNothingAndKeepsEveryChangeForTheNextSave) {
    auto& context = *store.context;
    addPhoto(context, "new", "fresh", 9);
    // Unsaved inserts don't appear in fetches, so sorted by photo_id index 0 is a and index 1 is
    // b, not the pending new row.
    auto fetched = context.executeFetchRequest(FetchRequest("Photo").sortedBy("photo_id", true));
    ASSERT_TRUE(fetched);
    fetched.value()[0]->setText("desc", "changed");
    context.deleteObject(fetched.value()[1]);
    auto& connection = store.coordinator->connection();

    // query_only makes the connection refuse writes, so the save fails; it is turned back off
    // before checking what the context still holds.
    ASSERT_TRUE(connection.execute("PRAGMA query_only=1"));
    EXPECT_FALSE(context.save());
    EXPECT_TRUE(context.hasChanges());
    ASSERT_TRUE(connection.execute("PRAGMA query_only=0"));
    // new is still pending only in the context, so the store has no row for it.
    EXPECT_EQ(context.countForFetchRequest(FetchRequest("Photo").where("photo_id", "new")).value(), 0u);
    EXPECT_EQ(context.countForFetchRequest(FetchRequest("Photo").where("photo_id", "b")).value(), 0u)
        << "still deleted in the context";

    ASSERT_TRUE(context.save());
    EXPECT_FALSE(context.hasChanges());
    // A second save with nothing pending still succeeds.
    ASSERT_TRUE(context.save());
    store = {};
    // Reopening shows a single new row, so the failed save left nothing that the retry wrote a
    // second time.
    auto reopened = openStore(file());
    ASSERT_TRUE(reopened.context);
    auto all = reopened.context->executeFetchRequest(FetchRequest("Photo").sortedBy("photo_id", true));
    ASSERT_TRUE(all);
    EXPECT_EQ(ids(all.value()), (std::vector<std::string>{"a", "c", "d", "e", "new"}))
        << "inserted once, b deleted";
    EXPECT_EQ(all.value()[0]->text("desc"), "changed");
}

TEST_F(ObjectStoreTest, IdentityOnlyFetchDeletesRows) {
    auto request = FetchRequest("Photo");
    // With property values left out the objects carry only their identity, which is enough for
    // deleteObject and save to remove all five rows.
    request.includesPropertyValues = false;
    auto fetched = store.context->executeFetchRequest(request);
    ASSERT_TRUE(fetched);
    for (const auto& object : fetched.value()) store.context->deleteObject(object);
    ASSERT_TRUE(store.context->save());
    EXPECT_EQ(store.context->countForFetchRequest(FetchRequest("Photo")).value(), 0u);
}

TEST_F(ObjectStoreTest, ObjectDeletedBeforeItsFirstSaveIsNeverWritten) {
    auto photo = store.context->insertNewObject("Photo");
    photo->setText("photo_id", "z");
    // Deleting an insert that was never saved cancels it, so the context reports no changes and
    // the save writes nothing.
    store.context->deleteObject(photo);
    EXPECT_FALSE(store.context->hasChanges());
    ASSERT_TRUE(store.context->save());
    EXPECT_EQ(store.context->countForFetchRequest(FetchRequest("Photo")).value(), 5u);
}

TEST_F(ObjectStoreTest, UnknownEntitiesAndAttributesAreRefusedNotQueried) {
    EXPECT_EQ(store.context->insertNewObject("Nothing"), nullptr);
    EXPECT_FALSE(store.context->executeFetchRequest(FetchRequest("Nothing")));
    // An attribute name outside the model, here one holding a quote and SQL text, is refused with
    // a failed result, as is an unknown sort key below.
    EXPECT_FALSE(store.context->executeFetchRequest(FetchRequest("Photo").where("photo_id\" OR 1 --", "a")));
    EXPECT_FALSE(store.context->executeFetchRequest(FetchRequest("Photo").sortedBy("nope", true)));
}

TEST(ObjectModelTest, NamesThatCannotBePlainIdentifiersAreRefused) {
    // Each pair is an entity and attribute name that must be rejected: a quote, a space, _pk, an
    // empty name, a leading digit and the sqlite_ prefix.
    const std::vector<std::pair<std::string, std::string>> bad{{"Photo\"; DROP", "a"}, {"Photo", "a b"},
                                                               {"Photo", "_pk"},       {"Photo", ""},
                                                               {"1Photo", "a"},        {"sqlite_x", "a"}};
    TempFolder folder;
    for (const auto& [entity, attribute] : bad) {
        auto model = std::make_shared<ManagedObjectModel>(
            std::vector<EntityDescription>{EntityDescription(entity, {{attribute, AttributeType::Text}})});
        EXPECT_FALSE(model->isValid()) << entity << "." << attribute;
        // An invalid model must also make adding the store fail, not only isValid.
        PersistentStoreCoordinator coordinator(model);
        EXPECT_FALSE(coordinator.addSqliteStore(folder / "bad.sqlite")) << entity << "." << attribute;
    }
    auto sameButCase = std::make_shared<ManagedObjectModel>(std::vector<EntityDescription>{
        EntityDescription("Photo", {{"photoId", AttributeType::Text}, {"photoid", AttributeType::Text}})});
    EXPECT_FALSE(sameButCase->isValid()) << "SQLite column names ignore case";
}

TEST_F(ObjectStoreTest, AttributeAddedLaterJoinsAnExistingStoreFile) {
    // Closes the fixture's store so the newer model can open the same file.
    store = {};
    auto upgraded = openStore(file(), photoModel(true));
    ASSERT_TRUE(upgraded.context);
    auto old = upgraded.context->executeFetchRequest(FetchRequest("Photo").where("photo_id", "d")).value();
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0]->text("desc"), "sea");
    // The new column reads as no value for rows saved before it existed.
    EXPECT_TRUE(isNone(old[0]->value("rating")));
    old[0]->setInteger("rating", 9);
    ASSERT_TRUE(upgraded.context->save());
    upgraded = {};

    auto again = openStore(file(), photoModel(true));
    ASSERT_TRUE(again.context);
    EXPECT_EQ(
        again.context->countForFetchRequest(FetchRequest("Photo").where("rating", std::int64_t{9})).value(),
        1u);
    again = {};
    // Opening with the older model again must still work while the extra column stays in the file.
    auto older = openStore(file(), photoModel(false));
    ASSERT_TRUE(older.context) << "a column the model no longer names is ignored";
    EXPECT_EQ(older.context->countForFetchRequest(FetchRequest("Photo")).value(), 5u);
}

TEST_F(ObjectStoreTest, StoreUsesWriteAheadLogging) {
    sqlite3* raw = nullptr;
    // A separate read-only connection asks the file itself, so "wal" shows the journal mode is
    // stored in the database, not only set on the store's own connection.
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
};

// 8192 bytes of one letter leave no valid SQLite header, so the file is no database at all.
void overwriteWithText(const std::filesystem::path& file) {
    ASSERT_TRUE(files::writeAtomically(file, std::string(8192, 'x')));
}

// Keeps the first 100 bytes, the SQLite file header, and overwrites each later byte with a value
// computed from its offset, so the file still looks like a database but its pages are damaged.
void scrambleAfterHeader(const std::filesystem::path& file) {
    auto bytes = files::readFile(file);
    ASSERT_TRUE(bytes);
    std::string damaged(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (std::size_t index = 100; index < damaged.size(); ++index)
        damaged[index] = static_cast<char>(index * 31);
    ASSERT_TRUE(files::writeAtomically(file, damaged));
}

TEST_F(ObjectStoreTest, DamagedStoreFileIsReplacedByAnEmptyOneOnlyWhenAsked) {
    for (const auto& test : {DamageCase{"not a database", overwriteWithText},
                             DamageCase{"damaged pages", scrambleAfterHeader}}) {
        // Closes the store from the previous round so the file can be checkpointed and rewritten.
        store = {};
        {
            // Fold the write-ahead log into the file so the damage hits the real pages.
            auto writer = openStore(file());
            ASSERT_TRUE(writer.context);
            ASSERT_TRUE(writer.coordinator->connection().execute("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        test.damage(file());

        // With the default Fail the damaged file is not opened; only RecreateOnce replaces it with
        // an empty store, which must then accept and save a row.
        EXPECT_FALSE(openStore(file()).context) << test.name;
        auto recreated =
            openStore(file(), photoModel(), PersistentStoreCoordinator::OnOpenFailure::RecreateOnce);
        ASSERT_TRUE(recreated.context) << test.name;
        EXPECT_EQ(recreated.context->countForFetchRequest(FetchRequest("Photo")).value(), 0u) << test.name;
        addPhoto(*recreated.context, "new", "after", 1);
        ASSERT_TRUE(recreated.context->save()) << test.name;

        // Put the five rows back for the next case.
        store = std::move(recreated);
        // The saved new row plus these four make five rows again.
        for (const char* id : {"a", "b", "c", "d"}) addPhoto(*store.context, id, "x", 1);
        ASSERT_TRUE(store.context->save());
    }
}

} // namespace
