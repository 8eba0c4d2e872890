/*
 * Builds one list row's subviews once, in the constructor, and fills them again from a
 * `FollowEntry` in `show` each time the table hands the row out. The avatar and the name button
 * hold the account they show, so a tap on either calls `onOpenUser` with that account without
 * asking the controller. The follow button passes itself to `onFollowButton`, and its tag is the
 * row, which is how a handler finds the entry. `followButtonLook` picks the button's title and
 * whether it offers following.
 */
#include "social/screens/FollowEntryCell.h"

#include "platform/graphics/TextMetrics.h"

namespace tendril {

using namespace platform;

namespace {

constexpr double nameX = 39.5;
const Color linkColor = Color::rgb(228, 104, 99);

} // namespace

// The reuse identifier is the class's `identifier`, so the table can dequeue this row type by that
// name.
FollowEntryCell::FollowEntryCell() : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clear());
    View& content = contentView();
    content.setBackgroundColor(Color::clear());

    avatar_ = std::make_shared<AsyncImageView>(Rect{0, 0, 32, 32});
    avatar_->setCornerRadius(6);
    avatar_->setClipsToBounds(true);
    // The handlers capture `this`, so they run only while the cell lives; nothing happens if no
    // callback was set.
    avatar_->onTap = [this] {
        if (onOpenUser) onOpenUser(avatar_->userid(), avatar_->username());
    };
    content.addSubview(avatar_);

    nameButton_ = std::make_shared<MyUIButton>(Rect{nameX, 0, 0, 15});
    nameButton_->titleLabel().setFont(Font::systemFont(13));
    nameButton_->setTitleColor(linkColor);
    nameButton_->setTitleColor(Color::rgb(180, 70, 66), ControlState::Highlighted);
    nameButton_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    nameButton_->onTap = [this] {
        if (onOpenUser) onOpenUser(nameButton_->userid(), nameButton_->username());
    };
    content.addSubview(nameButton_);

    gender_ = std::make_shared<ImageView>(Rect{nameX, 18, 16, 16});
    content.addSubview(gender_);

    babyName_ = std::make_shared<Label>(Rect{60, 18, 170, 16});
    babyName_->setFont(Font::systemFont(12));
    babyName_->setTextColor(Color::white(0.2));
    babyName_->setBackgroundColor(Color::clear());
    content.addSubview(babyName_);

    followButton_ = std::make_shared<Button>(Rect{238, 0, 60, 23});
    followButton_->titleLabel().setFont(Font::systemFont(12));
    followButton_->setBackgroundImageNamed("btn05.png");
    followButton_->setBackgroundImageNamed("btn05_h.png", ControlState::Highlighted);
    // A named picture gets the button's height as its place; the 12-point "+" keeps its size.
    constexpr double plusMargin = (23 - 12) / 2.0;
    followButton_->setImageEdgeInsets({plusMargin, plusMargin, plusMargin, plusMargin});
    followButton_->onTap = [this] {
        if (onFollowButton) onFollowButton(*followButton_);
    };
    content.addSubview(followButton_);

    content.addSubview(std::make_shared<ImageView>(Rect{0, 42, 300, 2}, "line.png"));
}

void FollowEntryCell::show(const FollowEntry& entry, int row, bool fanList) {
    avatar_->setUserid(entry.userid);
    avatar_->setUsername(entry.username);
    // The picture is reloaded only when the account's reference differs from the one already
    // shown, so showing the same row again keeps its image. An empty reference always takes this
    // branch.
    if (avatar_->reference() != entry.avatar || entry.avatar.empty()) {
        // A reused row drops the picture of the account it showed before.
        avatar_->showPicture(nullptr);
        avatar_->loadImage(entry.avatar);
    }

    nameButton_->setUserid(entry.userid);
    nameButton_->setUsername(entry.username);
    nameButton_->setTitle(entry.username);
    const double width = TextMetrics::measure(entry.username, Font::systemFont(13)).width;
    // The width is clamped to 238 − 39.5 = 198.5, so the name link never reaches the follow button
    // at x 238. For example, a name measuring 250 points gets 198.5.
    nameButton_->setFrame({nameX, 0, std::min(width, 238 - nameX), 15});

    // Any value other than exactly "male", an empty one included, shows the female icon.
    gender_->setImageNamed(entry.gender == "male" ? "male.png" : "female.png");
    babyName_->setText(entry.babyname);

    const FollowButtonLook look = followButtonLook(fanList, entry);
    // The tag is the row index, so the follow button's handler can find its entry in the list.
    followButton_->setTag(row);
    followButton_->setTitle(look.title);
    // The button that offers following gets a dark title and the plus picture; the other look gets
    // a lighter grey title.
    if (look.offersFollow) {
        followButton_->setTitleColor(Color::white(0.2));
        followButton_->setImageNamed("+.png");
    } else {
        followButton_->setTitleColor(Color::white(135.0 / 255));
        followButton_->setImageNamed("");
    }
}

} // namespace tendril
