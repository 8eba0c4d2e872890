/*
 * Builds and feeds the detail screen's horizontal photo pages inside one paging scroll view,
 * finding each page again by its tag. addPage makes a page button holding a picture view, a
 * spinner and an optional badge and banner, and layoutPhoto sizes a page to its photo's
 * proportions. showPicture decodes the page in view at once, has preload fetch the neighbours
 * through TileLoader, and releases pictures further away. withPicture_ and loading_ record which
 * pages hold or are fetching a picture, and setPicture, releasePicture and addPage keep those sets
 * in step with the views.
 */
#include "detail/screens/PhotoPager.h"

#include "browse/ImageCache.h"
#include "browse/TileLoader.h"
#include "browse/TilePictures.h"
#include "detail/DetailPaging.h"
#include "detail/DetailTexts.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Label.h"

#include <cstdlib>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr const char* pendingBannerText = "没有上传的照片有可能丢失，请上传备份";

// The picture's bytes: the local album's file for a photo still on the phone, else the
// detail-size copy through the image cache.
std::optional<Bytes> readPicture(const DetailPhoto& photo) {
    // A pending photo is read only from the local album; when no path is found for its name there
    // is no picture, and the cache is not tried.
    if (photo.isPending()) {
        const auto path = common::localAlbumFilePath(photo.photoName);
        return path ? files::readFile(*path) : std::nullopt;
    }
    // An empty name gives no picture instead of a cache lookup.
    if (photo.photoName.empty()) return std::nullopt;
    return common::getImgDetailNSDataFromUrl(photo.photoName);
}

} // namespace

// The content starts zero wide, so nothing scrolls sideways until growContentWidth widens it.
PhotoPager::PhotoPager(Rect frame) : scrollView_(std::make_shared<ScrollView>(frame)) {
    scrollView_->setTag(pagingTag);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setBackgroundColor(Color::white(0.95));
    scrollView_->setContentSize({0, detailpaging::contentHeight});
}

MyUIButton* PhotoPager::page(int globalIndex) const {
    // Pages are found by tag rather than kept in a list; the cast answers null when no view has
    // that tag or that view is not a MyUIButton.
    return dynamic_cast<MyUIButton*>(scrollView_->viewWithTag(detailpaging::photoTag(globalIndex)));
}

MyUIButton& PhotoPager::addPage(int globalIndex, const DetailPhoto& photo) {
    // A page already showing the same photoid is kept as is; one showing another photo is dropped
    // along with its entries in withPicture_ and loading_, so the new page starts with neither.
    if (auto* existing = page(globalIndex)) {
        if (existing->photoid() == photo.photoid) return *existing;
        withPicture_.erase(globalIndex);
        loading_.erase(globalIndex);
        existing->removeFromSuperview();
    }
    const double width = pageWidth();
    const double height = pictureHeight(width, photo.sizeWidth, photo.sizeHeight);
    // Page g sits at x = g × width, e.g. page 3 of a 320-wide pager at x = 960.
    auto button = std::make_shared<MyUIButton>(Rect{globalIndex * width, 0, width, height});
    button->setTag(detailpaging::photoTag(globalIndex));
    button->setPhotoid(photo.photoid);
    button->setUserid(photo.ownerUserid);
    button->setUploadflg(photo.uploadflg);
    button->setAdjustsImageWhenHighlighted(false);
    MyUIButton* raw = button.get();
    // The handler holds a raw pointer to its own button and reads onPageTap only at tap time, so
    // onPageTap may be set after pages exist.
    button->onTap = [this, raw] {
        if (onPageTap) onPageTap(*raw);
    };
    scrollView_->addSubview(button);
    buildPicture(*button, photo, height);
    return *button;
}

