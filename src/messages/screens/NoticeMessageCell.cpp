/*
 * Lays out one notice row on a card of three stretched images and fills it from a NoticeInfo. The
 * constructor builds every subview once, at fixed positions. show sizes the card from
 * noticeBaseHeight, sets the new mark and the user on the avatar and name, then picks showPerson
 * or showPhoto by whether the notice kind is a person row. Each branch hides the other branch's
 * views and resets the ids the tap handlers read (followUserid_, photoid_, photoUserid_,
 * nameMarksRead_), so a reused cell never acts on an earlier notice. Taps only call onUser,
 * onPhoto or onFollow when they are set.
 */
#include "messages/screens/NoticeMessageCell.h"

#include "messages/MessageRows.h"
#include "platform/graphics/TextMetrics.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;
using namespace tendril::messagerows;

namespace {

// Left edge of the card images; every part of the card shares it.
constexpr double cardX = 10;
constexpr double cardWidth = 300;
// Height of the card's top and foot caps. The centre starts at 11, which is 5 + 6, right under the
// top cap.
constexpr double cardEdge = 6;
constexpr double noticeFontSize = 13;
// The name never runs under the follow button.
constexpr double personNameEnd = 180;
// Right limit for the name in a like row. Because that name starts at x 15, its width is capped at
// 220 − 15 = 205.
constexpr double photoNameEnd = 220;

Color brand() { return Color::rgb(228, 104, 99); }
// Absent text reads as "", so the emptiness checks below cover both absent and empty fields.
std::string textOf(const MaybeText& value) { return value.value_or(""); }

// `grey` is the white level passed to Color::white. Each label gets a clear background so the card
// shows through.
std::shared_ptr<Label> makeLabel(double size, double grey) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white(grey));
    label->setBackgroundColor(Color::clear());
    return label;
}

// Width the name takes in the notice font. It sizes the name button so the notice text can start
// right after it.
double nameWidth(const std::string& name) {
    return TextMetrics::measure(name, Font::systemFont(noticeFontSize)).width;
}

void showPictureOf(AsyncImageView& view, const std::string& reference) {
    // Skips reloading only when the same non-empty reference is already set. Otherwise it clears
    // the shown picture first, so the previous row's image is not seen while the new one loads. An
    // empty reference still clears and reloads.
    if (view.reference() == reference && !reference.empty()) return;
    view.showPicture(nullptr);
    view.loadImage(reference);
}

} // namespace

