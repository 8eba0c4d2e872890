#pragma once

#include "JsonText.h"
#include "ServiceContext.h"
#include "net/JsonValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tendril::service {

// Lookups and reply pieces that several endpoint families share: accounts, babies,
// families, album privacy, photos as list items, notices.

struct UserRow {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string avatar; // file name, may be empty
    std::string mobile;
    int mobileStatus = 0;
    bool albumPrivate = false;
};

struct BabyRow {
    std::int64_t id = 0;
    std::int64_t userid = 0;
    std::string nickname, birthday, gender, province, city, birthheight, birthweight, photo, photoSmall,
        quality;
};

std::optional<UserRow> findUser(Connection& db, std::int64_t id);
std::optional<UserRow> findUserByName(Connection& db, std::string_view username);
std::optional<BabyRow> findBaby(Connection& db, std::int64_t userid);

// The account's picture: its own avatar, else its baby's head image, else empty.
std::string avatarUrl(const ServiceContext& context, Connection& db, std::int64_t userid);

// The owner account of the family `userid` belongs to (itself when in no family).
std::int64_t familyOwner(Connection& db, std::int64_t userid);
bool sameFamily(Connection& db, std::int64_t a, std::int64_t b);
// Whether `viewer` may see the photos of `owner`: always for the owner and the family,
// for anybody else only while the album is public.
bool canViewAlbum(Connection& db, std::int64_t viewer, std::int64_t owner);
bool follows(Connection& db, std::int64_t userid, std::int64_t attentuid);

// The columns every photo query selects, in the order photoFields() reads them.
extern const char* const photoColumns;
// One photo as the lists and feeds send it (keys of every photo list and feed), handed to
// `text(key, value)` and `count(key, value)` in order, so a JsonValue and written JSON
// text are filled from the same place.
template <typename Text, typename Count>
void photoFields(const ServiceContext& context, const Statement& row, Text text, Count count);
JsonValue photoItem(const ServiceContext& context, const Statement& row);
void writePhotoItem(JsonText& out, const ServiceContext& context, const Statement& row);

// Notice types of the message centre.
enum NoticeType { contactStartedNotice = 1, newFanNotice = 2, likedNotice = 3, featuredNotice = 4 };
void addNotice(Connection& db, std::int64_t userid, int type, std::int64_t fromuid, std::int64_t photoid,
               int source = 0);

// Tells the families who have this parent's verified number in their phone book that the
// parent keeps a diary now (once per family); called when the baby profile is created and
// when a number is verified.
void announceDiary(Connection& db, std::int64_t userid);

// "male" or "female"; anything else becomes "female" as the client reads it.
std::string normalisedGender(std::string_view gender);

} // namespace tendril::service
