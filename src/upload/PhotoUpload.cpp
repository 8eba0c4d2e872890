#include "upload/PhotoUpload.h"

#include "browse/ImageCache.h"
#include "net/JSONUtil.h"
#include "net/LoginState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/net/UrlLoader.h"
#include "upload/MultipartForm.h"

namespace tendril {

namespace files = platform::files;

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

    const std::string boundary = chooseBoundary(fields);
    platform::UrlRequest request;
    request.url = bundle.localizedString("URL_LSSUEPHOTO");
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = generateFormDataFromPostDictionary(fields, boundary);

    auto response = platform::sendUrlRequest(request);
    if (!response) {
        platform::logError("Submission error: ", response.error().message);
        return {};
    }
    return {JSONUtil::analyString(response.value().data)};
}

UploadReply PhotoUpload::publish(const platform::Image& picture, double quality, const PhotoDraft& given) {
    PhotoDraft draft = given;
    draft.width = picture.width();
    draft.height = picture.height();
    const std::string fileName = LocalAlbum::newPhotoFileName();
    if (auto written = LocalAlbum::writePhoto(fileName, picture, quality); !written) {
        platform::logError("cannot write the photo to the album: ", written.error().message);
        (void)files::removeItem(LocalAlbum::directory() / fileName);
        (void)files::removeItem(LocalAlbum::directory() / LocalAlbum::thumbnailName(fileName));
        return {};
    }
    const auto jpeg = files::readFile(LocalAlbum::directory() / fileName);
    UploadReply reply = send(draft, jpeg.value_or(""));
    applyOutcome(fileName, draft, false, reply);
    return reply;
}

UploadReply PhotoUpload::publishPending(const std::string& fileName, const PhotoDraft& draft) {
    const auto path = common::localAlbumFilePath(fileName);
    const auto jpeg = path ? files::readFile(*path) : std::nullopt;
    if (!jpeg) {
        // The album file is gone: nothing to send, and the record stays as it was.
        return {};
    }
    UploadReply reply = send(draft, *jpeg);
    applyOutcome(fileName, draft, true, reply);
    return reply;
}

void PhotoUpload::applyOutcome(const std::string& fileName, const PhotoDraft& draft, bool wasPending,
                               const UploadReply& reply) {
    if (!reply.succeeded()) {
        insertPhoto(fileName, draft, "0", reply);
        return;
    }
    moveIntoCache(fileName, reply.bigphotourl());
    if (const auto thumbnail = common::localAlbumFilePath(LocalAlbum::thumbnailName(fileName))) {
        (void)files::removeItem(*thumbnail);
    }
    if (wasPending) {
        database_.deletePhotoInfo(fileName);
    }
}

void PhotoUpload::insertPhoto(const std::string& fileName, const PhotoDraft& draft, std::string_view flag,
                              const UploadReply&) {
    PhotoInfo info = pendingPhotoInfo(fileName, draft, flag);
    database_.updatePhotoInfo(info);
}

void PhotoUpload::moveIntoCache(const std::string& fileName, const std::string& bigphotourl) {
    const auto from = common::localAlbumFilePath(fileName);
    if (!from) {
        return;
    }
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
