/*
 * Turns parsed service replies into the record structs that the store and the screens use. Each
 * public function reads one reply shape and copies its keys into fields through three helpers.
 * textOf is used for most fields. messageText is used for message-centre items, where a JSON null
 * becomes the empty text. intOf is used for counts, clamped to the int range. Values taken from
 * the signed-in state arrive as arguments, and the functions keep no state of their own, so they
 * can be called in any order.
 */
#include "model/RecordsFromReplies.h"

#include <limits>
#include <tuple>

namespace tendril::records {

namespace {

// Items per feed page, used only to number each feed item across pages in `rownum`.
constexpr int feedPageSize = 20;
// The widest a message thumbnail may be; wider photos are scaled down to this in
// messageThumbnailSize.
constexpr double thumbnailWidth = 60;

// A JSON boolean is turned into "true" or "false" here, before text() sees it; every other value
// is whatever text() answers for it.
MaybeText textOf(const JsonValue& value) {
    if (value.isBool()) return value.boolValue() ? "true" : "false";
    return value.text();
}

// The message centre's reading: a JSON null is the empty text.
MaybeText messageText(const JsonValue& value) {
    // Checked before textOf, so a JSON null gives "" rather than passing through textOf.
    if (value.isNull()) return std::string();
    return textOf(value);
}

// A value outside int's range is clamped to the nearest end, so 3000000000 would read as
// 2147483647 instead of wrapping.
int intOf(const JsonValue& value) {
    auto number = value.intValue();
    if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

// The detail reply's "avatar" is read as the empty text when the reply has none.
std::string avatarOf(const JsonValue& photodetail) { return textOf(photodetail["avatar"]).value_or(""); }

} // namespace

// `babyid` is taken from the caller, not the item. The full shooting date "shootdatefull" fills
// `shoottime`, whereas feed items use "shootdate".
PhotoInfo photoInfoFromListItem(const JsonValue& item, const MaybeText& babyid) {
    PhotoInfo info;
    info.babyid = babyid;
    info.userid = textOf(item["userid"]);
    info.username = textOf(item["username"]);
    info.userphotourl = textOf(item["userphotourl"]);
    info.photo_id = textOf(item["photoid"]);
    info.photo_name = textOf(item["bigphotourl"]);
    info.small_photo_name = textOf(item["smallphotourl"]);
    info.desc = textOf(item["desc"]);
    info.shootplace = textOf(item["shootplace"]);
    info.shoottime = textOf(item["shootdatefull"]);
    info.viewnum = textOf(item["viewnum"]);
    info.likenum = textOf(item["likenum"]);
    info.blessnum = textOf(item["blessnum"]);
    info.size_width = textOf(item["photoswidth"]);
    info.size_height = textOf(item["photosheight"]);
    info.updatedate = textOf(item["updatedate"]);
    info.source = textOf(item["source"]);
    info.createdate = textOf(item["createdate"]);
    // "1" marks a row that already exists on the service, unlike the phone's pending uploads,
    // which are marked "0".
    info.uploadflg.emplace("1");
    return info;
}

// `userid` is the viewer, while the photo's own user goes to the owner_ fields. The caller's
// `dataflg` tags which feed the row belongs to.
AttenPhotoInfo attenPhotoInfoFromFeedItem(const JsonValue& item, const MaybeText& viewerUserid,
                                          const std::string& dataflg, int page, std::size_t index,
                                          const JsonValue& total) {
    AttenPhotoInfo info;
    info.userid = viewerUserid;
    info.photo_id = textOf(item["photoid"]);
    info.photo_name = textOf(item["bigphotourl"]);
    info.small_photo_name = textOf(item["smallphotourl"]);
    info.desc = textOf(item["desc"]);
    info.shootplace = textOf(item["shootplace"]);
    info.shoottime = textOf(item["shootdate"]);
    info.viewnum = textOf(item["viewnum"]);
    info.likenum = textOf(item["likenum"]);
    info.blessnum = textOf(item["blessnum"]);
    info.size_width = textOf(item["photoswidth"]);
    info.size_height = textOf(item["photosheight"]);
    info.updatedate = textOf(item["updatedate"]);
    info.createdate = textOf(item["createdate"]);
    info.owner_userid = textOf(item["userid"]);
    info.owner_username = textOf(item["username"]);
    info.owner_avater = textOf(item["userphotourl"]);
    info.dataflg = dataflg;
    info.diffdate = textOf(item["diffdate"]);
    info.diffdate2 = textOf(item["diffdate2"]);
    info.source = textOf(item["source"]);
    info.babyname = textOf(item["babyname"]);
    // The 1-based position across the whole feed, not just this page. For example, page 2 with
    // index 3 gives 20*(2-1)+3+1 = 24, and page 1 with index 0 gives 1.
    info.rownum = feedPageSize * (page - 1) + static_cast<int>(index) + 1;
    // The reply's total is copied onto every item of the page, clamped to int.
    info.total = intOf(total);
    return info;
}

// The owner's id and name come from the caller, because this is the signed-in user's own photo.
PhotoInfo photoInfoFromDetail(const JsonValue& photodetail, const MaybeText& userid,
                              const MaybeText& username) {
    PhotoInfo info;
    info.photo_id = textOf(photodetail["photoid"]);
    info.userid = userid;
    info.username = username;
    // avatarOf gives "" rather than none when the detail lacks "avatar".
    info.userphotourl = avatarOf(photodetail);
    auto full = textOf(photodetail["shootdatefull"]);
    // Prefers "shootdatefull" when it is present and non-empty, otherwise falls back to
    // "shootdate". For example, a full date of "" yields the "shootdate" value.
    info.shoottime = full && !full->empty() ? full : textOf(photodetail["shootdate"]);
    info.shootplace = textOf(photodetail["shootplace"]);
    info.desc = textOf(photodetail["desc"]);
    info.blessnum = textOf(photodetail["blessnum"]);
    info.small_photo_name = textOf(photodetail["smallphotourl"]);
    info.photo_name = textOf(photodetail["photourl"]);
    info.updatedate = textOf(photodetail["updatedate"]);
    info.likenum = textOf(photodetail["likenum"]);
    info.viewnum = textOf(photodetail["viewnum"]);
    info.source = textOf(photodetail["source"]);
    // The detail reply spells these keys "photowidth" and "photoheight", without the "s" used by
    // list and feed items.
    info.size_width = textOf(photodetail["photowidth"]);
    info.size_height = textOf(photodetail["photoheight"]);
    // Set to "1" as in photoInfoFromListItem, since a detail always describes an uploaded photo.
    info.uploadflg.emplace("1");
    info.createdate = textOf(photodetail["createdate"]);
    return info;
}

// Unlike the feed version, this reads only "shootdate" and leaves `rownum` and `total` unset. The
// owner avatar comes through avatarOf, so it is "" rather than none.
AttenPhotoInfo attenPhotoInfoFromDetail(const JsonValue& photodetail, const MaybeText& viewerUserid,
                                        const std::string& dataflg) {
    AttenPhotoInfo info;
    info.userid = viewerUserid;
    info.photo_id = textOf(photodetail["photoid"]);
    info.owner_userid = textOf(photodetail["userid"]);
    info.owner_username = textOf(photodetail["username"]);
    info.owner_avater = avatarOf(photodetail);
    info.shoottime = textOf(photodetail["shootdate"]);
    info.shootplace = textOf(photodetail["shootplace"]);
    info.desc = textOf(photodetail["desc"]);
    info.blessnum = textOf(photodetail["blessnum"]);
    info.small_photo_name = textOf(photodetail["smallphotourl"]);
    info.photo_name = textOf(photodetail["photourl"]);
    info.updatedate = textOf(photodetail["updatedate"]);
    info.likenum = textOf(photodetail["likenum"]);
    info.viewnum = textOf(photodetail["viewnum"]);
    info.source = textOf(photodetail["source"]);
    info.size_width = textOf(photodetail["photowidth"]);
    info.size_height = textOf(photodetail["photoheight"]);
    info.createdate = textOf(photodetail["createdate"]);
    info.babyname = textOf(photodetail["babyname"]);
    info.diffdate = textOf(photodetail["diffdate"]);
    info.diffdate2 = textOf(photodetail["diffdate2"]);
    info.dataflg = dataflg;
    return info;
}

// `total` is kept as text here, not clamped to an int as in the message records. replyList and the
// display fields are left for the list screen to fill.
PhotoBlessInfo photoBlessInfoFromItem(const JsonValue& item, const JsonValue& total) {
    PhotoBlessInfo info;
    info.blessid = textOf(item["blessid"]);
    info.userid = textOf(item["userid"]);
    info.username = textOf(item["username"]);
    info.blessdesc = textOf(item["blessdesc"]);
    info.blessdate = textOf(item["blessdate"]);
    info.difftime = textOf(item["difftime"]);
    info.photoid = textOf(item["photoid"]);
    info.photourl = textOf(item["photourl"]);
    info.avatar = textOf(item["avatar"]);
    info.replyblessnum = textOf(item["replyblessnum"]);
    // The same reply total is given to every blessing of the page.
    info.total = textOf(total);
    return info;
}

// The reply's own id is read from "id". `blessid` comes from the caller, because the element
// itself is not read for it.
ReplyInfo replyInfoFromItem(const JsonValue& item, const MaybeText& blessid) {
    ReplyInfo info;
    info.replyid = textOf(item["id"]);
    info.userid = textOf(item["userid"]);
    info.username = textOf(item["username"]);
    info.replyuid = textOf(item["replyuid"]);
    info.replyusername = textOf(item["replyusername"]);
    info.replyblessdesc = textOf(item["replyblessdesc"]);
    info.blessdate = textOf(item["blessdate"]);
    info.difftime = textOf(item["difftime"]);
    info.photoid = textOf(item["photoid"]);
    info.photourl = textOf(item["photourl"]);
    info.avatar = textOf(item["avatar"]);
    info.blessid = blessid;
    return info;
}

// For example, 120×90 becomes 60×45, while 40×30 is returned unchanged. A width of 0 or below
// never enters the division, because it is not greater than 60.
std::pair<double, double> messageThumbnailSize(double width, double height) {
    if (width > thumbnailWidth) return {thumbnailWidth, height * thumbnailWidth / width};
    return {width, height};
}

// Every text field goes through messageText, so nulls become "". The photo size comes from
// doubleValue and is scaled by messageThumbnailSize.
BlessInfo blessInfoFromMessageItem(const JsonValue& item, const JsonValue& total) {
    BlessInfo info;
    // "id" identifies this one message; several messages can share the same "blessid".
    info.messageid = messageText(item["id"]);
    info.blessid = messageText(item["blessid"]);
    info.userid = messageText(item["userid"]);
    info.username = messageText(item["username"]);
    info.avater = messageText(item["avatar"]);
    info.desc = messageText(item["blessdesc"]);
    info.blesstime = messageText(item["difftime"]);
    info.originalTime = messageText(item["blessdate"]);
    info.photo_id = messageText(item["photoid"]);
    info.photo_url = messageText(item["photourl"]);
    std::tie(info.photo_width, info.photo_height) =
        messageThumbnailSize(item["photoswidth"].doubleValue(), item["photosheight"].doubleValue());
    info.photouserid = messageText(item["photouserid"]);
    info.response_type = messageText(item["type"]);
    // A reply to the user's own blessing shows the reply; anything else the blessing.
    info.response_desc = info.response_type == "1" ? messageText(item["replyblessdesc"]) : info.desc;
    // `isNew` and `total` go through intOf, so out-of-range numbers saturate instead of wrapping.
    info.isNew = intOf(item["isnew"]);
    info.total = intOf(total);
    return info;
}

// Text fields read nulls as "", as for blessings. The type and the new flag are clamped integers.
NoticeInfo noticeInfoFromItem(const JsonValue& item, const JsonValue& total) {
    NoticeInfo info;
    info.messageId = messageText(item["id"]);
    info.messageType = intOf(item["type"]);
    info.isNew = intOf(item["isnew"]);
    info.userId = messageText(item["userid"]);
    info.userName = messageText(item["username"]);
    info.userAvatar = messageText(item["userphotourl"]);
    info.babyName = messageText(item["babyname"]);
    info.babySex = messageText(item["babygender"]);
    info.photoId = messageText(item["photoid"]);
    // The notice shows the small photo URL, not the big one.
    info.photoUrl = messageText(item["smallphotourl"]);
    std::tie(info.photoWidth, info.photoHeight) =
        messageThumbnailSize(item["photoswidth"].doubleValue(), item["photosheight"].doubleValue());
    info.messageDate = messageText(item["difftime"]);
    // A "source" of 1 picks the first label; any other value, including a missing key read as a
    // number, picks the second.
    info.friendFrom.emplace(item["source"].intValue() == 1 ? "Qarto好友" : "通讯录");
    // Always 0 on arrival; nothing in the notice reply sets it.
    info.isFollowed = 0;
    info.originalTime = messageText(item["date"]);
    info.photouserid = messageText(item["photouserid"]);
    info.total = intOf(total);
    return info;
}

// The username and password are the caller's values, not the reply's. The avatar comes from
// "photo", and `isowner` stays none.
LoginInfo loginInfoFromReply(const JsonValue& reply, const std::string& username,
                             const std::string& password) {
    LoginInfo info;
    info.sid = textOf(reply["sid"]);
    info.userid = textOf(reply["userid"]);
    // The password is kept only in this record; Database does not store it in its rows.
    info.password = password;
    info.username = username;
    info.avater = textOf(reply["photo"]);
    info.email = textOf(reply["email"]);
    info.albumEncryption = textOf(reply["albumEncryption"]);
    info.mobile = textOf(reply["mobile"]);
    info.status = textOf(reply["status"]);
    info.babyid = textOf(reply["babyid"]);
    return info;
}

// Only `sid` and `userid` are read from the reply. The rest are the typed values, and fields such
// as the avatar and `babyid` stay none.
LoginInfo loginInfoFromRegistration(const JsonValue& reply, const std::string& username,
                                    const std::string& password, const std::string& email) {
    LoginInfo info;
    info.sid = textOf(reply["sid"]);
    info.userid = textOf(reply["userid"]);
    info.password = password;
    info.username = username;
    info.email = email;
    return info;
}

// Carries no `sid` or password, only what the family list shows.
LoginInfo loginInfoFromFamilyEntry(const JsonValue& entry) {
    LoginInfo info;
    info.userid = textOf(entry["userid"]);
    info.username = textOf(entry["username"]);
    info.isowner = textOf(entry["isowner"]);
    info.avater = textOf(entry["avatar"]);
    return info;
}

// `babyid` and `userid` are read alongside the profile, unlike babyEntityFromReply.
BabyInfo babyInfoFromReply(const JsonValue& babyinfo) {
    BabyInfo info;
    info.babyid = textOf(babyinfo["babyid"]);
    info.userid = textOf(babyinfo["userid"]);
    info.nickname = textOf(babyinfo["nickname"]);
    info.birthday = textOf(babyinfo["birthday"]);
    info.gender = textOf(babyinfo["gender"]);
    info.province = textOf(babyinfo["province"]);
    info.city = textOf(babyinfo["city"]);
    info.birthheight = textOf(babyinfo["birthheight"]);
    info.birthweight = textOf(babyinfo["birthweight"]);
    info.photourl = textOf(babyinfo["photourl"]);
    info.photoquality = textOf(babyinfo["photoquality"]);
    return info;
}

// Reads no ids, only display fields plus "datediff", which BabyInfo does not carry.
BabyEntity babyEntityFromReply(const JsonValue& babyinfo) {
    BabyEntity entity;
    entity.nickname = textOf(babyinfo["nickname"]);
    entity.birthday = textOf(babyinfo["birthday"]);
    entity.gender = textOf(babyinfo["gender"]);
    entity.photourl = textOf(babyinfo["photourl"]);
    entity.province = textOf(babyinfo["province"]);
    entity.city = textOf(babyinfo["city"]);
    entity.datediff = textOf(babyinfo["datediff"]);
    return entity;
}

} // namespace tendril::records
