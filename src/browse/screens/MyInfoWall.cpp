// The home page's photo wall: the grid and the timeline drawn from the page of photos read
// back from the store.
#include "browse/PhotoGridLayout.h"
#include "browse/PhotoView.h"
#include "browse/TileResidency.h"
#include "browse/screens/MyInfoViewController.h"
#include "browse/screens/TimelineLayout.h"
#include "calendar/CommonCalendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cstdio>

namespace tendril {

using namespace platform;

namespace {

// Colour of the age label in each day header.
const Color ageColor = Color::rgb(228, 104, 99);

// Labels are given a clear background so they can sit over the header image.
std::shared_ptr<Label> makeLabel(Rect frame, double size, Color color, TextAlignment alignment) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Color::clear());
    return label;
}

// Draws a bordered box: a 14-high top at y 24, a centre of the given height from 38, and a 6-high
// foot below it. For example, 55 puts the foot at 93, ending at 99.
void addFrame(View& group, double centerHeight) {
    group.addSubview(std::make_shared<ImageView>(Rect{10, 24, 300, 14}, "k1top.png"));
    group.addSubview(std::make_shared<ImageView>(Rect{10, 38, 300, centerHeight}, "k1center.png"));
    group.addSubview(std::make_shared<ImageView>(Rect{10, 38 + centerHeight, 300, 6}, "k1foot.png"));
}

} // namespace

// Page 1 clears the wall first; later pages are drawn below the pages already shown. The load-more
// control stays visible only while the total exceeds the page size times the page. Tile residency
// is updated once drawing is done.
void MyInfoViewController::showPhotoList() {
    const int page = pageoffset_;
    header_->setCounts(total_, blessnum_);
    if (page == 1) clearWall();
    if (displayflg_ == 1) {
        drawGrid();
    } else {
        drawTimeline();
    }
    if (total_ <= static_cast<long long>(photogrid::pageSize) * page) {
        moreView_->setHidden(true);
    } else {
        moreView_->setHidden(false);
        moreView_->setupWithOwner();
    }
    TileResidency::update(*scrollView_);
}

// Iterates over a copy, because removing views changes the subview list. Only grid tiles and
// timeline groups are removed; the header and the controls stay. startHeight_ goes back to the
// header height, so the first timeline group starts under the header.
void MyInfoViewController::clearWall() {
    const auto children = scrollView_->subviews();
    for (const auto& child : children) {
        if (dynamic_cast<PhotoView*>(child.get()) || child->tag() == timelineTag)
            child->removeFromSuperview();
    }
    scrollView_->setContentOffset({0, 0});
    startHeight_ = static_cast<int>(timeline::headerHeight);
}

// Frames and content height come from the page number, so page 2's tiles land below page 1's.
// Every tile shares tag 98; its place in the list is kept as its photo index.
void MyInfoViewController::drawGrid() {
    const int page = pageoffset_;
    const int count = static_cast<int>(arrPhotos_.size());
    scrollView_->setContentSize({320, photogrid::contentHeight(page, count)});
    const std::string birthday = babyInfo_ ? babyInfo_->birthday.value_or("") : "";
    std::weak_ptr<ViewController> weak = weak_from_this();
    for (int i = 0; i < count; ++i) {
        const PhotoInfo& photo = arrPhotos_[static_cast<std::size_t>(i)];
        auto tile = std::make_shared<PhotoView>(photogrid::tileFrame(page, i));
        tile->setTag(gridTileTag);
        tile->setPhotoid(photo.photo_id.value_or(""));
        tile->setUserid(photo.userid.value_or(""));
        tile->setPhotoUrl(photo.small_photo_name.value_or(""));
        tile->setBirthday(birthday);
        tile->setShoottime(photo.shoottime.value_or(""));
        tile->setDifftime(common::dateTransformBirthDate(birthday, photo.shoottime.value_or("")));
        tile->setUploadflg(photo.uploadflg.value_or(""));
        tile->setPhotoindex(photogrid::photoIndex(page, i));
        tile->onPhotoClick = [weak](MyUIButton& button) {
            if (auto self = weak.lock()) static_cast<MyInfoViewController&>(*self).photoClick(button);
        };
        scrollView_->addSubview(tile);
    }
}

