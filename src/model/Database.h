#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/BabyInfo.h"
#include "model/BlessInfo.h"
#include "model/LoginInfo.h"
#include "model/NoticeInfo.h"
#include "model/PhotoBlessInfo.h"
#include "model/PhotoInfo.h"
#include "model/ReplyInfo.h"
#include "model/StoreStack.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tendril {

// The only way into the local store. Screens write what the service returned and read it
// back to draw, at once or without network. Every write saves the context before it
// returns; a failed save is logged and its changes wait for the next save. Reads answer
// new records owned by the caller; a failing read answers none or an empty list. Nothing
// here reports an error to the user.
//
// A key argument counts as given when it holds a non-empty text. Deletes whose key is not
// given delete nothing, so a missing identifier can never empty a whole table.
//
// Paged reads give every record of the page, in the classes that have one, a `total`
// equal to the number of rows the read matches. Pages count from 1.
//
// The "LoginInfo" rows never hold the password: it is kept in the keychain (user defaults
// "password"), and records read back have none there.
//
// Main thread only, like the context it works on.
class Database {
public:
    explicit Database(StoreStack& stack) : stack_(stack) {}

    // Account and settings.
    void updateLoginInfo(const LoginInfo& info);
    std::optional<LoginInfo> selectLoginInfo(const MaybeText& userid);
    MaybeText getAlbumEncryptionByUserid(const MaybeText& userid);
    void setAlbumEncryptionByUserid(const MaybeText& userid, const MaybeText& encryption);
    MaybeText getBabyidByUserid(const MaybeText& userid);
    void setBabyidByUserid(const MaybeText& userid, const MaybeText& babyid);
    // Overwrites the single "BabyInfo" row, whatever baby it held.
    void updateBabyInfo(const BabyInfo& info);
    std::optional<BabyInfo> selectBabyInfoByBabyid(const MaybeText& babyid);
    std::optional<BabyInfo> selectBabyInfoByUserid(const MaybeText& userid);
    MaybeText getQualityByUserid(const MaybeText& userid);
    MaybeText getQualityByBabyid(const MaybeText& babyid);
    void setQualityByUserid(const MaybeText& userid, const MaybeText& quality);
    void setQualityByBabyid(const MaybeText& babyid, const MaybeText& quality);

    // Photos. updatePhotoInfo answers true when it inserted a row; it first rewrites a
    // `shoottime` of 10 or more characters to dashes after the year and the month, in the
    // record as well.
    bool updatePhotoInfo(PhotoInfo& info);
    void deletePhotoInfo(const MaybeText& photo_id);
    std::optional<PhotoInfo> selectPhotoInfo(const MaybeText& photo_id);
    // The baby's photos when `babyid` is given, else the user's, else all; newest shooting
    // time first, 20 a page.
    std::vector<PhotoInfo> selectPhotoInfoList(int page, const MaybeText& userid, const MaybeText& babyid);
    // A row at the record's place that holds another photo is left alone.
    void updateAttenPhotoInfo(const AttenPhotoInfo& info);
    void deleteAttenPhotoInfo(const MaybeText& dataflg);
    std::optional<AttenPhotoInfo> selectAttenPhotoInfo(const MaybeText& photo_id);
    std::vector<AttenPhotoInfo> selectAttenPhotoInfoList(int page, const MaybeText& dataflg);

    // Blessings, replies and messages.
    bool updateBlessInfo(const PhotoBlessInfo& info);
    void deleteBlessInfo(const MaybeText& photoid, const MaybeText& blessid);
    std::vector<PhotoBlessInfo> selectBlessInfoList(int page, const MaybeText& photoid);
    void updateReplyInfo(const ReplyInfo& info);
    void deleteReplyInfo(const MaybeText& photoid, const MaybeText& blessid, const MaybeText& replyid);
    std::vector<ReplyInfo> selectReplyInfoList(const MaybeText& photoid, const MaybeText& blessid);
    void updateMessageInfo(const BlessInfo& info);
    void deleteMessageInfo(const MaybeText& blessid);
    // One received message: several replies to the same blessing share its `blessid`.
    void deleteMessageInfoByMessageid(const MaybeText& messageid);
    std::vector<BlessInfo> selectMessageInfoList(int page);
    void updateNoticeInfo(const NoticeInfo& info);
    void deleteNoticeInfo(const MaybeText& messageId);
    std::vector<NoticeInfo> selectNoticeInfoList(int page);
    void clearAllMessages(std::string_view entityName);

    static constexpr int photoPageSize = 20;
    static constexpr int messagePageSize = 10;

private:
    StoreStack& stack_;
};

} // namespace tendril
