#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/BabyEntity.h"
#include "model/BabyInfo.h"
#include "model/BlessInfo.h"
#include "model/LoginInfo.h"
#include "model/NoticeInfo.h"
#include "model/PhotoBlessInfo.h"
#include "model/PhotoInfo.h"
#include "model/ReplyInfo.h"
#include "net/JsonValue.h"

#include <cstddef>
#include <string>
#include <utility>

namespace tendril {

// Service replies turned into records, each in one place so screens never repeat a key.
// A key the reply lacks leaves its field none; numbers become their decimal text and a
// JSON boolean "true" or "false". Values from the signed-in state (user id, user name,
// the page's baby or feed) are passed in by the caller.
namespace records {

// An element of the photo-list reply "searchresult" on the wall of `babyid`.
PhotoInfo photoInfoFromListItem(const JsonValue& item, const MaybeText& babyid);

// An element of a feed reply "searchresult": item `index` (from 0) of page `page` (from 1)
// of the feed `dataflg`, seen by `viewerUserid`; `total` is the reply's "total".
AttenPhotoInfo attenPhotoInfoFromFeedItem(const JsonValue& item, const MaybeText& viewerUserid,
                                          const std::string& dataflg, int page, std::size_t index,
                                          const JsonValue& total);

// The "photodetail" object of one photo, for the signed-in user's own photo page.
PhotoInfo photoInfoFromDetail(const JsonValue& photodetail, const MaybeText& userid,
                              const MaybeText& username);
// The same object for the page of another user's photo, whose source flag is `dataflg`.
AttenPhotoInfo attenPhotoInfoFromDetail(const JsonValue& photodetail, const MaybeText& viewerUserid,
                                        const std::string& dataflg);

// An element of a photo's blessing list; `total` is the photo's blessing count.
PhotoBlessInfo photoBlessInfoFromItem(const JsonValue& item, const JsonValue& total);
// An element of a blessing's reply list; `blessid` is the blessing that was asked for.
ReplyInfo replyInfoFromItem(const JsonValue& item, const MaybeText& blessid);

// Message centre elements. Here a JSON null gives the empty text, or 0 for numbers, and
// photos wider than 60 points are scaled down to 60.
BlessInfo blessInfoFromMessageItem(const JsonValue& item, const JsonValue& total);
NoticeInfo noticeInfoFromItem(const JsonValue& item, const JsonValue& total);
// The thumbnail size of a message: at most 60 wide, the height scaled with it.
std::pair<double, double> messageThumbnailSize(double width, double height);

// The account after a sign-in with `username` (trimmed) and `password` (as typed).
LoginInfo loginInfoFromReply(const JsonValue& reply, const std::string& username,
                             const std::string& password);
// The account after a registration, with the values typed into the form.
LoginInfo loginInfoFromRegistration(const JsonValue& reply, const std::string& username,
                                    const std::string& password, const std::string& email);
// An element of the family-account list.
LoginInfo loginInfoFromFamilyEntry(const JsonValue& entry);

// The "babyinfo" object of the signed-in user's baby (totals are set by the photo list).
BabyInfo babyInfoFromReply(const JsonValue& babyinfo);
// The "babyinfo" object of another user's baby.
BabyEntity babyEntityFromReply(const JsonValue& babyinfo);

} // namespace records
} // namespace tendril
