/*
 * Maps each model record to and from a managed object of its entity. Text fields go through one
 * table per record of attribute names and member pointers, which writeTexts and readTexts walk.
 * The few integer and float fields are set and read by name after the table. Each read starts from
 * a default-constructed record, so any member without a row or a named attribute keeps its
 * default; ReplyInfo's displayHeight is one such member.
 */
#include "model/StoredRecords.h"

namespace tendril::stored {

using platform::ManagedObject;

namespace {

// Reads an integer attribute and converts it to int for the integer fields read below: rownum,
// isNew, messageType and isFollowed.
int readInt(const ManagedObject& object, const char* attribute) {
    return static_cast<int>(object.integer(attribute));
}

// A record's text attributes: the attribute name (the service's key) and the member that
// holds it. One table per record serves both directions, so the two cannot drift apart.
template <typename Record> struct TextAttribute {
    const char* name;
    // A pointer to a member, applied with .*, so one table reaches the same field of any record of
    // that type.
    MaybeText Record::*member;
};

// Copies every listed member into its attribute, in table order. Count is deduced from the array
// reference, so adding a row to a table needs no other change here.
template <typename Record, std::size_t Count>
void writeTexts(ManagedObject& object, const Record& info, const TextAttribute<Record> (&attributes)[Count]) {
    for (const auto& attribute : attributes) object.setText(attribute.name, info.*attribute.member);
}

// The reverse walk. Each member is overwritten with object.text for its attribute, so the record
// holds exactly what the row has for those names.
template <typename Record, std::size_t Count>
void readTexts(const ManagedObject& object, Record& info, const TextAttribute<Record> (&attributes)[Count]) {
    for (const auto& attribute : attributes) info.*attribute.member = object.text(attribute.name);
}

// The LoginInfo entity also has a "password" attribute. It is left out of this table on purpose,
// so it is never read into the record; write clears it separately.
constexpr TextAttribute<LoginInfo> loginInfoTexts[] = {
    {"sid", &LoginInfo::sid},           {"userid", &LoginInfo::userid},
    {"username", &LoginInfo::username}, {"avater", &LoginInfo::avater},
    {"email", &LoginInfo::email},       {"albumEncryption", &LoginInfo::albumEncryption},
    {"mobile", &LoginInfo::mobile},     {"status", &LoginInfo::status},
    {"babyid", &LoginInfo::babyid},
};

// Covers all thirteen attributes of the BabyInfo entity, so write sets every one and read fills
// every member the entity knows.
constexpr TextAttribute<BabyInfo> babyInfoTexts[] = {
    {"babyid", &BabyInfo::babyid},           {"nickname", &BabyInfo::nickname},
    {"birthday", &BabyInfo::birthday},       {"gender", &BabyInfo::gender},
    {"province", &BabyInfo::province},       {"city", &BabyInfo::city},
    {"birthheight", &BabyInfo::birthheight}, {"birthweight", &BabyInfo::birthweight},
    {"photourl", &BabyInfo::photourl},       {"photototal", &BabyInfo::photototal},
    {"blesstotal", &BabyInfo::blesstotal},   {"photoquality", &BabyInfo::photoquality},
    {"userid", &BabyInfo::userid},
};

// Nineteen rows, one for each PhotoInfo attribute. Counts such as viewnum and sizes such as
// size_width travel as text, because the entity declares them as text.
constexpr TextAttribute<PhotoInfo> photoInfoTexts[] = {
    {"babyid", &PhotoInfo::babyid},
    {"photo_id", &PhotoInfo::photo_id},
    {"photo_name", &PhotoInfo::photo_name},
    {"small_photo_name", &PhotoInfo::small_photo_name},
    {"desc", &PhotoInfo::desc},
    {"shootplace", &PhotoInfo::shootplace},
    {"shoottime", &PhotoInfo::shoottime},
    {"viewnum", &PhotoInfo::viewnum},
    {"likenum", &PhotoInfo::likenum},
    {"blessnum", &PhotoInfo::blessnum},
    {"size_width", &PhotoInfo::size_width},
    {"size_height", &PhotoInfo::size_height},
    {"updatedate", &PhotoInfo::updatedate},
    {"uploadflg", &PhotoInfo::uploadflg},
    {"source", &PhotoInfo::source},
    {"userid", &PhotoInfo::userid},
    {"username", &PhotoInfo::username},
    {"userphotourl", &PhotoInfo::userphotourl},
    {"createdate", &PhotoInfo::createdate},
};

// Holds the entity's 22 text attributes. rownum, the entity's one integer attribute, is written
// and read by name after the table.
constexpr TextAttribute<AttenPhotoInfo> attenPhotoInfoTexts[] = {
    {"userid", &AttenPhotoInfo::userid},
    {"photo_id", &AttenPhotoInfo::photo_id},
    {"photo_name", &AttenPhotoInfo::photo_name},
    {"small_photo_name", &AttenPhotoInfo::small_photo_name},
    {"desc", &AttenPhotoInfo::desc},
    {"shootplace", &AttenPhotoInfo::shootplace},
    {"shoottime", &AttenPhotoInfo::shoottime},
    {"viewnum", &AttenPhotoInfo::viewnum},
    {"likenum", &AttenPhotoInfo::likenum},
    {"blessnum", &AttenPhotoInfo::blessnum},
    {"size_width", &AttenPhotoInfo::size_width},
    {"size_height", &AttenPhotoInfo::size_height},
    {"updatedate", &AttenPhotoInfo::updatedate},
    {"owner_userid", &AttenPhotoInfo::owner_userid},
    {"owner_username", &AttenPhotoInfo::owner_username},
    {"owner_avater", &AttenPhotoInfo::owner_avater},
    {"dataflg", &AttenPhotoInfo::dataflg},
    {"diffdate", &AttenPhotoInfo::diffdate},
    {"diffdate2", &AttenPhotoInfo::diffdate2},
    {"source", &AttenPhotoInfo::source},
    {"babyname", &AttenPhotoInfo::babyname},
    {"createdate", &AttenPhotoInfo::createdate},
};

// replyblessnum and total are counts, but they are kept as text like every other attribute of this
// entity.
constexpr TextAttribute<PhotoBlessInfo> photoBlessInfoTexts[] = {
    {"replyblessnum", &PhotoBlessInfo::replyblessnum},
    {"blessid", &PhotoBlessInfo::blessid},
    {"userid", &PhotoBlessInfo::userid},
    {"username", &PhotoBlessInfo::username},
    {"blessdesc", &PhotoBlessInfo::blessdesc},
    {"blessdate", &PhotoBlessInfo::blessdate},
    {"difftime", &PhotoBlessInfo::difftime},
    {"photoid", &PhotoBlessInfo::photoid},
    {"photourl", &PhotoBlessInfo::photourl},
    {"avatar", &PhotoBlessInfo::avatar},
    {"total", &PhotoBlessInfo::total},
};

// displayHeight has no row and no attribute, so it is never stored and always reads back as 0.
constexpr TextAttribute<ReplyInfo> replyInfoTexts[] = {
    {"replyid", &ReplyInfo::replyid},
    {"userid", &ReplyInfo::userid},
    {"username", &ReplyInfo::username},
    {"replyuid", &ReplyInfo::replyuid},
    {"replyusername", &ReplyInfo::replyusername},
    {"replyblessdesc", &ReplyInfo::replyblessdesc},
    {"blessdate", &ReplyInfo::blessdate},
    {"difftime", &ReplyInfo::difftime},
    {"photoid", &ReplyInfo::photoid},
    {"photourl", &ReplyInfo::photourl},
    {"avatar", &ReplyInfo::avatar},
    {"blessid", &ReplyInfo::blessid},
};

// The names match the text attributes of the MessageInfo entity in TendrilModel.cpp. photo_width,
// photo_height and isNew, its non-text attributes, are handled after the table.
constexpr TextAttribute<BlessInfo> blessInfoTexts[] = {
    {"messageid", &BlessInfo::messageid},
    {"photo_id", &BlessInfo::photo_id},
    {"photo_url", &BlessInfo::photo_url},
    {"blessid", &BlessInfo::blessid},
    {"userid", &BlessInfo::userid},
    {"username", &BlessInfo::username},
    {"avater", &BlessInfo::avater},
    {"blesstime", &BlessInfo::blesstime},
    {"desc", &BlessInfo::desc},
    {"response_userid", &BlessInfo::response_userid},
    {"response_username", &BlessInfo::response_username},
    {"response_avater", &BlessInfo::response_avater},
    {"response_time", &BlessInfo::response_time},
    {"response_desc", &BlessInfo::response_desc},
    {"response_type", &BlessInfo::response_type},
    {"photouserid", &BlessInfo::photouserid},
    {"originalTime", &BlessInfo::originalTime},
};

// These names are camelCase, unlike the other tables, because the NoticeInfo entity's attributes
// are named that way; a row here must match the entity's spelling exactly.
constexpr TextAttribute<NoticeInfo> noticeInfoTexts[] = {
    {"messageId", &NoticeInfo::messageId},       {"userId", &NoticeInfo::userId},
    {"userName", &NoticeInfo::userName},         {"userAvatar", &NoticeInfo::userAvatar},
    {"babyName", &NoticeInfo::babyName},         {"babySex", &NoticeInfo::babySex},
    {"photoId", &NoticeInfo::photoId},           {"photoUrl", &NoticeInfo::photoUrl},
    {"messageDate", &NoticeInfo::messageDate},   {"friendFrom", &NoticeInfo::friendFrom},
    {"originalTime", &NoticeInfo::originalTime}, {"photouserid", &NoticeInfo::photouserid},
};

} // namespace

// The table fills every text attribute except password. Password is then cleared on every write,
// so no row written through here keeps one.
void write(ManagedObject& object, const LoginInfo& info) {
    writeTexts(object, info, loginInfoTexts);
    // The password lives in the keychain only (user defaults "password").
    object.setText("password", std::nullopt);
}

// Password has no row in the table, so the record's other fields come back and no password is
// read.
LoginInfo readLoginInfo(const ManagedObject& object) {
    LoginInfo info;
    readTexts(object, info, loginInfoTexts);
    return info;
}

void write(ManagedObject& object, const BabyInfo& info) { writeTexts(object, info, babyInfoTexts); }

BabyInfo readBabyInfo(const ManagedObject& object) {
    BabyInfo info;
    readTexts(object, info, babyInfoTexts);
    return info;
}

void write(ManagedObject& object, const PhotoInfo& info) { writeTexts(object, info, photoInfoTexts); }

PhotoInfo readPhotoInfo(const ManagedObject& object) {
    PhotoInfo info;
    readTexts(object, info, photoInfoTexts);
    return info;
}

// rownum is written as an integer, matching the entity. It is also the second column of the
// entity's (dataflg, rownum) index.
void write(ManagedObject& object, const AttenPhotoInfo& info) {
    writeTexts(object, info, attenPhotoInfoTexts);
    object.setInteger("rownum", info.rownum);
}

AttenPhotoInfo readAttenPhotoInfo(const ManagedObject& object) {
    AttenPhotoInfo info;
    readTexts(object, info, attenPhotoInfoTexts);
    // The same attribute name as in write. A change to one side must be made on the other as well.
    info.rownum = readInt(object, "rownum");
    return info;
}

void write(ManagedObject& object, const PhotoBlessInfo& info) {
    writeTexts(object, info, photoBlessInfoTexts);
}

PhotoBlessInfo readPhotoBlessInfo(const ManagedObject& object) {
    PhotoBlessInfo info;
    readTexts(object, info, photoBlessInfoTexts);
    return info;
}

void write(ManagedObject& object, const ReplyInfo& info) { writeTexts(object, info, replyInfoTexts); }

ReplyInfo readReplyInfo(const ManagedObject& object) {
    ReplyInfo info;
    readTexts(object, info, replyInfoTexts);
    return info;
}

// The width and height go in as the entity's float type and isNew as an integer, after the
// seventeen text attributes.
void write(ManagedObject& object, const BlessInfo& info) {
    writeTexts(object, info, blessInfoTexts);
    object.setReal("photo_width", info.photo_width);
    object.setReal("photo_height", info.photo_height);
    object.setInteger("isNew", info.isNew);
}

// The exact mirror of write: the table, then the three non-text attributes by the same names.
BlessInfo readBlessInfo(const ManagedObject& object) {
    BlessInfo info;
    readTexts(object, info, blessInfoTexts);
    info.photo_width = object.real("photo_width");
    info.photo_height = object.real("photo_height");
    info.isNew = readInt(object, "isNew");
    return info;
}

// Five non-text attributes follow the table: messageType, isNew and isFollowed as integers, and
// photoWidth and photoHeight as floats. Together with the twelve text rows they make all seventeen
// attributes of the entity.
void write(ManagedObject& object, const NoticeInfo& info) {
    writeTexts(object, info, noticeInfoTexts);
    object.setInteger("messageType", info.messageType);
    object.setInteger("isNew", info.isNew);
    object.setReal("photoWidth", info.photoWidth);
    object.setReal("photoHeight", info.photoHeight);
    object.setInteger("isFollowed", info.isFollowed);
}

// Reads back the same five non-text attributes that write sets, under the same names, so a write
// followed by a read keeps those fields.
NoticeInfo readNoticeInfo(const ManagedObject& object) {
    NoticeInfo info;
    readTexts(object, info, noticeInfoTexts);
    info.messageType = readInt(object, "messageType");
    info.isNew = readInt(object, "isNew");
    info.photoWidth = object.real("photoWidth");
    info.photoHeight = object.real("photoHeight");
    info.isFollowed = readInt(object, "isFollowed");
    return info;
}

} // namespace tendril::stored
