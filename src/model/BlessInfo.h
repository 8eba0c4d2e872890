/*
 * One blessing received in the message centre: who blessed which photo with what text, when, the
 * photo's id, url and size, an optional response and its author, the reply count, and the row
 * flags isNew and total.
 */
#pragma once

#include "model/MaybeText.h"

namespace tendril {

// A received blessing in the message centre (stored as "MessageInfo").
struct BlessInfo {
    MaybeText messageid;
    MaybeText blessid;
    MaybeText userid;
    MaybeText username;
    MaybeText avater;
    MaybeText desc;
    MaybeText blesstime;
    MaybeText originalTime;
    MaybeText photo_id;
    MaybeText photo_url;
    double photo_width = 0;
    double photo_height = 0;
    MaybeText photouserid;
    MaybeText response_type;
    MaybeText response_desc;
    int isNew = 0;
    int total = 0;
    MaybeText response_userid;
    MaybeText response_username;
    MaybeText response_avater;
    MaybeText response_time;
    MaybeText msgflg;
    MaybeText replynum;

    bool operator==(const BlessInfo&) const = default;
};

} // namespace tendril
