#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/PhotoInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace tendril {

// Which list a detail page pages through: the opener's main list (own photos, or followed
// families' photos), the show feed, a single photo opened from a message, or the photos of
// one other user.
enum class PhotoListKind { MainList = 0, ShowFeed = 1, Message = 2, OtherUser = 3 };

// The own-photo detail page (home page, message centre).
struct MyPhotoDetailRoute {
    std::string photoid;
    std::string userid;
    std::optional<int> pageIndex; // none when opened from a message
    std::optional<std::vector<PhotoInfo>> listData;
    int total = 0;
    std::string uploadflg = "1";
    PhotoListKind interfaceFlg = PhotoListKind::MainList;
};

// The detail page of another family's photo (feeds, message centre, another user's page).
struct AttentionPhotoDetailRoute {
    std::string photoid;
    std::string userid;
    std::optional<int> pageIndex;
    std::optional<std::vector<AttenPhotoInfo>> listData;
    int total = 0;
    PhotoListKind interfaceFlg = PhotoListKind::MainList;
};

} // namespace tendril
