/*
 * Implements Database's local store on the managed object context that stack_ provides. Every
 * public method first gets the context and, when there is none, returns an empty result or does
 * nothing. Writes go through upsert (find by key, insert when missing, write every attribute,
 * save), writeText or deleteAll, and each saves right away; a failed save is logged, not returned.
 * Reads use first for one row and page for a sorted page, with an optional total set on each
 * record. A failed fetch or count is logged and yields an empty result. Records are turned into
 * rows and back through stored::write and the stored::read functions.
 */
#include "model/Database.h"

#include "model/StoredRecords.h"
#include "platform/foundation/Log.h"

#include <functional>

namespace tendril {

using platform::FetchRequest;
using platform::ManagedObject;
using platform::ManagedObjectContext;
using platform::StoreValue;
using Objects = ManagedObjectContext::Objects;

namespace {

// Present and non-empty. The delete methods return early without it.
bool given(const MaybeText& key) { return key && !key->empty(); }

// An absent key becomes a default StoreValue instead of stopping the lookup, so reads and upserts
// still run with it.
StoreValue keyValue(const MaybeText& key) { return key ? StoreValue(*key) : StoreValue(); }

Objects fetch(ManagedObjectContext& context, const FetchRequest& request) {
    auto fetched = context.executeFetchRequest(request);
    // A failed fetch is logged with the entity name and returns an empty list, which callers
    // cannot tell apart from no rows.
    if (!fetched) {
        platform::logError("local store fetch from ", request.entityName,
                           " failed: ", fetched.error().message);
        return {};
    }
    return std::move(fetched).value();
}

std::shared_ptr<ManagedObject> first(ManagedObjectContext& context, FetchRequest request) {
    // The request is taken by value, so setting the limit leaves the caller's request unchanged.
    request.limit = 1;
    auto objects = fetch(context, request);
    return objects.empty() ? nullptr : objects.front();
}

void save(ManagedObjectContext& context) {
    // On failure the unsaved changes stay in the context and the caller is not told.
    if (auto saved = context.save(); !saved)
        platform::logError("local store save failed, kept for the next save: ", saved.error().message);
}

// Finds the row by its key or inserts one, sets every attribute from the record and saves.
template <typename Record>
bool upsert(ManagedObjectContext& context, const FetchRequest& key, const Record& info) {
    auto object = first(context, key);
    // Returns true only when a new row had to be inserted.
    bool inserted = !object;
    if (inserted) object = context.insertNewObject(key.entityName);
    stored::write(*object, info);
    save(context);
    return inserted;
}

void deleteAll(ManagedObjectContext& context, FetchRequest request) {
    // Only the objects are needed to delete them, not their attribute values.
    request.includesPropertyValues = false;
    for (const auto& object : fetch(context, request)) context.deleteObject(object);
    save(context);
}

template <typename Record>
std::vector<Record> page(ManagedObjectContext& context, FetchRequest request, int page, int pageSize,
                         Record (*read)(const ManagedObject&),
                         const std::function<void(Record&, std::size_t)>& total) {
    // Pages start at 1, and a lower number returns nothing. For example, with pageSize 20, page 3
    // gives offset 40 and limit 20.
    if (page < 1) return {};
    // The count is taken before the limit and offset are set, so it is the number of all matching
    // rows. When the count fails, the whole page comes back empty.
    auto counted = context.countForFetchRequest(request);
    if (!counted) {
        platform::logError("local store count of ", request.entityName, " failed: ", counted.error().message);
        return {};
    }
    request.limit = static_cast<std::size_t>(pageSize);
    request.offset = static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(page - 1);
    std::vector<Record> records;
    for (const auto& object : fetch(context, request)) {
        records.push_back(read(*object));
        // `total` may be empty (nullptr), and then no record gets a count.
        if (total) total(records.back(), counted.value());
    }
    return records;
}

template <typename Record> void setIntegerTotal(Record& record, std::size_t count) {
    // Narrows the row count to int.
    record.total = static_cast<int>(count);
}

// Counts UTF-8 lead bytes and skips continuation bytes (10xxxxxx). Returns the byte offset where
// the character at that index starts, or text.size() when the text is shorter; for "ab" and index
// 5 that is 2.
std::size_t characterStart(const std::string& text, std::size_t characterIndex) {
    std::size_t seen = 0;
    for (std::size_t byte = 0; byte < text.size(); ++byte) {
        if ((static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80) continue;
        if (seen++ == characterIndex) return byte;
    }
    return text.size();
}

// "2013/05/07 10:20:30" → "2013-05-07 10:20:30": characters 1-4, 6-7 and 9 to the end.
// Counted in characters, so a stray multi-byte character is never cut in half.
void rewriteShootTime(MaybeText& shoottime) {
    if (!shoottime) return;
    const std::string text = *shoottime;
    // Text of fewer than 10 characters is left as it is.
    if (characterStart(text, 9) == text.size()) return;
    auto at = [&](std::size_t character) { return characterStart(text, character); };
    // Characters 4 and 7 (counting from 0) become "-" whatever they were, so "2013/05/07 10:20:30"
    // becomes "2013-05-07 10:20:30", and a value already written with dashes comes out the same.
    shoottime = text.substr(0, at(4)) + "-" + text.substr(at(5), at(7) - at(5)) + "-" + text.substr(at(8));
}

MaybeText readText(ManagedObjectContext* context, FetchRequest request, const char* attribute) {
    // With no context, the result is the same as with no matching row.
    if (context == nullptr) return std::nullopt;
    auto object = first(*context, std::move(request));
    return object ? object->text(attribute) : std::nullopt;
}

// Sets one attribute of the first matching row; a missing row is not created, but the
// context is saved all the same.
void writeText(ManagedObjectContext* context, FetchRequest request, const char* attribute,
               const MaybeText& value) {
    if (context == nullptr) return;
    // When no row matches, nothing is set, but the save below still runs.
    if (auto object = first(*context, std::move(request))) object->setText(attribute, value);
    save(*context);
}

} // namespace

// Account and settings.

void Database::updateLoginInfo(const LoginInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    // Keeps one LoginInfo row per userid and overwrites the attributes of an existing one.
    upsert(*context, FetchRequest("LoginInfo").where("userid", keyValue(info.userid)), info);
}

std::optional<LoginInfo> Database::selectLoginInfo(const MaybeText& userid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return std::nullopt;
    auto object = first(*context, FetchRequest("LoginInfo").where("userid", keyValue(userid)));
    if (!object) return std::nullopt;
    return stored::readLoginInfo(*object);
}

MaybeText Database::getAlbumEncryptionByUserid(const MaybeText& userid) {
    return readText(stack_.managedObjectContext(),
                    FetchRequest("LoginInfo").where("userid", keyValue(userid)), "albumEncryption");
}

void Database::setAlbumEncryptionByUserid(const MaybeText& userid, const MaybeText& encryption) {
    writeText(stack_.managedObjectContext(), FetchRequest("LoginInfo").where("userid", keyValue(userid)),
              "albumEncryption", encryption);
}

MaybeText Database::getBabyidByUserid(const MaybeText& userid) {
    return readText(stack_.managedObjectContext(),
                    FetchRequest("LoginInfo").where("userid", keyValue(userid)), "babyid");
}

void Database::setBabyidByUserid(const MaybeText& userid, const MaybeText& babyid) {
    writeText(stack_.managedObjectContext(), FetchRequest("LoginInfo").where("userid", keyValue(userid)),
              "babyid", babyid);
}

void Database::updateBabyInfo(const BabyInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    // The key fetch has no filter, so this overwrites the first BabyInfo row, whatever its babyid,
    // and inserts only when the entity has no rows.
    upsert(*context, FetchRequest("BabyInfo"), info);
}

std::optional<BabyInfo> Database::selectBabyInfoByBabyid(const MaybeText& babyid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return std::nullopt;
    auto object = first(*context, FetchRequest("BabyInfo").where("babyid", keyValue(babyid)));
    if (!object) return std::nullopt;
    return stored::readBabyInfo(*object);
}

std::optional<BabyInfo> Database::selectBabyInfoByUserid(const MaybeText& userid) {
    // Two steps: find the babyid in LoginInfo, then the baby in BabyInfo. An absent babyid stops
    // here; an empty one still runs the second lookup.
    auto babyid = getBabyidByUserid(userid);
    if (!babyid) return std::nullopt;
    return selectBabyInfoByBabyid(babyid);
}

MaybeText Database::getQualityByUserid(const MaybeText& userid) {
    return readText(stack_.managedObjectContext(), FetchRequest("BabyInfo").where("userid", keyValue(userid)),
                    "photoquality");
}

MaybeText Database::getQualityByBabyid(const MaybeText& babyid) {
    return readText(stack_.managedObjectContext(), FetchRequest("BabyInfo").where("babyid", keyValue(babyid)),
                    "photoquality");
}

void Database::setQualityByUserid(const MaybeText& userid, const MaybeText& quality) {
    writeText(stack_.managedObjectContext(), FetchRequest("BabyInfo").where("userid", keyValue(userid)),
              "photoquality", quality);
}

void Database::setQualityByBabyid(const MaybeText& babyid, const MaybeText& quality) {
    writeText(stack_.managedObjectContext(), FetchRequest("BabyInfo").where("babyid", keyValue(babyid)),
              "photoquality", quality);
}

// Photos.

bool Database::updatePhotoInfo(PhotoInfo& info) {
    // Rewrites the caller's record before the context check, so the caller sees the new shoottime
    // even when nothing is stored. Returns true when a row was inserted.
    rewriteShootTime(info.shoottime);
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return false;
    return upsert(*context, FetchRequest("PhotoInfo").where("photo_id", keyValue(info.photo_id)), info);
}

void Database::deletePhotoInfo(const MaybeText& photo_id) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(photo_id)) return;
    deleteAll(*context, FetchRequest("PhotoInfo").where("photo_id", *photo_id));
}

