#pragma once

#include "model/Database.h"
#include "model/PhotoInfo.h"
#include "net/JsonValue.h"
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"
#include "upload/LocalAlbum.h"

#include <optional>
#include <string>

namespace tendril {

// Why a publish stopped before anything was sent.
enum class LocalFailure {
    AlbumWrite,   // the picture could not be written to the local album (disk full, no access)
    MissingPhoto, // a pending photo's album file is gone
};

// The upload reply, read once. `reply` is None when no reply came; `localFailure` is set
// when the photo never left the phone because of the phone itself.
struct UploadReply {
    JsonValue reply;
    std::optional<LocalFailure> localFailure;

    bool succeeded() const { return !reply.isNone() && reply["code"].intValue() == 1; }
    long long code() const { return reply["code"].intValue(); }
    std::string message() const { return reply["message"].textOr(""); }
    std::string bigphotourl() const { return reply["bigphotourl"].textOr(""); }
    std::string smallphotourl() const { return reply["smallphotourl"].textOr(""); }
    std::string photoid() const { return reply["photoid"].textOr(""); }
};

// The photo upload (`URL_LSSUEPHOTO`): one multipart POST through the plain URL request,
// blocking the caller (the main thread, behind the busy indicator), and its effects on
// the local album, the image cache and the pending record. Raising the home page's reload
// flag and the alerts are the calling screen's part.
//
// A photo is pending from the moment its album files are written until the service has
// taken it: its record (`uploadflg` "0") is stored before the call, so an app killed
// during the upload finds it pending at the next start. Success removes the record and
// then moves the picture into the image cache; failure leaves record and files.
//
// Main thread only: it writes through Database.
class PhotoUpload {
public:
    explicit PhotoUpload(Database& database) : database_(database) {}

    // The call itself: "appid", "token", "sid", "userid", "shoottime", "shootplace", the
    // trimmed "desc" and the JPEG as "photo". A transport failure is logged and gives an
    // empty reply.
    static UploadReply send(const PhotoDraft& draft, const platform::Bytes& jpeg);

    // Publishes a new photo: writes it and its thumbnail into the album under a new name,
    // stores it as pending, sends it and applies the outcome. The record's size is the
    // picture's. A picture that cannot be written fails without a call, leaving nothing.
    UploadReply publish(const platform::Image& picture, double quality, const PhotoDraft& draft);

    // Publishes a pending photo again under its own name with a new text, place and time
    // (the describe screen's edit mode), sending its album file as it is. The record takes
    // the new values even when its album file is gone (MissingPhoto, nothing sent).
    UploadReply publishPending(const std::string& fileName, const PhotoDraft& draft);

    // Sends a pending photo again as its record stands (the detail page's upload button):
    // its shoottime, shootplace, desc and album file. Success removes the record, moves the
    // picture into the image cache and deletes the thumbnail named by small_photo_name;
    // failure changes nothing.
    UploadReply resendPending(const PhotoInfo& record);

    // Stores the record of the photo with `flag` ("0": pending), replacing one with the
    // same photo_id.
    void insertPhoto(const std::string& fileName, const PhotoDraft& draft, std::string_view flag,
                     const UploadReply& reply);

    // Moves an uploaded album picture into the cache under the name of `bigphotourl`;
    // file-system errors are ignored.
    static void moveIntoCache(const std::string& fileName, const std::string& bigphotourl);

private:
    // After a successful call: the record goes first, so a photo is never left pending
    // without its picture.
    void applySuccess(const std::string& photoId, const std::string& fileName,
                      const std::string& thumbnailName, const UploadReply& reply);

    Database& database_;
};

} // namespace tendril