NoticeMessageCell::NoticeMessageCell() : TableViewCell(TableViewCellStyle::Default, identifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clear());
    View& content = contentView();
    content.setBackgroundColor(Color::clear());

    // The foot's y stays 0 here and the centre's height stays 0; show sets both from the row
    // height.
    cardTop_ = std::make_shared<ImageView>(Rect{cardX, 5, cardWidth, cardEdge}, "k4top.png");
    cardCenter_ = std::make_shared<ImageView>(Rect{cardX, 11, cardWidth, 0}, "k4center.png");
    cardFoot_ = std::make_shared<ImageView>(Rect{cardX, 0, cardWidth, cardEdge}, "k4foot.png");
    content.addSubview(cardTop_);
    content.addSubview(cardCenter_);
    content.addSubview(cardFoot_);

    avatar_ = std::make_shared<AsyncImageView>(Rect{15, 12, 32.5, 32.5});
    avatar_->setCornerRadius(4);
    avatar_->setClipsToBounds(true);
    // A tap on the avatar always reports marksRead as true.
    avatar_->onTap = [this] {
        if (onUser) onUser(avatar_->userid(), avatar_->username(), true);
    };
    content.addSubview(avatar_);

    name_ = std::make_shared<MyUIButton>();
    name_->titleLabel().setFont(Font::systemFont(noticeFontSize));
    name_->setTitleColor(brand());
    name_->setTitleColor(brand().withAlpha(0.5), ControlState::Highlighted);
    name_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    name_->onTap = [this] {
        // Reports nameMarksRead_: showPerson sets it true and showPhoto sets it false, so the same
        // button reports differently by row kind.
        if (onUser) onUser(name_->userid(), name_->username(), nameMarksRead_);
    };
    content.addSubview(name_);

    notice_ = makeLabel(noticeFontSize, 0.2);
    content.addSubview(notice_);

    babySex_ = std::make_shared<ImageView>(Rect{52, 31, 12, 14});
    content.addSubview(babySex_);
    babyName_ = makeLabel(noticeFontSize, 0.2);
    babyName_->setFrame({65, 30, 120, 18});
    content.addSubview(babyName_);

    source_ = makeLabel(11, 0.8);
    source_->setFrame({100, 50, 200, 18});
    source_->setTextAlignment(TextAlignment::Right);
    content.addSubview(source_);

    follow_ = std::make_shared<Button>(Rect{240, 22, 60, 23}, ButtonType::Custom);
    follow_->setBackgroundImageNamed("btn05.png");
    follow_->titleLabel().setFont(Font::systemFont(noticeFontSize));
    follow_->onTap = [this] {
        // Acts only while followUserid_ is non-empty. showPerson clears it for an already-followed
        // user and showPhoto always clears it, so those rows' button does nothing.
        if (onFollow && !followUserid_.empty()) onFollow(*follow_, followUserid_);
    };
    content.addSubview(follow_);

    thumbnail_ = std::make_shared<AsyncImageView>(Rect{});
    thumbnail_->onTap = [this] {
        // Requires photoid_, which showPerson clears, so a thumbnail left over from a reused
        // person row cannot open a photo.
        if (onPhoto && !photoid_.empty()) onPhoto(photoUserid_, photoid_);
    };
    content.addSubview(thumbnail_);

    date_ = makeLabel(12, 0.8);
    content.addSubview(date_);

    newMark_ = std::make_shared<ImageView>(Rect{293, 2, 20, 16}, "new1.png");
    content.addSubview(newMark_);
}

void NoticeMessageCell::showFollowed(Button& button) {
    button.setTitle("已关注");
    button.setTitleColor(Color::white(0.8));
    button.setImageNamed("");
    button.setEnabled(false);
}

void NoticeMessageCell::show(const NoticeInfo& notice) {
    // The card spans rows 5 to r. For example, with r = 60 the centre runs from 11 with height 43
    // (60 − 17), and the foot sits at 54 (60 − 6) and ends at 60.
    const double r = noticeBaseHeight(notice);
    cardCenter_->setFrame({cardX, 11, cardWidth, r - 17});
    cardFoot_->setFrame({cardX, r - 6, cardWidth, cardEdge});
    // Only an isNew of exactly 0 hides the mark; any other value shows it.
    newMark_->setHidden(notice.isNew == 0);

    const std::string userid = textOf(notice.userId);
    const std::string username = textOf(notice.userName);
    avatar_->setUserid(userid);
    avatar_->setUsername(username);
    name_->setUserid(userid);
    name_->setUsername(username);
    name_->setTitle(username);

    // Every kind that is not a person row, unknown kinds included, takes the photo layout.
    if (isPersonRow(noticeKind(notice.messageType)))
        showPerson(notice);
    else
        showPhoto(notice);
}

