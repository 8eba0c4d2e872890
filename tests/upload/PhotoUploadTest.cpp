/*
 * Runs PhotoUpload against a local HTTP server that records each request and answers POST /upload
 * with replyText_. The fixture points AppHome at a temporary home, fills UserDefaults and the
 * bundle with the values the form and record read, and opens the store inside that home. Before
 * sending, the picture and a thumbnail go into the local album and a pending record with uploadflg
 * "0" is stored. A failed or missing reply leaves both in place. A success moves the sent bytes
 * into the image cache under a name taken from bigphotourl and clears the record and the album
 * files. Resending pending records and local failures that stop before sending are covered too.
 */
#include "upload/PhotoUpload.h"

#include "browse/ImageCache.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TestPictures.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <functional>
#include <regex>

#include <gtest/gtest.h>

namespace tendril {
namespace {

namespace files = platform::files;

class PhotoUploadTest : public ::testing::Test {
protected:
    // UserDefaults is reset so no values leak in from earlier tests. sid and userid reappear in
    // the form; babyid, username and photo reappear in the pending record.
    PhotoUploadTest() {
        platform::AppHome::current().configure(home_.path());
        platform::UserDefaults::resetStandard();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setString("sid", "S1");
        defaults.setString("userid", "42");
        defaults.setString("babyid", "B7");
        defaults.setString("username", "mama");
        defaults.setString("photo", "http://h.example/me.jpg");
        auto& bundle = bundle_.bundle();
        bundle.setString("APPID", "app");
        bundle.setString("TOKEN", "tok");
        // The handler runs on the server's thread. It calls duringUpload_ first, so a test can
        // inspect the disk while the upload waits, and then answers with replyText_ as JSON.
        server_.route("POST", "/upload", [this](const testing::RecordedRequest&, httplib::Response& reply) {
            if (duringUpload_) duringUpload_();
            reply.set_content(replyText_, "application/json");
        });
        server_.start();
        // The upload URL comes from the started server, so it can only be set after start.
        bundle.setString("URL_LSSUEPHOTO", server_.url("/upload"));
    }
    ~PhotoUploadTest() override {
        server_.stop();
        // The server is stopped in the destructor body, before any member is destroyed, so its
        // handler, which captures this, cannot touch a destroyed member.
        platform::UserDefaults::resetStandard();
    }