std::optional<PhotoInfo> Database::selectPhotoInfo(const MaybeText& photo_id) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return std::nullopt;
    auto object = first(*context, FetchRequest("PhotoInfo").where("photo_id", keyValue(photo_id)));
    if (!object) return std::nullopt;
    return stored::readPhotoInfo(*object);
}

std::vector<PhotoInfo> Database::selectPhotoInfoList(int pageNumber, const MaybeText& userid,
                                                     const MaybeText& babyid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    FetchRequest request("PhotoInfo");
    // babyid wins over userid. With neither given, every stored photo is paged, newest shoottime
    // first.
    if (given(babyid)) {
        request.where("babyid", *babyid);
    } else if (given(userid)) {
        request.where("userid", *userid);
    }
    request.sortedBy("shoottime", false);
    return page<PhotoInfo>(*context, request, pageNumber, photoPageSize, stored::readPhotoInfo, nullptr);
}

void Database::updateAttenPhotoInfo(const AttenPhotoInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    FetchRequest key("AttenPhotoInfo");
    // Photos opened from a message ("2") are keyed by photo_id; feed photos are keyed by their
    // place in the feed (rownum) and the feed's flag.
    if (info.dataflg == "2") {
        key.where("photo_id", keyValue(info.photo_id));
    } else {
        key.where("rownum", std::int64_t{info.rownum}).where("dataflg", keyValue(info.dataflg));
    }
    auto object = first(*context, key);
    // The feed moved on since this page was fetched: keep the photo already at that place.
    if (object && object->text("photo_id") != info.photo_id) return;
    // A new row is inserted only when nothing is at that key. A matching row with the same
    // photo_id is overwritten.
    if (!object) object = context->insertNewObject("AttenPhotoInfo");
    stored::write(*object, info);
    save(*context);
}

