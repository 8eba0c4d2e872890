/*
 * Builds the baby header's fixed layout once in the constructor, after which only texts, images
 * and the gender icon's position change. The constructor ends with clear(), so a new header starts
 * with the "head_l.png" avatar, empty texts, a hidden gender icon and zero counters. showBaby
 * places the gender icon from the measured nickname width, capped at 170 points, so the icon sits
 * right after the name. The two captions and the divider line are owned only by the view
 * hierarchy; no member points at them.
 */
#include "browse/BabyHeader.h"

#include "net/CommonText.h"
#include "platform/graphics/TextMetrics.h"

namespace tendril {

using namespace platform;

namespace {

// Used for the age text only.
const Color brand = Color::rgb(228, 104, 99);
// Cap on the nickname width used to place the gender icon, equal to the name label's width, so the
// icon starts at most at x 115 + 170 = 285 and ends at 305, inside the 320-point header.
constexpr double nameWidth = 170;
// Each counter column is 80 wide; the second starts at 115 + 80 + 10 = 205.
constexpr double counterWidth = 80;

// Labels get a clear background so they sit over the header's own clear background; alignment
// defaults to left.
std::shared_ptr<Label> makeLabel(Rect frame, Font font, Color color,
                                 TextAlignment alignment = TextAlignment::Left) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace

BabyHeader::BabyHeader() : View(Rect{0, 0, 320, height}) {
    setBackgroundColor(Color::clear());
    headImage_ = std::make_shared<AsyncImageView>(Rect{10, 10, 95, 95});
    headImage_->setCornerRadius(6);
    headImage_->setClipsToBounds(true);
    headImage_->setBorderWidth(1);
    headImage_->setBorderColor(Color::white(0.85));
    addSubview(headImage_);

    nikeName_ = makeLabel({nicknameX, 8, nameWidth, 20}, Font::boldSystemFont(17), Color::white(0.15));
    addSubview(nikeName_);
    // Starts at genderFrame(0) and hidden; showBaby moves it and shows it.
    gender_ = std::make_shared<ImageView>(genderFrame(0));
    gender_->setHidden(true);
    addSubview(gender_);
    age_ = makeLabel({nicknameX, 34, 195, 20}, Font::systemFont(13), brand);
    addSubview(age_);

    photoCount_ = makeLabel({nicknameX, 62, counterWidth, 24}, Font::boldSystemFont(20), Color::white(0.2),
                            TextAlignment::Center);
    blessCount_ = makeLabel({nicknameX + counterWidth + 10, 62, counterWidth, 24}, Font::boldSystemFont(20),
                            Color::white(0.2), TextAlignment::Center);
    addSubview(photoCount_);
    addSubview(blessCount_);
    auto photoCaption = makeLabel({nicknameX, 86, counterWidth, 16}, Font::systemFont(11), Color::white(0.5),
                                  TextAlignment::Center);
    photoCaption->setText("照片");
    auto blessCaption = makeLabel({nicknameX + counterWidth + 10, 86, counterWidth, 16}, Font::systemFont(11),
                                  Color::white(0.5), TextAlignment::Center);
    blessCaption->setText("祝福");
    addSubview(photoCaption);
    addSubview(blessCaption);
    // A 1-point line at y 118, inset 10 on each side of the 320-point width.
    auto rule = std::make_shared<View>(Rect{10, height - 2, 300, 1});
    rule->setBackgroundColor(Color::white(0.88));
    addSubview(rule);
    // Sets the initial look, so a header that is never given a baby still shows the default avatar
    // and "0" counters.
    clear();
}

// A nickname measured at 60 points puts the icon at x 175, y 8, 20 by 20.
Rect BabyHeader::genderFrame(double nicknameWidth) { return {nicknameX + nicknameWidth, 8, 20, 20}; }

void BabyHeader::showBaby(const std::string& nickname, const std::string& gender, const std::string& ageText,
                          const std::string& photourl) {
    // A baby without a photo gets emptyAvatar, while clear() uses "head_l.png", so a reset header
    // and a photoless baby show different images.
    if (common::isEmptyString(photourl)) {
        headImage_->setDefaultImage(emptyAvatar);
    } else {
        headImage_->loadImage(photourl);
    }
    nikeName_->setText(nickname);
    // Measured with the label's own bold 17 font so the width matches the drawn text; a name
    // measuring 240 is capped to 170, putting the icon at x 285 beside the label's cut-off end.
    const double width = std::min(nameWidth, TextMetrics::measure(nickname, nikeName_->font()).width);
    gender_->setFrame(genderFrame(width));
    // Any value other than exactly "male", including an empty one, gets "female.png".
    gender_->setImageNamed(gender == "male" ? "male.png" : "female.png");
    gender_->setHidden(false);
    age_->setText(ageText);
}

void BabyHeader::setCounts(long long photos, long long blessings) {
    // Plain decimal with no grouping; a negative count shows its minus sign.
    photoCount_->setText(std::to_string(photos));
    blessCount_->setText(std::to_string(blessings));
}

void BabyHeader::clear() {
    headImage_->setDefaultImage("head_l.png");
    nikeName_->setText("");
    gender_->setHidden(true);
    age_->setText("");
    setCounts(0, 0);
}

} // namespace tendril