    std::vector<PhotoInfo> pendingRecords() {
        return database_.selectPhotoInfoList(1, std::nullopt, std::nullopt);
    }
    std::vector<std::string> albumFiles() const {
        std::vector<std::string> names;
        // An album folder that does not exist yet counts as empty. The names are sorted so they
        // compare against a fixed order.
        if (files::exists(common::localAlbumDirectory())) {
            for (const auto& entry : std::filesystem::directory_iterator(common::localAlbumDirectory())) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in this order, so the temporary home exists before the store file is
    // opened inside it.
    platform::BundleScope bundle_;
    testing::TempFolder home_;
    StoreStack stack_{home_.path() / "Tendril.sqlite"};
    Database database_{stack_};
    testing::LoopbackServer server_;
    // The default reply has code 0, so publishing fails with the message "busy" unless a test
    // replaces it.
    std::string replyText_ = R"({"code":0,"message":"busy"})";
    // Runs on the server's thread while the upload waits for its reply.
    std::function<void()> duringUpload_;
    const platform::Image picture_ = testing::filled(640, 480, {200, 100, 50, 255});
    // The description has spaces and tabs around it; the tests expect it trimmed both in the form
    // and in the record.
    const PhotoDraft draft_{" \t第一次走路\t ", "北京", "2012-05-03 14:20:00", 640, 480};
};

TEST_F(PhotoUploadTest, SendsTheMultipartFormWithEveryField) {
    (void)PhotoUpload(database_).publish(picture_, 0.8, draft_);
    ASSERT_EQ(server_.requestCount(), 1u);
    const auto request = server_.requests().front();
    // The header names the boundary without the two leading dashes that each part line adds.
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=------------0x0x0x0x0x0x0x0x");
    std::vector<std::string> names;
    const std::regex part("Content-Disposition: form-data; name=\"([a-z]+)\"");
    for (auto it = std::sregex_iterator(request.body.begin(), request.body.end(), part);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    // Field names come out sorted, and photo is the only file part.
    EXPECT_EQ(names, (std::vector<std::string>{"appid", "desc", "photo", "shootplace", "shoottime", "sid",
                                               "token", "userid"}));
    for (const char* piece :
         {"name=\"appid\"\r\n\r\napp\r\n", "name=\"token\"\r\n\r\ntok\r\n", "name=\"sid\"\r\n\r\nS1\r\n",
          "name=\"userid\"\r\n\r\n42\r\n", "name=\"desc\"\r\n\r\n第一次走路\r\n",
          "name=\"shootplace\"\r\n\r\n北京\r\n", "name=\"shoottime\"\r\n\r\n2012-05-03 14:20:00\r\n",
          "name=\"photo\"; filename=\"image.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n\xFF\xD8"}) {
        EXPECT_NE(request.body.find(piece), std::string::npos) << piece;
    }
}

TEST_F(PhotoUploadTest, FailedUploadLeavesOnePendingRecordAndBothFiles) {
    // Code 0 counts as failure, and the reply's message field is passed through.
    const UploadReply reply = PhotoUpload(database_).publish(picture_, 0.8, draft_);
    EXPECT_FALSE(reply.succeeded());
    EXPECT_EQ(reply.message(), "busy");

    const auto records = pendingRecords();
    ASSERT_EQ(records.size(), 1u);
    const PhotoInfo& pending = records.front();
    ASSERT_TRUE(pending.photo_id);
    // The id is "IMG_", then 36 characters of uppercase hex digits and dashes, then ".JPG". The
    // album file, the record's photo name and the thumbnail name ("thumb_" plus the id) all derive
    // from it.
    EXPECT_TRUE(std::regex_match(*pending.photo_id, std::regex("IMG_[0-9A-F-]{36}\\.JPG")))
        << *pending.photo_id;
    EXPECT_EQ(pending.photo_name, pending.photo_id);
    EXPECT_EQ(pending.small_photo_name, "thumb_" + *pending.photo_id);
    EXPECT_EQ(albumFiles(), (std::vector<std::string>{*pending.photo_id, "thumb_" + *pending.photo_id}));
    EXPECT_EQ(pending.desc, "第一次走路");
    EXPECT_EQ(pending.shootplace, "北京");
    EXPECT_EQ(pending.shoottime, "2012-05-03 14:20:00");
    // Sizes are stored as text with six decimals, so 640 becomes "640.000000".
    EXPECT_EQ(pending.size_width, "640.000000");
    EXPECT_EQ(pending.size_height, "480.000000");
    EXPECT_EQ(pending.uploadflg, "0");
    EXPECT_EQ(pending.source, "1");
    EXPECT_EQ(pending.viewnum, "0");
    EXPECT_EQ(pending.likenum, "0");
    EXPECT_EQ(pending.blessnum, "0");
    EXPECT_EQ(pending.userid, "42");
    EXPECT_EQ(pending.babyid, "B7");
    EXPECT_EQ(pending.username, "mama");
    EXPECT_EQ(pending.userphotourl, "http://h.example/me.jpg");
    ASSERT_TRUE(pending.updatedate);
    EXPECT_TRUE(std::regex_match(*pending.updatedate, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));

    auto thumbnail =
        platform::decodeImage(*files::readFile(common::localAlbumDirectory() / *pending.small_photo_name));
    ASSERT_TRUE(thumbnail.ok());
    // The thumbnail is 120×120 even though the picture is 640×480.
    EXPECT_EQ(thumbnail.value().pixelWidth(), 120);
    EXPECT_EQ(thumbnail.value().pixelHeight(), 120);

    // Publishing the pending photo again and failing again replaces its record.
    PhotoDraft again = draft_;
    again.desc = "又一次";
    (void)PhotoUpload(database_).publishPending(*pending.photo_id, again);
    const auto after = pendingRecords();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front().desc, "又一次");
    EXPECT_EQ(albumFiles().size(), 2u);
}

TEST_F(PhotoUploadTest, AlbumTakesOnlyPlainNames) {
    for (const char* name : {"../IMG_X.JPG", "a/b.JPG", "..", ""}) {
        // Names with a path separator, "..", or nothing at all are refused. Nothing lands in the
        // album or one level up in Documents.
        EXPECT_FALSE(LocalAlbum::writePhoto(name, picture_, 0.5).ok()) << name;
    }
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_FALSE(files::exists(home_.path() / "Documents" / "IMG_X.JPG"));
}

TEST_F(PhotoUploadTest, NoReplyCountsAsFailure) {
    // With the server stopped there is no reply at all. That counts as failure and keeps the
    // pending record and both files.
    server_.stop();
    const UploadReply reply = PhotoUpload(database_).publish(picture_, 0.8, draft_);
    EXPECT_TRUE(reply.reply.isNone());
    EXPECT_FALSE(reply.succeeded());
    EXPECT_EQ(pendingRecords().size(), 1u);
    EXPECT_EQ(albumFiles().size(), 2u);
}

TEST_F(PhotoUploadTest, SuccessMovesThePictureIntoTheCacheUnderBigPhotoUrl) {
    // Code 1 is success. The test expects the cache file "99big.jpg", with the query's t value
    // placed before the file name.
    replyText_ =
        R"({"code":1,"bigphotourl":"http://h.example/p/big.jpg?t=99","smallphotourl":"http://h.example/p/s.jpg","photoid":"123"})";
    const UploadReply reply = PhotoUpload(database_).publish(picture_, 0.8, draft_);
    ASSERT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.photoid(), "123");
    const auto request = server_.requests().front();
    const std::size_t start = request.body.find("\xFF\xD8");
    const std::size_t end = request.body.rfind("\xFF\xD9");
    ASSERT_NE(start, std::string::npos);
    // Cuts the JPEG as sent out of the body, from its first start marker through the end of its
    // last end marker.
    const std::string sent = request.body.substr(start, end + 2 - start);

    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "99big.jpg"), sent);
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_TRUE(pendingRecords().empty());
    // The wall now finds the picture without a download.
    EXPECT_EQ(common::getNSDataFromUrl("http://h.example/p/big.jpg?t=99"), sent);
}

TEST_F(PhotoUploadTest, SuccessOfAPendingPhotoRemovesItsRecord) {
    (void)PhotoUpload(database_).publish(picture_, 0.8, draft_);
    ASSERT_EQ(pendingRecords().size(), 1u);
    const std::string name = *pendingRecords().front().photo_id;
    // A string "1" also counts as success, and the reply may lack a photoid. Without a query, the
    // cache name is just the URL's file name.
    replyText_ = R"({"code":"1","bigphotourl":"http://h.example/p/b2.jpg"})";
    ASSERT_TRUE(PhotoUpload(database_).publishPending(name, draft_).succeeded());
    EXPECT_TRUE(pendingRecords().empty());
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_TRUE(files::exists(common::imageCacheDirectory() / "b2.jpg"));
}

TEST_F(PhotoUploadTest, UnusableBigPhotoNameWritesNothingOutsideTheCache) {
    // A bigphotourl ending in ".." still counts as success and clears the pending state, but no
    // JPG appears in Documents.
    replyText_ = R"({"code":1,"bigphotourl":"http://h.example/.."})";
    ASSERT_TRUE(PhotoUpload(database_).publish(picture_, 0.8, draft_).succeeded());
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_TRUE(pendingRecords().empty());
    for (const auto& entry : std::filesystem::directory_iterator(home_.path() / "Documents")) {
        EXPECT_FALSE(entry.is_regular_file() && entry.path().extension() == ".JPG") << entry.path();
    }
}

TEST_F(PhotoUploadTest, APhotoIsPendingOnDiskWhileItsUploadRuns) {
    // What a new start would find if the app were killed while the upload runs: the store
    // file read afresh and the album folder.
    std::vector<PhotoInfo> seenRecords;
    std::vector<std::string> seenFiles;
    duringUpload_ = [&] {
        // Opens the store afresh on the server's thread, as a restart would, to show the pending
        // record is already written before the reply comes.
        StoreStack restarted(home_.path() / "Tendril.sqlite");
        seenRecords = Database(restarted).selectPhotoInfoList(1, std::nullopt, std::nullopt);
        seenFiles = albumFiles();
    };
    replyText_ = R"({"code":1,"bigphotourl":"http://h.example/p/k.jpg"})";
    ASSERT_TRUE(PhotoUpload(database_).publish(picture_, 0.8, draft_).succeeded());
    ASSERT_EQ(seenRecords.size(), 1u);
    EXPECT_EQ(seenRecords.front().uploadflg, "0");
    EXPECT_EQ(seenRecords.front().desc, "第一次走路");
    EXPECT_EQ(seenFiles, (std::vector<std::string>{*seenRecords.front().photo_id,
                                                   "thumb_" + *seenRecords.front().photo_id}));
    // Once the service has it, nothing of it is left pending.
    EXPECT_TRUE(pendingRecords().empty());
    EXPECT_TRUE(albumFiles().empty());
}

TEST_F(PhotoUploadTest, APendingPhotoIsSentAgainByItsRecord) {
    (void)PhotoUpload(database_).publish(picture_, 0.8, draft_);
    ASSERT_EQ(pendingRecords().size(), 1u);
    const PhotoInfo pending = pendingRecords().front();

    // Still failing: the record and the files stay as they are.
    UploadReply again = PhotoUpload(database_).resendPending(pending);
    EXPECT_FALSE(again.succeeded());
    ASSERT_EQ(pendingRecords().size(), 1u);
    EXPECT_EQ(pendingRecords().front().updatedate, pending.updatedate);
    EXPECT_EQ(albumFiles().size(), 2u);

    replyText_ = R"({"code":1,"bigphotourl":"http://h.example/p/r.jpg","photoid":"77"})";
    // The album bytes are read before the resend because a success deletes the album file.
    const auto albumPicture = files::readFile(common::localAlbumDirectory() / *pending.photo_name);
    UploadReply sent = PhotoUpload(database_).resendPending(pending);
    ASSERT_TRUE(sent.succeeded());
    EXPECT_EQ(sent.photoid(), "77");
    const auto request = server_.requests().back();
    EXPECT_NE(request.body.find("name=\"desc\"\r\n\r\n第一次走路\r\n"), std::string::npos);
    EXPECT_NE(request.body.find("name=\"shoottime\"\r\n\r\n2012-05-03 14:20:00\r\n"), std::string::npos);
    // The album file is sent as it was stored, and the same bytes become the cache file.
    EXPECT_NE(request.body.find(*albumPicture), std::string::npos);
    EXPECT_TRUE(pendingRecords().empty());
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "r.jpg"), albumPicture);
}

