#pragma once

#include "browse/AsyncImageView.h"
#include "browse/MyUIButton.h"
#include "model/NoticeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril {

// A row of the notice list ("CellNotice") on the "k4" card. New fans and friends who
// started a diary show the person (avatar, name, the notice's text, the baby) with the
// date, where they come from and a follow button; likes, the show feed and types this
// version does not know show their text with the photo's thumbnail and the date.
//
// The row only reports what was touched, and whether that touch marks the notices read
// (the follow button and a like's name button do not); the screen acts.
class NoticeMessageCell : public platform::TableViewCell {
public:
    static constexpr const char* identifier = "CellNotice";

    NoticeMessageCell();
    const char* className() const override { return "NoticeMessageCell"; }

    void show(const NoticeInfo& notice);

    std::function<void(std::string userid, std::string username, bool marksRead)> onUser;
    std::function<void(std::string photouserid, std::string photoid)> onPhoto;
    std::function<void(platform::Button& button, std::string userid)> onFollow;

    AsyncImageView& avatar() { return *avatar_; }
    MyUIButton& nameButton() { return *name_; }
    platform::Label& noticeLabel() { return *notice_; }
    platform::Label& babyName() { return *babyName_; }
    platform::ImageView& babySex() { return *babySex_; }
    platform::Label& sourceLabel() { return *source_; }
    platform::Label& dateLabel() { return *date_; }
    platform::Button& followButton() { return *follow_; }
    // The photo's thumbnail, which opens the photo.
    AsyncImageView& thumbnail() { return *thumbnail_; }
    platform::ImageView& newMark() { return *newMark_; }
    // Shows the follow button as followed: "已关注" in light grey, no picture, no action.
    static void showFollowed(platform::Button& button);

private:
    void showPerson(const NoticeInfo& notice);
    void showPhoto(const NoticeInfo& notice);

    std::shared_ptr<platform::ImageView> cardTop_;
    std::shared_ptr<platform::ImageView> cardCenter_;
    std::shared_ptr<platform::ImageView> cardFoot_;
    std::shared_ptr<AsyncImageView> avatar_;
    std::shared_ptr<MyUIButton> name_;
    std::shared_ptr<platform::Label> notice_;
    std::shared_ptr<platform::ImageView> babySex_;
    std::shared_ptr<platform::Label> babyName_;
    std::shared_ptr<platform::Label> source_;
    std::shared_ptr<platform::Label> date_;
    std::shared_ptr<platform::Button> follow_;
    std::shared_ptr<AsyncImageView> thumbnail_;
    std::shared_ptr<platform::ImageView> newMark_;
    std::string followUserid_;
    std::string photoUserid_;
    std::string photoid_;
    bool nameMarksRead_ = true;
};

} // namespace tendril
