/*
 * Builds the coloured band above the photo and fills it for each photo; the avatar button and the
 * name button both call onOwner. show rewrites the texts on every call but reloads the avatar only
 * when its reference differs from avatarShown_, resetting to the placeholder first. A cached
 * picture is set at once. Otherwise TilePictures::load is asked, and its answer is dropped if the
 * bar is gone or another avatar has been shown since.
 */
#include "detail/screens/DetailOwnerBar.h"

#include "browse/TilePictures.h"

namespace tendril {

using namespace tendril::platform;

DetailOwnerBar::DetailOwnerBar() : View({0, 0, 320, height}) {
    setBackgroundColor(Color::rgb(228, 104, 99));

    headImage_ = std::make_shared<MyUIButton>(Rect{10, 8, 36, 36});
    headImage_->setImageNamed("head_s.png");
    headImage_->setCornerRadius(6);
    headImage_->setClipsToBounds(true);
    headImage_->setBackgroundColor(Color::white());
    headImage_->onTap = [this] {
        if (onOwner) onOwner();
    };
    addSubview(headImage_);

    username_ = std::make_shared<MyUIButton>(Rect{54, 7, 220, 22});
    username_->setTitleColor(Color::white());
    username_->setTitleColor(Color::white(1, 0.6), ControlState::Highlighted);
    username_->titleLabel().setFont(Font::boldSystemFont(15));
    username_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    username_->onTap = [this] {
        if (onOwner) onOwner();
    };
    addSubview(username_);

    source_ = std::make_shared<ImageView>(Rect{54, 32, 14, 14});
    addSubview(source_);
    shoottime_ = std::make_shared<Label>(Rect{72, 31, 220, 16});
    shoottime_->setFont(Font::systemFont(12));
    shoottime_->setTextColor(Color::white(0.8));
    shoottime_->setBackgroundColor(Color::clear());
    addSubview(shoottime_);
}

void DetailOwnerBar::show(const DetailPhoto& photo) {
    source_->setImageNamed(photo.source.empty() ? "ico_pc.png" : "ico_phone.png");
    username_->setTitle(photo.ownerName);
    username_->setUserid(photo.ownerUserid);
    username_->setUsername(photo.ownerName);
    headImage_->setUserid(photo.ownerUserid);
    shoottime_->setText(photo.createdate);

    // For the same avatar reference, the picture already set is kept instead of falling back to
    // the placeholder.
    if (photo.ownerAvatar == avatarShown_) return;
    avatarShown_ = photo.ownerAvatar;
    headImage_->setImageNamed("head_s.png");
    // An empty reference keeps the placeholder and loads nothing.
    if (photo.ownerAvatar.empty()) return;
    TilePictureRequest request{photo.ownerAvatar, false, headImage_->bounds().size, TileFit::Fill};
    auto show = [this, reference = photo.ownerAvatar](ImageRef picture) {
        if (!picture || reference != avatarShown_) return;
        headImage_->setImage(std::move(picture), reference);
    };
    if (auto cached = TilePictures::cached(request)) {
        show(cached);
        return;
    }
    // Only a weak handle to alive_ goes into the loader's callback. Once the bar is destroyed
    // alive_ goes with it, the lock fails, and show, which captures this, is not run.
    std::weak_ptr<bool> alive = alive_;
    TilePictures::load(request, [alive, show](ImageRef picture) {
        if (alive.lock()) show(std::move(picture));
    });
}

} // namespace tendril
