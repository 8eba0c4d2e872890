#pragma once

#include "model/Database.h"
#include "net/JsonValue.h"
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"
#include "upload/LocalAlbum.h"

#include <optional>
#include <string>

namespace tendril {

// The upload reply, read once. `reply` is None when no reply came.
struct UploadReply {
    JsonValue reply;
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
// Main thread only: it writes through Database.
class PhotoUpload {
public:
    explicit PhotoUpload(Database& database) : database_(database) {}

    // The call itself: "appid", "token", "sid", "userid", "shoottime", "shootplace", the
    // trimmed "desc" and the JPEG as "photo". A transport failure is logged and gives an
    // empty reply.
    static UploadReply send(const PhotoDraft& draft, const platform::Bytes& jpeg);

    // Publishes a new photo: writes it and its thumbnail into the album under a new name,
    // sends it, then applies the outcome (see below). The record's size is the picture's.
    // A picture that cannot be written to the album fails without a call, leaving nothing
    // behind.
    UploadReply publish(const platform::Image& picture, double quality, const PhotoDraft& draft);
    // Publishes a pending photo again under its own name, sending its album file as it is.
    UploadReply publishPending(const std::string& fileName, const PhotoDraft& draft);

    // Success: the album picture moves into the image cache under the cache name of
    // "bigphotourl", the thumbnail is deleted, and a pending photo's record goes. Failure:
    // the pending record is stored (replacing one with the same photo_id); both files stay.
    void applyOutcome(const std::string& fileName, const PhotoDraft& draft, bool wasPending,
                      const UploadReply& reply);

    // Stores the record of the photo with `flag` ("0": pending).
    void insertPhoto(const std::string& fileName, const PhotoDraft& draft, std::string_view flag,
                     const UploadReply& reply);

    // Moves an uploaded album picture into the cache under the name of `bigphotourl`;
    // file-system errors are ignored.
    static void moveIntoCache(const std::string& fileName, const std::string& bigphotourl);

private:
    Database& database_;
};

} // namespace tendril
