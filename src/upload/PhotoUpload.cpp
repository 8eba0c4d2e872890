/*
 * Carries out the photo upload and its local effects. publish, publishPending and resendPending
 * each read the JPEG from the local album and keep the pending record, then call send. On success
 * each hands over to applySuccess, which deletes the record, moves the picture into the image
 * cache and removes the thumbnail. send builds the multipart POST from bundle strings, the login
 * state and the draft, and blocks until the service answers. All record writes go through the
 * database_ reference, so the store must outlive this object.
 */
#include "upload/PhotoUpload.h"

#include "browse/ImageCache.h"
#include "net/JSONUtil.h"
#include "net/LoginState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/net/UrlLoader.h"
#include "upload/MultipartForm.h"

#include <cstdlib>

namespace tendril {

namespace files = platform::files;

namespace {

// A missing album path and an unreadable file both give nullopt. Callers treat that as a missing
// photo or a failed write.
std::optional<platform::Bytes> albumBytes(std::string_view fileName) {
    const auto path = common::localAlbumFilePath(fileName);
    return path ? files::readFile(*path) : std::nullopt;
}

// Only the text fields are copied. The width and height stay 0, and send does not use them.
PhotoDraft draftOf(const PhotoInfo& record) {
    PhotoDraft draft;
    draft.desc = record.desc.value_or("");
    draft.shootplace = record.shootplace.value_or("");
    draft.shoottime = record.shoottime.value_or("");
    return draft;
}

} // namespace

UploadReply PhotoUpload::send(const PhotoDraft& draft, const platform::Bytes& jpeg) {
    const auto& bundle = platform::Bundle::main();
    LoginState login;
    PostDictionary fields;
    fields["appid"] = FormValue::text(bundle.localizedString("APPID"));
    fields["token"] = FormValue::text(bundle.localizedString("TOKEN"));
    fields["sid"] = FormValue::text(login.sid().value_or(""));
    fields["userid"] = FormValue::text(login.userid().value_or(""));
    fields["shoottime"] = FormValue::text(draft.shoottime);
    fields["shootplace"] = FormValue::text(draft.shootplace);
    fields["desc"] = FormValue::text(trimmedDescription(draft.desc));
    fields["photo"] = FormValue::jpeg(jpeg);

    // The boundary is chosen after every field, the JPEG included, is in the table, because any
    // value may contain the fixed boundary. The header and the body must use this same result.
    const std::string boundary = chooseBoundary(fields);
    platform::UrlRequest request;
    request.url = bundle.localizedString("URL_LSSUEPHOTO");
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = generateFormDataFromPostDictionary(fields, boundary);

    auto response = platform::sendUrlRequest(request);
    // After a transport failure the reply is default-constructed with no localFailure. Callers
    // therefore report a failed upload and keep the record.
    if (!response) {
        platform::logError("Submission error: ", response.error().message);
        return {};
    }
    // The body is handed to the JSON parser whatever the HTTP status. Success is judged later by
    // the reply's "code" field.
    return {JSONUtil::analyString(response.value().data), std::nullopt};
}

UploadReply PhotoUpload::publish(const platform::Image& picture, double quality, const PhotoDraft& given) {
    PhotoDraft draft = given;
    draft.width = picture.width();
    draft.height = picture.height();
    const std::string fileName = LocalAlbum::newPhotoFileName();
    auto written = LocalAlbum::writePhoto(fileName, picture, quality);
    // The bytes are read back from the album rather than encoded again, so what is sent is exactly
    // what stays kept for a retry. When the write failed, the read is skipped.
    const auto jpeg = written ? albumBytes(fileName) : std::nullopt;
    if (!jpeg) {
        // Both files are removed whichever step failed, because writePhoto may have left one half
        // of the pair. Errors from the removal are ignored.
        platform::logError("cannot write the photo to the album: ",
                           written ? std::string("cannot read it back") : written.error().message);
        (void)files::removeItem(LocalAlbum::directory() / fileName);
        (void)files::removeItem(LocalAlbum::directory() / LocalAlbum::thumbnailName(fileName));
        return {JsonValue(), LocalFailure::AlbumWrite};
    }
    // The record is stored before send blocks, so a crash or a failed call leaves a record with
    // uploadflg "0" for a later resend.
    insertPhoto(fileName, draft, "0", {});
    UploadReply reply = send(draft, *jpeg);
    if (reply.succeeded()) {
        // A new photo's photo_id and file name are the same new name, so fileName is passed for
        // both.
        applySuccess(fileName, fileName, LocalAlbum::thumbnailName(fileName), reply);
    }
    return reply;
}

UploadReply PhotoUpload::publishPending(const std::string& fileName, const PhotoDraft& given) {
    PhotoDraft draft = given;
    if (const auto stored = database_.selectPhotoInfo(fileName)) {
        // The size is the picture's, which an edit does not change.
        draft.width = std::atof(stored->size_width.value_or("0").c_str());
        draft.height = std::atof(stored->size_height.value_or("0").c_str());
    }
    // The record is rewritten before the album file is checked, so the edit is kept even when
    // MissingPhoto is returned.
    insertPhoto(fileName, draft, "0", {});
    const auto jpeg = albumBytes(fileName);
    if (!jpeg) {
        return {JsonValue(), LocalFailure::MissingPhoto};
    }
    UploadReply reply = send(draft, *jpeg);
    if (reply.succeeded()) {
        applySuccess(fileName, fileName, LocalAlbum::thumbnailName(fileName), reply);
    }
    return reply;
}

UploadReply PhotoUpload::resendPending(const PhotoInfo& record) {
    const std::string fileName = record.photo_name.value_or("");
    const auto jpeg = albumBytes(fileName);
    if (!jpeg) {
        return {JsonValue(), LocalFailure::MissingPhoto};
    }
    UploadReply reply = send(draftOf(record), *jpeg);
    if (reply.succeeded()) {
        // photo_id falls back to the file name, which matches records written by insertPhoto,
        // where the two are the same.
        applySuccess(record.photo_id.value_or(fileName), fileName, record.small_photo_name.value_or(""),
                     reply);
    }
    return reply;
}

void PhotoUpload::applySuccess(const std::string& photoId, const std::string& fileName,
                               const std::string& thumbnailName, const UploadReply& reply) {
    // The record is deleted before the picture moves, so an interruption between the two steps
    // cannot leave a pending record whose album file is gone.
    database_.deletePhotoInfo(photoId);
    moveIntoCache(fileName, reply.bigphotourl());
    // The thumbnail is only deleted; unlike the full picture, it is not moved into the cache.
    if (const auto thumbnail = common::localAlbumFilePath(thumbnailName)) {
        (void)files::removeItem(*thumbnail);
    }
}

void PhotoUpload::insertPhoto(const std::string& fileName, const PhotoDraft& draft, std::string_view flag,
                              const UploadReply&) {
    // updatePhotoInfo replaces any record with the same photo_id, so calling this again for a
    // pending name updates that record in place.
    PhotoInfo info = pendingPhotoInfo(fileName, draft, flag);
    database_.updatePhotoInfo(info);
}

void PhotoUpload::moveIntoCache(const std::string& fileName, const std::string& bigphotourl) {
    const auto from = common::localAlbumFilePath(fileName);
    // If the album path cannot be formed, nothing is moved or removed.
    if (!from) {
        return;
    }
    // The cache file is named from the service's big-picture URL, so the picture lands where the
    // image cache keeps that URL.
    const auto to = common::cacheFilePath(bigphotourl);
    if (!to) {
        // No usable cache name: the wall downloads the picture instead.
        (void)files::removeItem(*from);
        return;
    }
    (void)files::createDirectories(to->parent_path());
    (void)files::moveItem(*from, *to);
}

} // namespace tendril
