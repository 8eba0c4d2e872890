#pragma once

#include "browse/MyUIButton.h"
#include "browse/TileResidency.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril {

// The square photo tile of the home page's grid. The owner sets the values, gives the
// frame and adds the view; the tile builds itself when it is first laid out: the
// "photo_back.png" frame, and on it a rounded button showing "thumbnail.png" until the
// picture of `photoUrl` has come through the image cache (a grey spinner meanwhile). A
// tile without `photoid` or `photoUrl` shows the placeholder on a disabled button and
// loads nothing. Once the load is over, a non-empty `difftime` lies as an age badge over
// the bottom of the picture.
//
// A tap calls `onPhotoClick` (the owning screen's photoClick) with the tile's button,
// which carries `userid`, `photoid`, `uploadflg` and, as its tag, `photoindex`.
//
// Main thread only.
class PhotoView : public platform::View, public ResidentPicture {
public:
    static constexpr const char* placeholder = "thumbnail.png";

    using platform::View::View;
    const char* className() const override { return "PhotoView"; }

    const std::string& userid() const { return userid_; }
    void setUserid(std::string value) { userid_ = std::move(value); }
    const std::string& photoid() const { return photoid_; }
    void setPhotoid(std::string value) { photoid_ = std::move(value); }
    const std::string& photoUrl() const { return photoUrl_; }
    void setPhotoUrl(std::string value) { photoUrl_ = std::move(value); }
    const std::string& birthday() const { return birthday_; }
    void setBirthday(std::string value) { birthday_ = std::move(value); }
    const std::string& shoottime() const { return shoottime_; }
    void setShoottime(std::string value) { shoottime_ = std::move(value); }
    const std::string& difftime() const { return difftime_; }
    void setDifftime(std::string value) { difftime_ = std::move(value); }
    const std::string& uploadflg() const { return uploadflg_; }
    void setUploadflg(std::string value) { uploadflg_ = std::move(value); }
    int photoindex() const { return photoindex_; }
    void setPhotoindex(int value) { photoindex_ = value; }

    // The owning screen's photoClick.
    std::function<void(MyUIButton&)> onPhotoClick;

    // The tile's parts once built (null before).
    MyUIButton* button() const { return button_.get(); }
    platform::ActivityIndicatorView* spinner() const { return spinner_.get(); }
    platform::View* badge() const { return badge_.get(); }
    bool isLoading() const { return loading_; }

    void setPictureResident(bool resident) override;

    void layoutSubviews() override;

    // The badge's font size: 10 when the text is longer than 11 GB 18030 bytes, else 11.
    static double badgeFontSize(const std::string& difftime);

private:
    void build();
    void startLoad();
    void pictureArrived(platform::ImageRef picture);
    void addBadge();

    std::string userid_;
    std::string photoid_;
    std::string photoUrl_;
    std::string birthday_;
    std::string shoottime_;
    std::string difftime_;
    std::string uploadflg_;
    int photoindex_ = 0;
    std::shared_ptr<MyUIButton> button_;
    std::shared_ptr<platform::ActivityIndicatorView> spinner_;
    std::shared_ptr<platform::View> badge_;
    bool loading_ = false;
    bool resident_ = true;
    bool showsPicture_ = false;
    bool dropped_ = false;
};

} // namespace tendril
