/*
 * Builds a photo tile on its first layout pass, then drives its picture through TilePictures.
 * startLoad takes a cached picture at once, or else asks for an asynchronous load whose callback
 * holds the tile only weakly. pictureArrived removes the spinner, shows the picture when the tile
 * is resident and adds the age badge. setPictureResident swaps the picture for the placeholder
 * when the tile leaves residency and reloads it on return, with loading_, showsPicture_ and
 * dropped_ preventing a second load while one is running.
 */
#include "browse/PhotoView.h"

#include "browse/TilePictures.h"
#include "net/CommonText.h"
#include "platform/ui/Label.h"

namespace tendril {

using namespace platform;

namespace {

constexpr double buttonInset = 3;
constexpr double tileCornerRadius = 7;
constexpr double badgeHeight = 15;
constexpr double badgeRise = 21;
constexpr int longBadgeBytes = 11;

} // namespace

double PhotoView::badgeFontSize(const std::string& difftime) {
    // Compares common::convertToInt of the text with 11: a result above 11 gives 10 points,
    // anything else 11.
    return common::convertToInt(difftime) > longBadgeBytes ? 10 : 11;
}

void PhotoView::layoutSubviews() {
    // button_ doubles as the built flag, so later layout passes do not rebuild.
    if (!button_) {
        build();
    }
}

void PhotoView::build() {
    const Rect whole = bounds();
    addSubview(std::make_shared<ImageView>(whole, "photo_back.png"));

    button_ = std::make_shared<MyUIButton>(whole, ButtonType::Custom);
    button_->setCornerRadius(tileCornerRadius);
    button_->setClipsToBounds(true);
    // The values are copied into the button at build time; setters called after the first layout
    // do not reach it.
    button_->setUserid(userid_);
    button_->setPhotoid(photoid_);
    button_->setUploadflg(uploadflg_);
    button_->setTag(photoindex_);
    button_->setImageNamed(placeholder);
    // The screen may clear its wall from inside the tap, so the tile stays alive for the call.
    button_->onTap = [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        auto& tile = static_cast<PhotoView&>(*self);
        // The callback is copied before the call, so it stays valid even if the handler replaces
        // onPhotoClick.
        if (auto photoClick = tile.onPhotoClick) {
            photoClick(*tile.button_);
        }
    };
    addSubview(button_);

    // Without both ids the tile keeps a full-size disabled button with no spinner, no load and no
    // badge, because pictureArrived never runs.
    if (photoid_.empty() || photoUrl_.empty()) {
        button_->setEnabled(false);
        return;
    }
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
    spinner_->setCenter({whole.midX(), whole.midY()});
    spinner_->startAnimating();
    addSubview(spinner_);
    // Inset by 3 on each side (a 75-point tile gives a 69-point button) before startLoad, so the
    // request asks for the button's final size.
    button_->setFrame(
        {buttonInset, buttonInset, whole.width() - 2 * buttonInset, whole.height() - 2 * buttonInset});
    startLoad();
}

void PhotoView::startLoad() {
    const TilePictureRequest wanted{photoUrl_, false, button_->bounds().size, TileFit::Inside};
    if (auto hit = TilePictures::cached(wanted)) {
        // A cache hit takes the same path synchronously, and loading_ never becomes true.
        pictureArrived(std::move(hit));
        return;
    }
    loading_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    // The callback holds the tile weakly; if the tile is gone, the picture is dropped.
    TilePictures::load(wanted, [weak](ImageRef picture) {
        if (auto view = weak.lock()) {
            static_cast<PhotoView&>(*view).pictureArrived(std::move(picture));
        }
    });
}

void PhotoView::pictureArrived(ImageRef picture) {
    loading_ = false;
    if (spinner_) {
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
    // A null picture leaves the placeholder and does not set dropped_, so a return to residency
    // does not retry.
    if (picture) {
        if (resident_) {
            button_->setImage(std::move(picture), "");
            showsPicture_ = true;
        } else {
            // A picture that arrives while the tile is not resident is not shown; dropped_ makes
            // the next return to residency fetch it again.
            dropped_ = true;
        }
    }
    // The badge is added once, even when no picture came.
    if (!badge_ && !common::isEmptyString(difftime_)) {
        addBadge();
    }
}

void PhotoView::addBadge() {
    // For a 75-point tile: y 54, width 69, height 15, in the button's coordinates.
    const Rect frame{0, bounds().height() - badgeRise, bounds().width() - 2 * buttonInset, badgeHeight};
    badge_ = std::make_shared<ImageView>(frame, "zpzz1.png");
    auto text = std::make_shared<Label>(frame);
    text->setBackgroundColor(Color::clear());
    text->setTextColor(Color::white());
    text->setFont(Font::boldSystemFont(badgeFontSize(difftime_)));
    text->setTextAlignment(TextAlignment::Center);
    text->setText(difftime_);
    button_->addSubview(badge_);
    button_->addSubview(text);
}

void PhotoView::setPictureResident(bool resident) {
    // Repeated calls with the same value do nothing.
    if (resident_ == resident) {
        return;
    }
    resident_ = resident;
    // Before the tile is built only the flag is recorded; pictureArrived reads it when the first
    // load ends.
    if (!button_) {
        return;
    }
    if (!resident) {
        if (showsPicture_) {
            button_->setImageNamed(placeholder);
            showsPicture_ = false;
            dropped_ = true;
        }
    } else if (dropped_ && !loading_) {
        dropped_ = false;
        startLoad();
    }
}

} // namespace tendril
