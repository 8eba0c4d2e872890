// One reply page of 20 photos written through Database (a save per photo, as the home page
// does) and read back as the page, against the same work done with raw SQLite prepared
// statements in one transaction on the same schema.
//
// Run from a release build: build/store-release/bench/store/store_bench

#include "model/Database.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace tendril;
using tendril::testing::TempFolder;

namespace {

// One reply page is 20 photos. Ten stored pages put 200 rows in the table before any timing.
constexpr int pageSize = 20;
constexpr int storedPages = 10;

// Photo numbers are page * 20 + index, so they are unique across pages. For example, page 0, index
// 5 gives number 5 and shoottime "2013/01/06 10:05:00".
std::vector<PhotoInfo> replyPage(int page) {
    std::vector<PhotoInfo> photos;
    for (int index = 0; index < pageSize; ++index) {
        int number = page * pageSize + index;
        char shoottime[32];
        std::snprintf(shoottime, sizeof shoottime, "2013/%02d/%02d 10:%02d:00", 1 + number / 28 % 12,
                      1 + number % 28, index);
        PhotoInfo info;
        info.photo_id = "photo-" + std::to_string(number);
        info.babyid = "1001";
        info.userid = "42";
        info.username = "mama";
        info.userphotourl = "http://service.local/avatar/42.jpg";
        info.photo_name = "http://service.local/photo/" + std::to_string(number) + ".jpg";
        info.small_photo_name = "http://service.local/photo/thumb_" + std::to_string(number) + ".jpg";
        info.desc = "第一次翻身，笑得很开心";
        info.shootplace = "北京";
        info.shoottime = shoottime;
        info.viewnum = "12";
        info.likenum = "3";
        info.blessnum = "5";
        info.size_width = "640";
        info.size_height = "480";
        info.updatedate = "2013-06-01 12:00:00";
        info.createdate = "2013-06-01 12:00:00";
        info.source = "1";
        info.uploadflg = "1";
        photos.push_back(std::move(info));
    }
    return photos;
}

void fillStore(Database& database) {
    for (int page = 0; page < storedPages; ++page) {
        // Each photo is saved on its own, so the store is filled with 200 separate saves.
        for (auto& info : replyPage(page)) database.updatePhotoInfo(info);
    }
}

void BM_DatabasePageWriteAndRead(benchmark::State& state) {
    TempFolder folder;
    StoreStack stack(folder / "Tendril.sqlite");
    Database database(stack);
    fillStore(database);
    const auto page = replyPage(0);
    for (auto _ : state) {
        // Page 0 carries the same photo ids that fillStore already saved. Each record is copied
        // before saving, so page stays unchanged across iterations.
        for (auto info : page) database.updatePhotoInfo(info);
        auto read = database.selectPhotoInfoList(1, std::nullopt, "1001");
        benchmark::DoNotOptimize(read);
        // The read must return exactly one page of 20, or the run is marked errored.
        if (read.size() != pageSize) state.SkipWithError("page not read back");
    }
}
BENCHMARK(BM_DatabasePageWriteAndRead)->Unit(benchmark::kMicrosecond);

// The floor: the same lookups, writes and page read on the same table, prepared once, with
// all twenty writes in one transaction.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &database_);
        sqlite3_exec(database_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr);
        find_ = prepare("SELECT _pk FROM PhotoInfo WHERE photo_id IS ? LIMIT 1");
        std::string columns, marks, sets;
        // Builds the three lists from fields in order. For the first two names: columns
        // "\"babyid\", \"photo_id\"", marks "?, ?", sets "\"babyid\" = ?, \"photo_id\" = ?".
        for (const auto& name : fields) {
            columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
            marks += marks.empty() ? "?" : ", ?";
            sets += (sets.empty() ? "\"" : ", \"") + name + "\" = ?";
        }
        insert_ = prepare("INSERT INTO PhotoInfo (" + columns + ") VALUES (" + marks + ")");
        // The update takes the 19 field values, then _pk as parameter 20.
        update_ = prepare("UPDATE PhotoInfo SET " + sets + " WHERE _pk = ?");
        count_ = prepare("SELECT count(*) FROM PhotoInfo WHERE babyid IS ?");
        // _pk comes first, so value columns start at index 1 in readPage.
        page_ =
            prepare("SELECT _pk, " + columns +
                    " FROM PhotoInfo WHERE babyid IS ? ORDER BY shoottime DESC, _pk ASC LIMIT ? OFFSET ?");
    }
    ~RawStore() {
        for (auto* statement : {find_, insert_, update_, count_, page_}) sqlite3_finalize(statement);
        sqlite3_close(database_);
    }

    // One transaction for the page, or one per photo as Database commits.
    void writePage(const std::vector<PhotoInfo>& page, bool commitEach) {
        // BEGIN IMMEDIATE takes the write lock up front instead of on the first write.
        sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& info : page) {
            // With commitEach, a commit and a new transaction come before every photo except the
            // first, so 20 transactions in all.
            if (commitEach && &info != &page.front())
                sqlite3_exec(database_, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            bindText(find_, 1, info.photo_id);
            // A row id of 0 is taken to mean no match, which selects the insert.
            sqlite3_int64 row = sqlite3_step(find_) == SQLITE_ROW ? sqlite3_column_int64(find_, 0) : 0;
            sqlite3_reset(find_);
            auto* write = row != 0 ? update_ : insert_;
            auto values = valuesOf(info);
            for (std::size_t index = 0; index < values.size(); ++index)
                bindText(write, static_cast<int>(index) + 1, *values[index]);
            // Only the update has the extra parameter, so _pk is bound after the 19 values.
            if (row != 0) sqlite3_bind_int64(write, static_cast<int>(values.size()) + 1, row);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
    }

    std::vector<PhotoInfo> readPage(const std::string& babyid) {
        // The count is computed and only kept from being optimized away; the page query follows.
        bindText(count_, 1, babyid);
        sqlite3_step(count_);
        benchmark::DoNotOptimize(sqlite3_column_int64(count_, 0));
        sqlite3_reset(count_);
        bindText(page_, 1, babyid);
        // LIMIT 20 OFFSET 0 selects the first page.
        sqlite3_bind_int64(page_, 2, pageSize);
        sqlite3_bind_int64(page_, 3, 0);
        std::vector<PhotoInfo> photos;
        while (sqlite3_step(page_) == SQLITE_ROW) {
            PhotoInfo info;
            auto values = valuesOf(info);
            for (std::size_t index = 0; index < values.size(); ++index) {
                // A NULL column leaves its field as default-constructed.
                if (sqlite3_column_type(page_, static_cast<int>(index) + 1) == SQLITE_NULL) continue;
                *values[index] =
                    reinterpret_cast<const char*>(sqlite3_column_text(page_, static_cast<int>(index) + 1));
            }
            photos.push_back(std::move(info));
        }
        sqlite3_reset(page_);
        return photos;
    }

private:
    // The order must match valuesOf exactly, because binding and reading go by position.
    static inline const std::vector<std::string> fields{
        "babyid",  "photo_id", "photo_name", "small_photo_name", "desc",        "shootplace", "shoottime",
        "viewnum", "likenum",  "blessnum",   "size_width",       "size_height", "updatedate", "uploadflg",
        "source",  "userid",   "username",   "userphotourl",     "createdate"};

    // Returns pointers to the record's fields, in the same order as fields. The template lets one
    // function serve both mutable records and binding.
    template <typename Info>
    static std::vector<decltype(&std::declval<Info&>().babyid)> valuesOf(Info& info) {
        return {&info.babyid,     &info.photo_id,     &info.photo_name, &info.small_photo_name,
                &info.desc,       &info.shootplace,   &info.shoottime,  &info.viewnum,
                &info.likenum,    &info.blessnum,     &info.size_width, &info.size_height,
                &info.updatedate, &info.uploadflg,    &info.source,     &info.userid,
                &info.username,   &info.userphotourl, &info.createdate};
    }
    // An empty MaybeText binds NULL. SQLITE_TRANSIENT makes SQLite copy the text, so the source
    // record need not outlive the step.
    static void bindText(sqlite3_stmt* statement, int index, const MaybeText& text) {
        if (text) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }
    // Prepares against this connection; the destructor finalizes every statement kept from here.
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr);
        return statement;
    }

    sqlite3* database_ = nullptr;
    sqlite3_stmt *find_ = nullptr, *insert_ = nullptr, *update_ = nullptr, *count_ = nullptr,
                 *page_ = nullptr;
};