TEST_F(PhotoUploadTest, AnAlbumThatCannotBeWrittenStopsBeforeAnythingIsKeptOrSent) {
    ASSERT_TRUE(files::createDirectories(home_.path() / "Documents"));
    // A plain file where the album folder should be makes the album write fail. publish reports
    // AlbumWrite, sends nothing and stores no record.
    ASSERT_TRUE(files::writeAtomically(common::localAlbumDirectory(), "not a folder"));
    const UploadReply reply = PhotoUpload(database_).publish(picture_, 0.8, draft_);
    EXPECT_EQ(reply.localFailure, LocalFailure::AlbumWrite);
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(pendingRecords().empty());
}

TEST_F(PhotoUploadTest, EditingAPendingPhotoWhoseFileIsGoneKeepsTheNewText) {
    (void)PhotoUpload(database_).publish(picture_, 0.8, draft_);
    const std::string name = *pendingRecords().front().photo_id;
    std::filesystem::remove(common::localAlbumDirectory() / name);
    PhotoDraft edited = draft_;
    edited.desc = "改过的描述";
    edited.shootplace = "上海";
    // With its album file gone, publishPending reports MissingPhoto and sends nothing, since the
    // count stays at the first publish's one. It still stores the edited text and keeps the
    // original size.
    const UploadReply reply = PhotoUpload(database_).publishPending(name, edited);
    EXPECT_EQ(reply.localFailure, LocalFailure::MissingPhoto);
    EXPECT_EQ(server_.requestCount(), 1u);
    ASSERT_EQ(pendingRecords().size(), 1u);
    EXPECT_EQ(pendingRecords().front().desc, "改过的描述");
    EXPECT_EQ(pendingRecords().front().shootplace, "上海");
    EXPECT_EQ(pendingRecords().front().size_width, "640.000000");
}

} // namespace
} // namespace tendril
