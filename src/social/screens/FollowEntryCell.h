#pragma once

#include "browse/AsyncImageView.h"
#include "browse/MyUIButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "social/FollowEntries.h"

#include <functional>
#include <memory>

namespace tendril {

// A row of the follow or fan list: the avatar, the name as a link, the baby's gender icon
// and name, the follow button (tagged with the row) and the separator. Avatar and name
// carry the account for `onOpenUser`; the button calls `onFollowButton`.
class FollowEntryCell : public platform::TableViewCell {
public:
    static constexpr const char* identifier = "FollowEntry";
    static constexpr double rowHeight = 47;
    static constexpr double lastRowHeight = 57;

    FollowEntryCell();
    const char* className() const override { return "FollowEntryCell"; }

    void show(const FollowEntry& entry, int row, bool fanList);

    AsyncImageView& avatar() { return *avatar_; }
    MyUIButton& nameButton() { return *nameButton_; }
    platform::ImageView& genderIcon() { return *gender_; }
    platform::Label& babyName() { return *babyName_; }
    platform::Button& followButton() { return *followButton_; }

    std::function<void(const std::string& userid, const std::string& username)> onOpenUser;
    std::function<void(platform::Button& button)> onFollowButton;

private:
    std::shared_ptr<AsyncImageView> avatar_;
    std::shared_ptr<MyUIButton> nameButton_;
    std::shared_ptr<platform::ImageView> gender_;
    std::shared_ptr<platform::Label> babyName_;
    std::shared_ptr<platform::Button> followButton_;
};

} // namespace tendril
