/*
 * Builds the bottom tool bar of the detail page: a 1-point rule along the top and four buttons
 * made alike by makeButton. The like and blessing buttons take their picture, title and enabled
 * state from detailtexts looks through apply. showUpload swaps them for the upload button, which
 * covers their 0–260 span. The autoresizing mask keeps the bar at the bottom and stretches its
 * width.
 */
#include "detail/screens/DetailToolBar.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// The tool pictures show 20 points high, centred on the bar; the titles follow them.
constexpr double iconInset = 11;

} // namespace

DetailToolBar::DetailToolBar(double y) : View({0, y, 320, height}) {
    setBackgroundColor(Color::rgb(250, 244, 242));
    setAutoresizingMask(Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleWidth);
    auto rule = std::make_shared<View>(Rect{0, 0, 320, 1});
    rule->setBackgroundColor(Color::rgb(240, 200, 196));
    addSubview(rule);

    like_ = makeButton({0, 0, 130, height});
    bless_ = makeButton({130, 0, 130, height});
    delete_ = makeButton({260, 0, 60, height});
    delete_->setTitle("删除");
    // The delete button has no picture, so its title drops the shared 6-point shift.
    delete_->setTitleEdgeInsets({});
    // Starts hidden; it shares the like and blessing buttons' space, and showUpload is what shows
    // it.
    upload_ = makeButton({0, 0, 260, height});
    upload_->setImageNamed("ico_sc2.png");
    upload_->setTitle("上传这张照片");
    upload_->setTitleColor(Color::rgb(228, 104, 99));
    upload_->setHidden(true);
}

std::shared_ptr<Button> DetailToolBar::makeButton(Rect frame) {
    auto button = std::make_shared<Button>(frame);
    button->titleLabel().setFont(Font::systemFont(13));
    button->setTitleColor(Color::white(0.35));
    button->setTitleColor(Color::rgb(228, 104, 99), ControlState::Highlighted);
    button->setTitleColor(Color::rgb(228, 104, 99), ControlState::Disabled);
    button->setImageEdgeInsets({iconInset, iconInset, iconInset, iconInset});
    // Moves the title off the picture without narrowing it.
    button->setTitleEdgeInsets({0, 6, 0, -6});
    addSubview(button);
    return button;
}

void DetailToolBar::apply(Button& button, const detailtexts::ToolButtonLook& look) {
    button.setImageNamed(look.image);
    button.setImageNamed(look.highlightedImage, ControlState::Highlighted);
    // A disabled button keeps its plain picture, while its title takes the accent colour set in
    // makeButton.
    button.setImageNamed(look.image, ControlState::Disabled);
    button.setTitle(look.title);
    button.setEnabled(look.enabled);
}

void DetailToolBar::doSetToolLikeButton(const std::string& count, bool liked) {
    apply(*like_, detailtexts::likeButtonLook(count, liked));
}

void DetailToolBar::doSetToolBlessButton(const std::string& count) {
    apply(*bless_, detailtexts::blessButtonLook(count));
}

void DetailToolBar::showUpload(bool pending) {
    like_->setHidden(pending);
    bless_->setHidden(pending);
    upload_->setHidden(!pending);
}

} // namespace tendril
