#pragma once

#include "browse/TilePictures.h"
#include "browse/TileResidency.h"
#include "model/AttenPhotoInfo.h"
#include "model/PhotoInfo.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

#include <optional>
#include <string>

namespace tendril {

// An image view that loads its picture in the background: the timeline and feed tiles,
// and the avatars of the home header, the blessing rows and the people lists. It is a
// control so owners attach their tap action to it.
//
// Until a picture has come it shows a placeholder: "head_s.png" up to 100 points wide,
// "head_l.png" beyond, or the picture given to setDefaultImage. loadImage shows a grey
// spinner (tag 777) while the picture is read through the image cache on the worker pool;
// a picture whose ratio differs from the view's is cut to cover it. A reference that
// gives nothing leaves the placeholder. When `photoInfo` is a photo still on the phone
// (`uploadflg` "0"), the picture is read from the local album file of that name.
//
// Only the latest load shows: a picture that arrives after another loadImage, or after
// showPicture, is dropped. Main thread only.
class AsyncImageView : public platform::Control, public ResidentPicture {
public:
    static constexpr int spinnerTag = 777;

    explicit AsyncImageView(platform::Rect frame);
    const char* className() const override { return "AsyncImageView"; }

    // The view that shows the picture.
    platform::ImageView* imageView() const { return imageView_.get(); }

    const std::optional<PhotoInfo>& photoInfo() const { return photoInfo_; }
    void setPhotoInfo(std::optional<PhotoInfo> record) { photoInfo_ = std::move(record); }
    const std::optional<AttenPhotoInfo>& attenPhotoInfo() const { return attenPhotoInfo_; }
    // Keeps the record and lays the feed tile's age badge ("zpzz2.png" with the record's
    // `diffdate`, 20 points high) over the bottom of the view.
    void setAttenPhotoInfo(AttenPhotoInfo record);
    const std::string& userid() const { return userid_; }
    void setUserid(std::string value) { userid_ = std::move(value); }
    const std::string& username() const { return username_; }
    void setUsername(std::string value) { username_ = std::move(value); }

    // Starts loading the picture of `reference`; an empty reference does nothing.
    void loadImage(const std::string& reference);
    // Shows a picture of the application's resources (and uses it as the placeholder).
    void setDefaultImage(std::string name);
    // Shows `picture` at once, as it is (the avatar the user just chose).
    void showPicture(platform::ImageRef picture);
    // The picture shown, or null while the placeholder shows.
    platform::ImageRef image() const { return picture_; }

    const std::string& reference() const { return reference_; }
    bool isLoading() const { return loading_; }

    void setPictureResident(bool resident) override;

    void layoutSubviews() override;

private:
    void ensureImageView();
    std::string placeholderName() const;
    TilePictureRequest request() const;
    void startLoad(bool withSpinner);
    void pictureArrived(unsigned generation, platform::ImageRef picture);
    void removeSpinner();

    std::shared_ptr<platform::ImageView> imageView_;
    std::optional<PhotoInfo> photoInfo_;
    std::optional<AttenPhotoInfo> attenPhotoInfo_;
    std::string userid_;
    std::string username_;
    std::string defaultImage_;
    std::string reference_;
    platform::ImageRef picture_;
    unsigned generation_ = 0;
    bool loading_ = false;
    bool resident_ = true;
    bool dropped_ = false;
};

} // namespace tendril