void PhotoPager::buildPicture(MyUIButton& page, const DetailPhoto& photo, double height) {
    const double width = pageWidth();
    auto picture = std::make_shared<ImageView>(Rect{0, 0, width, height});
    picture->setTag(pictureTag);
    page.addSubview(picture);

    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
    spinner->setColor(Color::gray());
    spinner->setTag(spinnerTag);
    // The 37-point spinner is centred: its origin is half the page minus 18 on each axis.
    spinner->setFrame({width / 2 - 18, height / 2 - 18, 37, 37});
    spinner->setUserInteractionEnabled(false);
    spinner->startAnimating();
    page.addSubview(spinner);

    // Badge and banner are added after the picture and spinner, so they sit above them.
    if (!photo.diffdate2.empty()) addBadge(page, photo.diffdate2, height);
    if (photo.isPending()) addPendingBanner(page);
}

void PhotoPager::addBadge(MyUIButton& page, const std::string& diffdate2, double pictureBottom) {
    const auto span = detailtexts::ageBadgeSpan(diffdate2);
    auto badge = std::make_shared<ImageView>(
        Rect{span.x, pictureBottom - 5 - badgeHeight, span.width, badgeHeight}, "zpzz2.png");
    badge->setTag(badgeTag);
    badge->setCornerRadius(7);
    badge->setClipsToBounds(true);
    auto label = std::make_shared<Label>(Rect{0, 0, span.width, badgeHeight});
    label->setText(diffdate2);
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    badge->addSubview(label);
    page.addSubview(badge);
}

void PhotoPager::addPendingBanner(MyUIButton& page) {
    // The 22-point banner spans the page's top edge, so it relies on the page's bounds already set
    // by addPage.
    auto banner = std::make_shared<ImageView>(Rect{0, 0, page.bounds().width(), 22}, "sc_bg1.png");
    banner->addSubview(std::make_shared<ImageView>(Rect{20, 4, 18, 14}, "ico_sc.png"));
    auto label = std::make_shared<Label>(Rect{45, 0, 200, 22});
    label->setText(pendingBannerText);
    label->setFont(Font::systemFont(11));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    banner->addSubview(label);
    page.addSubview(banner);
}

void PhotoPager::growContentWidth(double width) {
    Size size = scrollView_->contentSize();
    // A width at or below the current one is ignored.
    if (width <= size.width) return;
    scrollView_->setContentSize({width, detailpaging::contentHeight});
}

void PhotoPager::scrollToPage(int globalIndex, bool animated) {
    scrollView_->setContentOffset({globalIndex * pageWidth(), 0}, animated);
}

bool PhotoPager::hasPicture(int globalIndex) const { return withPicture_.contains(globalIndex); }

Size PhotoPager::pictureSize(int globalIndex) const {
    auto* target = page(globalIndex);
    auto* view = target ? target->viewWithTag(pictureTag) : nullptr;
    // A missing page or picture view gives a zero size.
    return view ? view->bounds().size : Size{};
}

void PhotoPager::setPicture(int globalIndex, ImageRef picture) {
    auto* target = page(globalIndex);
    // A null picture, or a page with no picture view, leaves the page as it was and not marked as
    // holding a picture.
    if (!target || !picture) return;
    auto* view = dynamic_cast<ImageView*>(target->viewWithTag(pictureTag));
    if (!view) return;
    view->setImage(std::move(picture));
    if (auto* spinner = target->viewWithTag(spinnerTag)) spinner->removeFromSuperview();
    // Marking the index here lets showPicture and preload skip a page that already has its
    // picture.
    withPicture_.insert(globalIndex);
}

void PhotoPager::releasePicture(int globalIndex) {
    // The index is forgotten even when the page is gone, so withPicture_ keeps no index without a
    // page.
    withPicture_.erase(globalIndex);
    auto* target = page(globalIndex);
    if (!target) return;
    if (auto* view = dynamic_cast<ImageView*>(target->viewWithTag(pictureTag))) view->setImage(nullptr);
    // A spinner is put back only if none is there, and just above the picture view so it shows
    // over the cleared picture.
    if (!target->viewWithTag(spinnerTag)) {
        const double width = pageWidth(), height = target->bounds().height();
        auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
        spinner->setColor(Color::gray());
        spinner->setTag(spinnerTag);
        spinner->setFrame({width / 2 - 18, height / 2 - 18, 37, 37});
        spinner->startAnimating();
        target->insertSubviewAbove(spinner, target->viewWithTag(pictureTag));
    }
}