// Stacks one box per shooting day at startHeight_ and advances startHeight_ past each box.
// position counts only real photos across all groups, so each tile's tag is its index in the whole
// list. Photos with upload flag "0" get a small badge.
void MyInfoViewController::drawTimeline() {
    const int page = pageoffset_;
    const std::string today = common::getDateString(Date::now(), "yyyy-MM-dd");
    if (timeline::needsTodayBlock(page, arrPhotos_, today)) addTodayBlock(today);
    std::weak_ptr<ViewController> weak = weak_from_this();
    int position = 0; // of the photo in the page
    for (const timeline::DayGroup& group : timeline::groupByDay(arrPhotos_, today)) {
        const std::size_t items = group.items.size();
        auto groupView = makeDayHeader(group.shootdate, group.photoCount());
        groupView->setFrame({0, static_cast<double>(startHeight_), 320, timeline::groupHeight(items)});
        addFrame(*groupView, timeline::rows(items) * timeline::pitch);
        for (std::size_t j = 0; j < items; ++j) {
            const Rect frame = timeline::itemFrame(j);
            // An empty slot in a day's group becomes a camera button. Its sender is not the header
            // image, so takePhoto starts a new photo.
            if (!group.items[j]) {
                auto takeButton = std::make_shared<Button>(frame, ButtonType::Custom);
                takeButton->setImageNamed("dc.png");
                takeButton->onTap = [this, raw = takeButton.get()] { takePhoto(*raw); };
                groupView->addSubview(takeButton);
                continue;
            }
            const PhotoInfo& photo = *group.items[j];
            auto tile = std::make_shared<AsyncImageView>(frame);
            tile->setPhotoInfo(photo);
            // The photo's place in the whole list, so the detail page opens on its page.
            tile->setTag(photogrid::photoIndex(page, position++));
            tile->onTap = [weak, raw = tile.get()] {
                if (auto self = weak.lock()) static_cast<MyInfoViewController&>(*self).photoOneClick(*raw);
            };
            groupView->addSubview(tile);
            tile->loadImage(photo.small_photo_name.value_or(""));
            if (photo.uploadflg == "0")
                tile->addSubview(std::make_shared<ImageView>(Rect{0, 0, 15, 15}, "ico_sc2.png"));
        }
        scrollView_->addSubview(groupView);
        startHeight_ += timeline::groupAdvance(items);
    }
    // The content ends 10 below the last box.
    scrollView_->setContentSize({320, static_cast<double>(startHeight_ + 10)});
}

// The header is first sized as the today block, and callers then set the real frame. The timeline
// tag is what lets clearWall remove it. The age runs from the birthday to that day, and the photo
// counter appears only when a count is given; the today block passes none.
std::shared_ptr<View> MyInfoViewController::makeDayHeader(const std::string& day, std::optional<int> count) {
    auto group = std::make_shared<View>(Rect{0, 0, 320, timeline::todayBlockHeight});
    group->setTag(timelineTag);
    group->setBackgroundColor(Color::clear());
    group->addSubview(std::make_shared<ImageView>(Rect{0, 0, 320, 35}, "hbg1.png"));
    const std::string birthday = babyInfo_ ? babyInfo_->birthday.value_or("") : "";
    auto age = makeLabel({10, 0, 150, 22}, 13, ageColor, TextAlignment::Left);
    age->setText(common::dateTransformBirthDate(birthday, day));
    group->addSubview(age);
    auto date = makeLabel({160, 0, 150, 20}, 10, Color::white(0.4), TextAlignment::Right);
    date->setText(day);
    group->addSubview(date);
    if (count) {
        char text[32];
        std::snprintf(text, sizeof text, "共%d张", *count);
        auto counter = makeLabel({160, 15, 150, 20}, 10, Color::white(0.6), TextAlignment::Right);
        counter->setText(text);
        group->addSubview(counter);
    }
    return group;
}

// Placed at startHeight_ before any day group, with a 55-high frame and an invite button that
// starts a new photo. Advancing startHeight_ and the content size here makes the groups drawn next
// start below it.
void MyInfoViewController::addTodayBlock(const std::string& today) {
    auto block = makeDayHeader(today, std::nullopt);
    block->setFrame({0, static_cast<double>(startHeight_), 320, timeline::todayBlockHeight});
    addFrame(*block, 55);
    auto invite = std::make_shared<Button>(Rect{20, 43, 280, 45}, ButtonType::RoundedRect);
    invite->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    invite->setImageNamed("dc.png");
    invite->setTitle("今天还没记录宝宝成长喔~ 点我拍个照吧");
    invite->setTitleColor(Color::white(0.4));
    invite->titleLabel().setFont(Font::systemFont(10));
    // The title moves 20 to the right without losing width to the inset.
    invite->setTitleEdgeInsets({3, 20, 0, -20});
    invite->setImageEdgeInsets({0, 10, 0, 0});
    invite->onTap = [this, raw = invite.get()] { takePhoto(*raw); };
    block->addSubview(invite);
    scrollView_->addSubview(block);
    startHeight_ += static_cast<int>(timeline::todayBlockHeight);
    scrollView_->setContentSize({320, static_cast<double>(startHeight_ + 10)});
}

} // namespace tendril
