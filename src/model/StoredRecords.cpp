#include "model/StoredRecords.h"

namespace tendril::stored {

using platform::ManagedObject;

namespace {

int readInt(const ManagedObject& object, const char* attribute) {
    return static_cast<int>(object.integer(attribute));
}

} // namespace

void write(ManagedObject& object, const LoginInfo& info) {
    object.setText("sid", info.sid);
    object.setText("userid", info.userid);
    // The password lives in the keychain only (user defaults "password").
    object.setText("password", std::nullopt);
    object.setText("username", info.username);
    object.setText("avater", info.avater);
    object.setText("email", info.email);
    object.setText("albumEncryption", info.albumEncryption);
    object.setText("mobile", info.mobile);
    object.setText("status", info.status);
    object.setText("babyid", info.babyid);
}

LoginInfo readLoginInfo(const ManagedObject& object) {
    LoginInfo info;
    info.sid = object.text("sid");
    info.userid = object.text("userid");
    info.username = object.text("username");
    info.avater = object.text("avater");
    info.email = object.text("email");
    info.albumEncryption = object.text("albumEncryption");
    info.mobile = object.text("mobile");
    info.status = object.text("status");
    info.babyid = object.text("babyid");
    return info;
}

void write(ManagedObject& object, const BabyInfo& info) {
    object.setText("babyid", info.babyid);
    object.setText("nickname", info.nickname);
    object.setText("birthday", info.birthday);
    object.setText("gender", info.gender);
    object.setText("province", info.province);
    object.setText("city", info.city);
    object.setText("birthheight", info.birthheight);
    object.setText("birthweight", info.birthweight);
    object.setText("photourl", info.photourl);
    object.setText("photototal", info.photototal);
    object.setText("blesstotal", info.blesstotal);
    object.setText("photoquality", info.photoquality);
    object.setText("userid", info.userid);
}

BabyInfo readBabyInfo(const ManagedObject& object) {
    BabyInfo info;
    info.babyid = object.text("babyid");
    info.nickname = object.text("nickname");
    info.birthday = object.text("birthday");
    info.gender = object.text("gender");
    info.province = object.text("province");
    info.city = object.text("city");
    info.birthheight = object.text("birthheight");
    info.birthweight = object.text("birthweight");
    info.photourl = object.text("photourl");
    info.photototal = object.text("photototal");
    info.blesstotal = object.text("blesstotal");
    info.photoquality = object.text("photoquality");
    info.userid = object.text("userid");
    return info;
}

void write(ManagedObject& object, const PhotoInfo& info) {
    object.setText("babyid", info.babyid);
    object.setText("photo_id", info.photo_id);
    object.setText("photo_name", info.photo_name);
    object.setText("small_photo_name", info.small_photo_name);
    object.setText("desc", info.desc);
    object.setText("shootplace", info.shootplace);
    object.setText("shoottime", info.shoottime);
    object.setText("viewnum", info.viewnum);
    object.setText("likenum", info.likenum);
    object.setText("blessnum", info.blessnum);
    object.setText("size_width", info.size_width);
    object.setText("size_height", info.size_height);
    object.setText("updatedate", info.updatedate);
    object.setText("uploadflg", info.uploadflg);
    object.setText("source", info.source);
    object.setText("userid", info.userid);
    object.setText("username", info.username);
    object.setText("userphotourl", info.userphotourl);
    object.setText("createdate", info.createdate);
}

PhotoInfo readPhotoInfo(const ManagedObject& object) {
    PhotoInfo info;
    info.babyid = object.text("babyid");
    info.photo_id = object.text("photo_id");
    info.photo_name = object.text("photo_name");
    info.small_photo_name = object.text("small_photo_name");
    info.desc = object.text("desc");
    info.shootplace = object.text("shootplace");
    info.shoottime = object.text("shoottime");
    info.viewnum = object.text("viewnum");
    info.likenum = object.text("likenum");
    info.blessnum = object.text("blessnum");
    info.size_width = object.text("size_width");
    info.size_height = object.text("size_height");
    info.updatedate = object.text("updatedate");
    info.uploadflg = object.text("uploadflg");
    info.source = object.text("source");
    info.userid = object.text("userid");
    info.username = object.text("username");
    info.userphotourl = object.text("userphotourl");
    info.createdate = object.text("createdate");
    return info;
}

void write(ManagedObject& object, const AttenPhotoInfo& info) {
    object.setText("userid", info.userid);
    object.setText("photo_id", info.photo_id);
    object.setText("photo_name", info.photo_name);
    object.setText("small_photo_name", info.small_photo_name);
    object.setText("desc", info.desc);
    object.setText("shootplace", info.shootplace);
    object.setText("shoottime", info.shoottime);
    object.setText("viewnum", info.viewnum);
    object.setText("likenum", info.likenum);
    object.setText("blessnum", info.blessnum);
    object.setText("size_width", info.size_width);
    object.setText("size_height", info.size_height);
    object.setText("updatedate", info.updatedate);
    object.setText("owner_userid", info.owner_userid);
    object.setText("owner_username", info.owner_username);
    object.setText("owner_avater", info.owner_avater);
    object.setText("dataflg", info.dataflg);
    object.setText("diffdate", info.diffdate);
    object.setText("diffdate2", info.diffdate2);
    object.setText("source", info.source);
    object.setText("babyname", info.babyname);
    object.setText("createdate", info.createdate);
    object.setInteger("rownum", info.rownum);
}

AttenPhotoInfo readAttenPhotoInfo(const ManagedObject& object) {
    AttenPhotoInfo info;
    info.userid = object.text("userid");
    info.photo_id = object.text("photo_id");
    info.photo_name = object.text("photo_name");
    info.small_photo_name = object.text("small_photo_name");
    info.desc = object.text("desc");
    info.shootplace = object.text("shootplace");
    info.shoottime = object.text("shoottime");
    info.viewnum = object.text("viewnum");
    info.likenum = object.text("likenum");
    info.blessnum = object.text("blessnum");
    info.size_width = object.text("size_width");
    info.size_height = object.text("size_height");
    info.updatedate = object.text("updatedate");
    info.owner_userid = object.text("owner_userid");
    info.owner_username = object.text("owner_username");
    info.owner_avater = object.text("owner_avater");
    info.dataflg = object.text("dataflg");
    info.diffdate = object.text("diffdate");
    info.diffdate2 = object.text("diffdate2");
    info.source = object.text("source");
    info.babyname = object.text("babyname");
    info.createdate = object.text("createdate");
    info.rownum = readInt(object, "rownum");
    return info;
}

void write(ManagedObject& object, const PhotoBlessInfo& info) {
    object.setText("replyblessnum", info.replyblessnum);
    object.setText("blessid", info.blessid);
    object.setText("userid", info.userid);
    object.setText("username", info.username);
    object.setText("blessdesc", info.blessdesc);
    object.setText("blessdate", info.blessdate);
    object.setText("difftime", info.difftime);
    object.setText("photoid", info.photoid);
    object.setText("photourl", info.photourl);
    object.setText("avatar", info.avatar);
    object.setText("total", info.total);
}

PhotoBlessInfo readPhotoBlessInfo(const ManagedObject& object) {
    PhotoBlessInfo info;
    info.replyblessnum = object.text("replyblessnum");
    info.blessid = object.text("blessid");
    info.userid = object.text("userid");
    info.username = object.text("username");
    info.blessdesc = object.text("blessdesc");
    info.blessdate = object.text("blessdate");
    info.difftime = object.text("difftime");
    info.photoid = object.text("photoid");
    info.photourl = object.text("photourl");
    info.avatar = object.text("avatar");
    info.total = object.text("total");
    return info;
}

void write(ManagedObject& object, const ReplyInfo& info) {
    object.setText("replyid", info.replyid);
    object.setText("userid", info.userid);
    object.setText("username", info.username);
    object.setText("replyuid", info.replyuid);
    object.setText("replyusername", info.replyusername);
    object.setText("replyblessdesc", info.replyblessdesc);
    object.setText("blessdate", info.blessdate);
    object.setText("difftime", info.difftime);
    object.setText("photoid", info.photoid);
    object.setText("photourl", info.photourl);
    object.setText("avatar", info.avatar);
    object.setText("blessid", info.blessid);
}

ReplyInfo readReplyInfo(const ManagedObject& object) {
    ReplyInfo info;
    info.replyid = object.text("replyid");
    info.userid = object.text("userid");
    info.username = object.text("username");
    info.replyuid = object.text("replyuid");
    info.replyusername = object.text("replyusername");
    info.replyblessdesc = object.text("replyblessdesc");
    info.blessdate = object.text("blessdate");
    info.difftime = object.text("difftime");
    info.photoid = object.text("photoid");
    info.photourl = object.text("photourl");
    info.avatar = object.text("avatar");
    info.blessid = object.text("blessid");
    return info;
}

void write(ManagedObject& object, const BlessInfo& info) {
    object.setText("messageid", info.messageid);
    object.setText("photo_id", info.photo_id);
    object.setText("photo_url", info.photo_url);
    object.setReal("photo_width", info.photo_width);
    object.setReal("photo_height", info.photo_height);
    object.setText("blessid", info.blessid);
    object.setText("userid", info.userid);
    object.setText("username", info.username);
    object.setText("avater", info.avater);
    object.setText("blesstime", info.blesstime);
    object.setText("desc", info.desc);
    object.setText("response_userid", info.response_userid);
    object.setText("response_username", info.response_username);
    object.setText("response_avater", info.response_avater);
    object.setText("response_time", info.response_time);
    object.setText("response_desc", info.response_desc);
    object.setText("response_type", info.response_type);
    object.setInteger("isNew", info.isNew);
    object.setText("photouserid", info.photouserid);
    object.setText("originalTime", info.originalTime);
}

BlessInfo readBlessInfo(const ManagedObject& object) {
    BlessInfo info;
    info.messageid = object.text("messageid");
    info.photo_id = object.text("photo_id");
    info.photo_url = object.text("photo_url");
    info.photo_width = object.real("photo_width");
    info.photo_height = object.real("photo_height");
    info.blessid = object.text("blessid");
    info.userid = object.text("userid");
    info.username = object.text("username");
    info.avater = object.text("avater");
    info.blesstime = object.text("blesstime");
    info.desc = object.text("desc");
    info.response_userid = object.text("response_userid");
    info.response_username = object.text("response_username");
    info.response_avater = object.text("response_avater");
    info.response_time = object.text("response_time");
    info.response_desc = object.text("response_desc");
    info.response_type = object.text("response_type");
    info.isNew = readInt(object, "isNew");
    info.photouserid = object.text("photouserid");
    info.originalTime = object.text("originalTime");
    return info;
}

void write(ManagedObject& object, const NoticeInfo& info) {
    object.setText("messageId", info.messageId);
    object.setInteger("messageType", info.messageType);
    object.setInteger("isNew", info.isNew);
    object.setText("userId", info.userId);
    object.setText("userName", info.userName);
    object.setText("userAvatar", info.userAvatar);
    object.setText("babyName", info.babyName);
    object.setText("babySex", info.babySex);
    object.setText("photoId", info.photoId);
    object.setText("photoUrl", info.photoUrl);
    object.setReal("photoWidth", info.photoWidth);
    object.setReal("photoHeight", info.photoHeight);
    object.setText("messageDate", info.messageDate);
    object.setText("friendFrom", info.friendFrom);
    object.setInteger("isFollowed", info.isFollowed);
    object.setText("originalTime", info.originalTime);
    object.setText("photouserid", info.photouserid);
}

NoticeInfo readNoticeInfo(const ManagedObject& object) {
    NoticeInfo info;
    info.messageId = object.text("messageId");
    info.messageType = readInt(object, "messageType");
    info.isNew = readInt(object, "isNew");
    info.userId = object.text("userId");
    info.userName = object.text("userName");
    info.userAvatar = object.text("userAvatar");
    info.babyName = object.text("babyName");
    info.babySex = object.text("babySex");
    info.photoId = object.text("photoId");
    info.photoUrl = object.text("photoUrl");
    info.photoWidth = object.real("photoWidth");
    info.photoHeight = object.real("photoHeight");
    info.messageDate = object.text("messageDate");
    info.friendFrom = object.text("friendFrom");
    info.isFollowed = readInt(object, "isFollowed");
    info.originalTime = object.text("originalTime");
    info.photouserid = object.text("photouserid");
    return info;
}

} // namespace tendril::stored