void NoticeMessageCell::showPerson(const NoticeInfo& notice) {
    // Hides the photo-row views and drops the photo id the thumbnail tap checks.
    thumbnail_->setHidden(true);
    date_->setHidden(true);
    photoid_.clear();
    for (View* personView : {static_cast<View*>(avatar_.get()), static_cast<View*>(follow_.get()),
                             static_cast<View*>(source_.get()), static_cast<View*>(name_.get())})
        personView->setHidden(false);
    showPictureOf(*avatar_, textOf(notice.userAvatar));

    const std::string username = textOf(notice.userName);
    // The name starts at x 50, so its width is capped at 130 (180 − 50), and the notice text
    // begins 5 points after it. For example, a name measuring 200 gives width 130, and the notice
    // starts at x 185.
    const double width = std::min(nameWidth(username), personNameEnd - 50);
    nameMarksRead_ = true;
    name_->setFrame({50, 12, width, 18});
    notice_->setFrame({width + 55, 12, 120, 18});
    notice_->setText(noticeText(noticeKind(notice.messageType)));

    const std::string sex = textOf(notice.babySex);
    const std::string baby = textOf(notice.babyName);
    // The baby line needs both sex and name. A sex other than "male" or "female" shows the name
    // without an icon, and the icon view keeps its old image but stays hidden.
    const bool showBaby = !sex.empty() && !baby.empty();
    babySex_->setHidden(!showBaby || (sex != "male" && sex != "female"));
    babyName_->setHidden(!showBaby);
    if (showBaby) {
        if (sex == "male") {
            babySex_->setImageNamed("boy.png");
            babySex_->setFrame({52, 31, 12, 14});
        } else if (sex == "female") {
            babySex_->setImageNamed("girl.png");
            // The girl icon is narrower (9 wide) and one point lower than the boy icon.
            babySex_->setFrame({52, 32, 9, 14});
        }
        babyName_->setText(baby);
    }
    source_->setText(noticeSourceLine(notice));

    followUserid_ = textOf(notice.userId);
    // Re-enables the button, because showFollowed may have disabled this reused button for an
    // earlier notice.
    follow_->setEnabled(true);
    if (notice.isFollowed == 0) {
        follow_->setTitle(" 关注");
        follow_->setTitleColor(Color::white(0.2));
        follow_->setImageNamed("+.png");
    } else {
        // Clearing the id after showFollowed keeps the follow tap handler from firing for a user
        // already followed.
        showFollowed(*follow_);
        followUserid_.clear();
    }
}

void NoticeMessageCell::showPhoto(const NoticeInfo& notice) {
    // Photo rows hide every person-only view, the baby line included; name_ is decided below.
    for (View* personView : {static_cast<View*>(avatar_.get()), static_cast<View*>(follow_.get()),
                             static_cast<View*>(source_.get()), static_cast<View*>(babySex_.get()),
                             static_cast<View*>(babyName_.get())})
        personView->setHidden(true);
    followUserid_.clear();
    const NoticeKind kind = noticeKind(notice.messageType);
    const std::string username = textOf(notice.userName);
    // Only a like that carries a user name shows the name button, at x 15 with its width capped at
    // 205. Any other photo row gives the notice text the full 200 points from x 15.
    if (kind == NoticeKind::Liked && !username.empty()) {
        const double width = std::min(nameWidth(username), photoNameEnd - 15);
        name_->setHidden(false);
        nameMarksRead_ = false;
        name_->setFrame({15, 12, width, 18});
        notice_->setFrame({15 + width, 12, 120, 18});
    } else {
        name_->setHidden(true);
        notice_->setFrame({15, 12, 200, 18});
    }
    notice_->setText(noticeText(kind));

    // Only positions the date, at the larger of the photo height and minNoticePhotoHeight, less 6.
    // The thumbnail itself uses the raw height.
    const double photoHeight = std::max(notice.photoHeight, minNoticePhotoHeight);
    photoid_ = textOf(notice.photoId);
    photoUserid_ = textOf(notice.photouserid);
    // Needs a photo id and a positive width and height; otherwise the thumbnail is hidden and
    // photoid_ alone gates the tap.
    const bool hasPhoto = !photoid_.empty() && notice.photoWidth > 0 && notice.photoHeight > 0;
    thumbnail_->setHidden(!hasPhoto);
    if (hasPhoto) {
        // Right-aligns the thumbnail to x 305 at y 10. For example, a photo 60 wide starts at x
        // 245.
        thumbnail_->setFrame({305 - notice.photoWidth, 10, notice.photoWidth, notice.photoHeight});
        showPictureOf(*thumbnail_, textOf(notice.photoUrl));
    }
    date_->setHidden(false);
    date_->setFrame({15, photoHeight - 6, 120, 18});
    date_->setText(textOf(notice.messageDate));
}

} // namespace tendril
