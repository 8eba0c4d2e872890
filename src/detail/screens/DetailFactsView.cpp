/*
 * Lays out the facts under the detail photo in a view 320 points wide. A place row of
 * placeRowHeight holds the map icon, the place label and the right-aligned view count, and the
 * description sits in its own container a 4-point gap below it. show fills all three from a
 * DetailPhoto and returns the height that doSetPhotoDescrip works out, so the caller can place
 * what follows. setViewCount changes the count alone, without measuring again.
 */
#include "detail/screens/DetailFactsView.h"

#include "detail/BlessLayout.h"
#include "detail/DetailTexts.h"
#include "net/CommonText.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double columnX = 20;
constexpr double descriptionGap = 4;

// Gives the place and view-count labels their shared look: 12-point system font, 80 % white, clear
// background.
std::shared_ptr<Label> smallGreyLabel(Rect frame) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::white(0.8));
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace

DetailFactsView::DetailFactsView() : View({0, 0, 320, placeRowHeight}) {
    setBackgroundColor(Color::clear());
    map_ = std::make_shared<ImageView>(Rect{columnX, 4, 12, 14}, "ico_map.png");
    addSubview(map_);
    shootplace_ = smallGreyLabel({columnX + 16, 3, 170, 16});
    addSubview(shootplace_);
    views_ = smallGreyLabel({190, 3, 110, 16});
    views_->setTextAlignment(TextAlignment::Right);
    addSubview(views_);

    // Both description frames start 0 high; only doSetPhotoDescrip gives them a measured height.
    descriptionView_ = std::make_shared<View>(Rect{columnX, placeRowHeight + descriptionGap, 280, 0});
    descriptionView_->setBackgroundColor(Color::clear());
    description_ = std::make_shared<Label>(Rect{0, 0, 280, 0});
    description_->setFont(Font::systemFont(blesslayout::descriptionFontSize));
    description_->setTextColor(Color::white(0.2));
    description_->setBackgroundColor(Color::clear());
    description_->setNumberOfLines(0);
    description_->setLineBreakMode(LineBreakMode::WordWrap);
    descriptionView_->addSubview(description_);
    addSubview(descriptionView_);
}

double DetailFactsView::show(const DetailPhoto& photo) {
    const bool hasPlace = !common::isEmptyString(photo.shootplace);
    map_->setHidden(!hasPlace);
    shootplace_->setText(detailtexts::placeText(photo.shootplace));
    Rect place = shootplace_->frame();
    // Without a place the map icon hides, and the label moves left into the icon's 16-point slot.
    place.origin.x = hasPlace ? columnX + 16 : columnX;
    shootplace_->setFrame(place);
    setViewCount(photo.viewnum);
    return doSetPhotoDescrip(photo.desc);
}

void DetailFactsView::setViewCount(const std::string& viewnum) {
    views_->setText(detailtexts::viewCountText(viewnum));
}

// The height comes from blesslayout::descriptionHeight, not from the label. For example, a
// 40-point text makes the view 22 + 4 + 40 = 66 high. Only the height of the view's own frame
// changes; its origin and width stay.
double DetailFactsView::doSetPhotoDescrip(const std::string& desc) {
    const double textHeight = blesslayout::descriptionHeight(desc);
    description_->setText(desc);
    description_->setFrame({0, 0, 280, textHeight});
    descriptionView_->setFrame({columnX, placeRowHeight + descriptionGap, 280, textHeight});
    Rect own = frame();
    own.size.height = placeRowHeight + descriptionGap + textHeight;
    setFrame(own);
    return own.size.height;
}

} // namespace tendril
