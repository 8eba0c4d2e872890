/*
 * Keeps one ImageView as the bottom subview and swaps it between a placeholder and a fetched
 * picture. Each load bumps generation_ and carries that number into its callback, so
 * pictureArrived ignores any result overtaken by a newer load, showPicture or residency reload.
 * Turning residency off releases a fetched picture and marks it dropped_; turning it back on
 * reloads it without a spinner. loading_ runs from a cache miss until the matching result arrives.
 */
#include "browse/AsyncImageView.h"

#include "net/CommonText.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace tendril {

using namespace platform;

namespace {

// Up to this width, inclusive, the small placeholder is used: a 100-point view gets head_s.png, a
// 101-point one head_l.png.
constexpr double smallPlaceholderWidth = 100;
constexpr double badgeHeight = 20;
constexpr double badgeWidth = 100;

} // namespace

AsyncImageView::AsyncImageView(Rect frame) : Control(frame) {
    setBackgroundColor(Color::white());
    ensureImageView();
}

void AsyncImageView::layoutSubviews() { ensureImageView(); }

void AsyncImageView::ensureImageView() {
    if (imageView_) {
        return;
    }
    // Inserted at index 0 so the spinner and badge added later lie above it. The mask resizes it
    // with the view.
    imageView_ = std::make_shared<ImageView>(bounds(), placeholderName());
    imageView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    insertSubview(imageView_, 0);
}

std::string AsyncImageView::placeholderName() const {
    if (!defaultImage_.empty()) {
        return defaultImage_;
    }
    return bounds().width() <= smallPlaceholderWidth ? "head_s.png" : "head_l.png";
}

TilePictureRequest AsyncImageView::request() const {
    // Both the cache lookup and the load are made for the view's current size with Fill.
    const bool pending = photoInfo_ && photoInfo_->uploadflg == "0";
    return {reference_, pending, bounds().size, TileFit::Fill};
}

void AsyncImageView::loadImage(const std::string& reference) {
    if (common::isEmptyString(reference)) {
        return;
    }
    ensureImageView();
    reference_ = reference;
    // A new reference clears any earlier dropped flag, since the old picture is no longer the one
    // to restore.
    dropped_ = false;
    startLoad(true);
}

void AsyncImageView::startLoad(bool withSpinner) {
    // The generation is taken before the cache lookup, so even a cache hit invalidates a load
    // still in flight.
    const unsigned generation = ++generation_;
    const TilePictureRequest wanted = request();
    if (auto hit = TilePictures::cached(wanted)) {
        loading_ = false;
        removeSpinner();
        picture_ = std::move(hit);
        imageView_->setImage(picture_);
        return;
    }
    if (withSpinner) {
        removeSpinner();
        auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
        spinner->setTag(spinnerTag);
        spinner->setCenter({bounds().midX(), bounds().midY()});
        spinner->startAnimating();
        addSubview(spinner);
    }
    loading_ = true;
    // The callback holds only a weak reference, so a view destroyed before the load finishes is
    // not kept alive and its result is discarded.
    std::weak_ptr<View> weak = weak_from_this();
    TilePictures::load(wanted, [weak, generation](ImageRef picture) {
        if (auto view = weak.lock()) {
            static_cast<AsyncImageView&>(*view).pictureArrived(generation, std::move(picture));
        }
    });
}

void AsyncImageView::pictureArrived(unsigned generation, ImageRef picture) {
    // Example: loadImage(a) takes generation 1 and loadImage(b) takes 2. When a's result arrives
    // carrying 1 it is ignored, leaving loading_ and the spinner to b.
    if (generation != generation_) {
        return;
    }
    loading_ = false;
    removeSpinner();
    if (!picture) {
        return;
    }
    // Made non-resident while loading: the picture is not kept, and dropped_ makes the next
    // setPictureResident(true) fetch it again.
    if (!resident_) {
        dropped_ = true;
        return;
    }
    picture_ = std::move(picture);
    imageView_->setImage(picture_);
}

void AsyncImageView::removeSpinner() {
    // Copied first because removeFromSuperview changes the children being walked.
    const auto children = subviews();
    for (const auto& child : children) {
        if (child->tag() == spinnerTag) {
            child->removeFromSuperview();
        }
    }
}

void AsyncImageView::setDefaultImage(std::string name) {
    ensureImageView();
    defaultImage_ = std::move(name);
    // A load already in flight is not cancelled here and can still replace this image when it
    // arrives.
    picture_.reset();
    imageView_->setImageNamed(defaultImage_);
}

void AsyncImageView::showPicture(ImageRef picture) {
    ensureImageView();
    ++generation_;
    loading_ = false;
    removeSpinner();
    // With no reference, setPictureResident(false) never releases this picture, since it could not
    // be fetched again.
    reference_.clear();
    dropped_ = false;
    picture_ = std::move(picture);
    if (picture_) {
        imageView_->setImage(picture_);
    } else {
        imageView_->setImageNamed(placeholderName());
    }
}

void AsyncImageView::setPictureResident(bool resident) {
    if (resident_ == resident) {
        return;
    }
    resident_ = resident;
    if (!resident) {
        // Only a picture that can be fetched again is let go.
        if (picture_ && !reference_.empty()) {
            picture_.reset();
            imageView_->setImageNamed(placeholderName());
            dropped_ = true;
        }
    } else if (dropped_) {
        dropped_ = false;
        // A cache hit restores the picture at once; otherwise the placeholder shows, with no
        // spinner, until the picture returns.
        startLoad(false);
    }
}

void AsyncImageView::setAttenPhotoInfo(AttenPhotoInfo record) {
    attenPhotoInfo_ = std::move(record);
    // The badge frame is taken from the bounds at the time of this call.
    const Rect badgeFrame{0, bounds().height() - badgeHeight, badgeWidth, badgeHeight};
    auto badge = std::make_shared<ImageView>(badgeFrame, "zpzz2.png");
    auto text = std::make_shared<Label>(badgeFrame);
    text->setText(attenPhotoInfo_->diffdate.value_or(""));
    text->setFont(Font::systemFont(13));
    text->setTextColor(Color::white());
    text->setTextAlignment(TextAlignment::Center);
    text->setBackgroundColor(Color::clear());
    addSubview(badge);
    addSubview(text);
}

} // namespace tendril