// state.range(0): 0 commits the page once (the floor), 1 commits after each photo.
void BM_RawSqlitePageWriteAndRead(benchmark::State& state) {
    // Database fills the file and is destroyed at the end of the inner scope, before RawStore
    // opens the same file.
    TempFolder folder;
    {
        // Same schema and rows as the Database run, made the same way.
        StoreStack stack(folder / "Tendril.sqlite");
        Database database(stack);
        fillStore(database);
    }
    RawStore raw(folder / "Tendril.sqlite");
    auto page = replyPage(0);
    // Turns "2013/01/06 10:05:00" into "2013-01-06 10:05:00": substr(5, 2) is the month and
    // substr(8) the rest.
    for (auto& info : page)
        info.shoottime = "2013-" + info.shoottime->substr(5, 2) + "-" + info.shoottime->substr(8);
    for (auto _ : state) {
        // range(0) == 1 selects a commit per photo; 0 commits the page once.
        raw.writePage(page, state.range(0) == 1);
        auto read = raw.readPage("1001");
        benchmark::DoNotOptimize(read);
        if (read.size() != pageSize) state.SkipWithError("page not read back");
    }
}
// Registers two rows, commitEach = 0 and commitEach = 1.
BENCHMARK(BM_RawSqlitePageWriteAndRead)->ArgName("commitEach")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
