#pragma once

#include "model/MaybeText.h"

namespace tendril {

// A notice in the message centre (a new follower, a contact who joined, ...).
struct NoticeInfo {
    MaybeText messageId;
    int messageType = 0;
    int isNew = 0;
    MaybeText userId;
    MaybeText userName;
    MaybeText userAvatar;
    MaybeText babyName;
    MaybeText babySex;
    MaybeText photoId;
    MaybeText photoUrl;
    double photoWidth = 0;
    double photoHeight = 0;
    MaybeText messageDate;
    MaybeText friendFrom;
    int isFollowed = 0;
    MaybeText originalTime;
    MaybeText photouserid;
    int total = 0;

    bool operator==(const NoticeInfo&) const = default;
};

} // namespace tendril
