#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/BabyInfo.h"
#include "model/BlessInfo.h"
#include "model/LoginInfo.h"
#include "model/NoticeInfo.h"
#include "model/PhotoBlessInfo.h"
#include "model/PhotoInfo.h"
#include "model/ReplyInfo.h"
#include "platform/store/ManagedObject.h"

namespace tendril::stored {

// How each record sits in its entity: `write` sets every attribute of the entity from the
// record, `read` builds a new record from a row. Fields the entity does not hold stay at
// their defaults. Only Database uses these.

void write(platform::ManagedObject& object, const LoginInfo& info);
void write(platform::ManagedObject& object, const BabyInfo& info);
void write(platform::ManagedObject& object, const PhotoInfo& info);
void write(platform::ManagedObject& object, const AttenPhotoInfo& info);
void write(platform::ManagedObject& object, const PhotoBlessInfo& info);
void write(platform::ManagedObject& object, const ReplyInfo& info);
void write(platform::ManagedObject& object, const BlessInfo& info);
void write(platform::ManagedObject& object, const NoticeInfo& info);

LoginInfo readLoginInfo(const platform::ManagedObject& object);
BabyInfo readBabyInfo(const platform::ManagedObject& object);
PhotoInfo readPhotoInfo(const platform::ManagedObject& object);
AttenPhotoInfo readAttenPhotoInfo(const platform::ManagedObject& object);
PhotoBlessInfo readPhotoBlessInfo(const platform::ManagedObject& object);
ReplyInfo readReplyInfo(const platform::ManagedObject& object);
BlessInfo readBlessInfo(const platform::ManagedObject& object);
NoticeInfo readNoticeInfo(const platform::ManagedObject& object);

} // namespace tendril::stored
