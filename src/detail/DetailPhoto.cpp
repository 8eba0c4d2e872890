/*
 * Copies either record type into a `DetailPhoto`, with each missing field as "". `pictureHeight`
 * turns the stored pixel size into the display height for a given width.
 */
#include "detail/DetailPhoto.h"

#include <charconv>
#include <cmath>

namespace tendril {

namespace {

std::string textOf(const MaybeText& value) { return value.value_or(""); }

double numberOf(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A failed parse or a non-finite value counts as 0. Trailing text is not checked, so "12px"
    // reads as 12.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

} // namespace

// This copies `uploadflg`, but not `diffdate2` or `babyname`; those keep `DetailPhoto`'s defaults.
DetailPhoto detailPhotoOf(const PhotoInfo& record) {
    DetailPhoto photo;
    photo.photoid = textOf(record.photo_id);
    photo.ownerUserid = textOf(record.userid);
    photo.ownerName = textOf(record.username);
    photo.ownerAvatar = textOf(record.userphotourl);
    photo.desc = textOf(record.desc);
    photo.shootplace = textOf(record.shootplace);
    photo.shoottime = textOf(record.shoottime);
    photo.createdate = textOf(record.createdate);
    photo.viewnum = textOf(record.viewnum);
    photo.likenum = textOf(record.likenum);
    photo.blessnum = textOf(record.blessnum);
    photo.sizeWidth = textOf(record.size_width);
    photo.sizeHeight = textOf(record.size_height);
    photo.source = textOf(record.source);
    photo.photoName = textOf(record.photo_name);
    photo.smallPhotoName = textOf(record.small_photo_name);
    photo.uploadflg = textOf(record.uploadflg);
    return photo;
}

DetailPhoto detailPhotoOf(const AttenPhotoInfo& record) {
    DetailPhoto photo;
    photo.photoid = textOf(record.photo_id);
    // The owner comes from the record's `owner_` fields rather than `userid` and `username`.
    photo.ownerUserid = textOf(record.owner_userid);
    photo.ownerName = textOf(record.owner_username);
    photo.ownerAvatar = textOf(record.owner_avater);
    photo.desc = textOf(record.desc);
    photo.shootplace = textOf(record.shootplace);
    photo.shoottime = textOf(record.shoottime);
    photo.createdate = textOf(record.createdate);
    photo.viewnum = textOf(record.viewnum);
    photo.likenum = textOf(record.likenum);
    photo.blessnum = textOf(record.blessnum);
    photo.sizeWidth = textOf(record.size_width);
    photo.sizeHeight = textOf(record.size_height);
    photo.source = textOf(record.source);
    photo.photoName = textOf(record.photo_name);
    photo.smallPhotoName = textOf(record.small_photo_name);
    photo.diffdate2 = textOf(record.diffdate2);
    photo.babyname = textOf(record.babyname);
    return photo;
}

double pictureHeight(double width, const std::string& sizeWidth, const std::string& sizeHeight) {
    const double w = numberOf(sizeWidth), h = numberOf(sizeHeight);
    // An unknown or zero size shows the picture square. Otherwise, for example, width 320 with a
    // 640 × 480 size gives 240.
    if (w <= 0 || h <= 0) return width;
    return width * h / w;
}

} // namespace tendril