void Database::deleteAttenPhotoInfo(const MaybeText& dataflg) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(dataflg)) return;
    // Deletes one whole feed, every row with that flag.
    deleteAll(*context, FetchRequest("AttenPhotoInfo").where("dataflg", *dataflg));
}

std::optional<AttenPhotoInfo> Database::selectAttenPhotoInfo(const MaybeText& photo_id) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return std::nullopt;
    auto object = first(*context, FetchRequest("AttenPhotoInfo").where("photo_id", keyValue(photo_id)));
    if (!object) return std::nullopt;
    return stored::readAttenPhotoInfo(*object);
}

std::vector<AttenPhotoInfo> Database::selectAttenPhotoInfoList(int pageNumber, const MaybeText& dataflg) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    auto request =
        FetchRequest("AttenPhotoInfo").where("dataflg", keyValue(dataflg)).sortedBy("rownum", true);
    return page<AttenPhotoInfo>(*context, request, pageNumber, photoPageSize, stored::readAttenPhotoInfo,
                                setIntegerTotal<AttenPhotoInfo>);
}

// Blessings, replies and messages.

bool Database::updateBlessInfo(const PhotoBlessInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return false;
    // Keyed by photo and blessing together. Returns true when a row was inserted.
    return upsert(*context,
                  FetchRequest("PhotoBlessInfo")
                      .where("photoid", keyValue(info.photoid))
                      .where("blessid", keyValue(info.blessid)),
                  info);
}

