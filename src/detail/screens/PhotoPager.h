#pragma once

#include "browse/MyUIButton.h"
#include "detail/DetailPhoto.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <set>

namespace tendril {

// The detail page's horizontal pages, one photo each: the paging scroll view (tag 9999)
// and in it, for photo g of the opener's whole list, a `MyUIButton` tagged 10000 + g at
// x = g × W, the full width of the view, carrying the photo's record. In the button: the
// picture view (tag 101), a large spinner (tag 8888) until the picture is there, the age
// badge of another family's photo (tag 9999) and, for a photo still on the phone, the
// banner asking to upload it.
//
// The picture of the photo in view is read at once (the local album for a photo still on
// the phone, else the detail-size copy of the image cache); its neighbours are read in the
// background so a swipe finds them ready. Pages further away let their pictures go and
// turn their spinner again, so a long list keeps memory flat. Pictures are drawn at the
// window's density into their view's size, so a frame of a swipe only copies pixels.
//
// Main thread only.
class PhotoPager {
public:
    static constexpr int pagingTag = 9999;
    static constexpr int pictureTag = 101;
    static constexpr int spinnerTag = 8888;
    static constexpr int badgeTag = 9999;
    static constexpr double badgeHeight = 20;
    // The pages kept with their picture around the one in view.
    static constexpr int keptNeighbours = 1;

    explicit PhotoPager(platform::Rect frame);

    platform::ScrollView& scrollView() { return *scrollView_; }
    double pageWidth() const { return scrollView_->bounds().width(); }

    // The page of photo g, made (or remade, when it showed another photo) for `photo`.
    // The caller attaches the record to it.
    MyUIButton& addPage(int globalIndex, const DetailPhoto& photo);
    MyUIButton* page(int globalIndex) const;
    std::function<void(MyUIButton& page)> onPageTap;

    // Widens the content (never narrows it); the content height stays 25.
    void growContentWidth(double width);
    void scrollToPage(int globalIndex, bool animated = false);

    // Brings photo g into view: its picture now, its neighbours' in the background, the
    // far pages' released. `photo` says where the picture is.
    void showPicture(int globalIndex, const DetailPhoto& photo);
    bool hasPicture(int globalIndex) const;

    // Sizes photo g's picture to the page width and the photo's proportions, moves the age
    // badge 5 points above its bottom, and gives the paging view its height. Answers it.
    double layoutPhoto(int globalIndex, const DetailPhoto& photo);

    // Records of the neighbours, asked for when a preload starts.
    std::function<std::optional<DetailPhoto>(int globalIndex)> photoAt;

private:
    void buildPicture(MyUIButton& page, const DetailPhoto& photo, double height);
    void addBadge(MyUIButton& page, const std::string& diffdate2, double pictureBottom);
    void addPendingBanner(MyUIButton& page);
    // `picture` is already drawn into the page's picture size.
    void setPicture(int globalIndex, platform::ImageRef picture);
    platform::Size pictureSize(int globalIndex) const;
    void releasePicture(int globalIndex);
    void preload(int globalIndex);

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::set<int> withPicture_;
    std::set<int> loading_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tendril