void PhotoPager::showPicture(int globalIndex, const DetailPhoto& photo) {
    // The page in view is read and decoded on the calling thread; a failed read or decode leaves
    // its spinner turning.
    if (!hasPicture(globalIndex)) {
        if (const auto bytes = readPicture(photo)) {
            if (auto decoded = decodeImage(*bytes))
                setPicture(globalIndex, TilePictures::shape(makeImage(std::move(decoded).value()),
                                                            pictureSize(globalIndex), TileFit::Fill));
        }
    }
    // With keptNeighbours 1, showing page 5 preloads pages 4 and 6.
    for (int neighbour = globalIndex - keptNeighbours; neighbour <= globalIndex + keptNeighbours; ++neighbour)
        if (neighbour != globalIndex) preload(neighbour);
    // Far indices are gathered first because releasePicture erases from withPicture_, which would
    // break a loop over the set itself.
    std::vector<int> far;
    for (int shown : withPicture_)
        if (std::abs(shown - globalIndex) > keptNeighbours) far.push_back(shown);
    // Showing page 5 after page 3 releases page 3, which is 2 away.
    for (int index : far) releasePicture(index);
}

void PhotoPager::preload(int globalIndex) {
    auto* target = page(globalIndex);
    // Nothing starts for a missing page, a page that has or is fetching its picture, or when
    // photoAt is unset or has no record for the index.
    if (!target || hasPicture(globalIndex) || loading_.contains(globalIndex) || !photoAt) return;
    const auto photo = photoAt(globalIndex);
    if (!photo) return;
    // loading_ keeps a second swipe from starting a second load for the same page.
    loading_.insert(globalIndex);
    // The weak copy of alive_ lets the completion tell that the pager has been destroyed, since
    // alive_ goes only with the pager.
    std::weak_ptr<bool> alive = alive_;
    TileLoader::load([photo = *photo] { return readPicture(photo); },
                     [size = pictureSize(globalIndex)](ImageRef picture) {
                         return TilePictures::shape(picture, size, TileFit::Fill);
                     },
                     [this, alive, globalIndex, photoid = photo->photoid](ImageRef picture) {
                         // Once the pager is gone the result is dropped without touching this.
                         if (!alive.lock()) return;
                         loading_.erase(globalIndex);
                         auto* target = page(globalIndex);
                         // The result is dropped when the page was removed, remade for another
                         // photoid, or filled meanwhile by showPicture.
                         if (!target || target->photoid() != photoid || hasPicture(globalIndex)) return;
                         setPicture(globalIndex, std::move(picture));
                     });
}

double PhotoPager::layoutPhoto(int globalIndex, const DetailPhoto& photo) {
    const double width = pageWidth();
    const double height = pictureHeight(width, photo.sizeWidth, photo.sizeHeight);
    if (auto* target = page(globalIndex)) {
        Rect frame = target->frame();
        frame.size.height = height;
        target->setFrame(frame);
        // Picture view and spinner follow the new height; the badge keeps its x and width and only
        // moves vertically.
        if (auto* picture = target->viewWithTag(pictureTag)) picture->setFrame({0, 0, width, height});
        if (auto* spinner = target->viewWithTag(spinnerTag))
            spinner->setFrame({width / 2 - 18, height / 2 - 18, 37, 37});
        if (auto* badge = target->viewWithTag(badgeTag)) {
            Rect badgeFrame = badge->frame();
            badgeFrame.origin.y = height - 5 - badgeHeight;
            badge->setFrame(badgeFrame);
        }
    }
    // The whole pager takes the height of the photo laid out last, even when that photo's page
    // does not exist.
    Rect pager = scrollView_->frame();
    pager.size.height = height;
    scrollView_->setFrame(pager);
    return height;
}

} // namespace tendril