void Database::deleteBlessInfo(const MaybeText& photoid, const MaybeText& blessid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(photoid)) return;
    auto request = FetchRequest("PhotoBlessInfo").where("photoid", *photoid);
    // Without a blessid, every blessing of the photo is deleted.
    if (given(blessid)) request.where("blessid", *blessid);
    deleteAll(*context, request);
}

std::vector<PhotoBlessInfo> Database::selectBlessInfoList(int pageNumber, const MaybeText& photoid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    auto request =
        FetchRequest("PhotoBlessInfo").where("photoid", keyValue(photoid)).sortedBy("blessdate", false);
    // Newest first by blessdate. Here the total is written as decimal text.
    return page<PhotoBlessInfo>(
        *context, request, pageNumber, messagePageSize, stored::readPhotoBlessInfo,
        [](PhotoBlessInfo& info, std::size_t count) { info.total = std::to_string(count); });
}

void Database::updateReplyInfo(const ReplyInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    upsert(*context,
           FetchRequest("ReplyInfo")
               .where("photoid", keyValue(info.photoid))
               .where("blessid", keyValue(info.blessid))
               .where("replyid", keyValue(info.replyid)),
           info);
}

void Database::deleteReplyInfo(const MaybeText& photoid, const MaybeText& blessid, const MaybeText& replyid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(photoid)) return;
    // A reply is only ever named together with its blessing.
    if (given(replyid) && !given(blessid)) return;
    // A photoid alone deletes all the photo's replies. Adding a blessid limits the delete to that
    // blessing, and adding a replyid too deletes one reply.
    auto request = FetchRequest("ReplyInfo").where("photoid", *photoid);
    if (given(blessid)) request.where("blessid", *blessid);
    if (given(replyid)) request.where("replyid", *replyid);
    deleteAll(*context, request);
}

std::vector<ReplyInfo> Database::selectReplyInfoList(const MaybeText& photoid, const MaybeText& blessid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    // Returns every reply of one blessing, oldest first by blessdate, with no paging and no total.
    auto request = FetchRequest("ReplyInfo")
                       .where("photoid", keyValue(photoid))
                       .where("blessid", keyValue(blessid))
                       .sortedBy("blessdate", true);
    std::vector<ReplyInfo> replies;
    for (const auto& object : fetch(*context, request)) replies.push_back(stored::readReplyInfo(*object));
    return replies;
}

void Database::updateMessageInfo(const BlessInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    // Always inserts, with no key lookup, so storing the same message twice gives two rows;
    // deleteMessageInfo then removes every row with that blessid.
    stored::write(*context->insertNewObject("MessageInfo"), info);
    save(*context);
}

void Database::deleteMessageInfo(const MaybeText& blessid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(blessid)) return;
    deleteAll(*context, FetchRequest("MessageInfo").where("blessid", *blessid));
}

void Database::deleteMessageInfoByMessageid(const MaybeText& messageid) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(messageid)) return;
    deleteAll(*context, FetchRequest("MessageInfo").where("messageid", *messageid));
}

std::vector<BlessInfo> Database::selectMessageInfoList(int pageNumber) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    // Newest first by originalTime, with the total row count on each record.
    return page<BlessInfo>(*context, FetchRequest("MessageInfo").sortedBy("originalTime", false), pageNumber,
                           messagePageSize, stored::readBlessInfo, setIntegerTotal<BlessInfo>);
}

void Database::updateNoticeInfo(const NoticeInfo& info) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return;
    // Keyed by messageId, so the same notice stored again overwrites its row.
    upsert(*context, FetchRequest("NoticeInfo").where("messageId", keyValue(info.messageId)), info);
}

void Database::deleteNoticeInfo(const MaybeText& messageId) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr || !given(messageId)) return;
    deleteAll(*context, FetchRequest("NoticeInfo").where("messageId", *messageId));
}

std::vector<NoticeInfo> Database::selectNoticeInfoList(int pageNumber) {
    auto* context = stack_.managedObjectContext();
    if (context == nullptr) return {};
    return page<NoticeInfo>(*context, FetchRequest("NoticeInfo").sortedBy("originalTime", false), pageNumber,
                            messagePageSize, stored::readNoticeInfo, setIntegerTotal<NoticeInfo>);
}

void Database::clearAllMessages(std::string_view entityName) {
    auto* context = stack_.managedObjectContext();
    // An entity name the model does not know does nothing; otherwise every row of that entity is
    // deleted.
    if (context == nullptr || context->coordinator().model().entityNamed(entityName) == nullptr) return;
    deleteAll(*context, FetchRequest(std::string(entityName)));
}

} // namespace tendril
