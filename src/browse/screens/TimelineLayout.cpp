/*
 * Lays out the home page timeline. `groupByDay` turns a page of photos into day groups, and the
 * sizing functions place each group's items on a four-column grid.
 */
#include "browse/screens/TimelineLayout.h"

namespace tendril::timeline {

namespace {

constexpr int columns = 4;
constexpr double itemLeft = 20;
constexpr double itemTop = 43;

} // namespace

int DayGroup::photoCount() const {
    int count = 0;
    // The empty take-photo tile is not counted as a photo.
    for (const auto& item : items) count += item ? 1 : 0;
    return count;
}

std::string dayOf(const PhotoInfo& photo) { return photo.shoottime.value_or("").substr(0, 10); }

std::vector<DayGroup> groupByDay(const std::vector<PhotoInfo>& photos, std::string_view today) {
    std::vector<DayGroup> groups;
    for (const PhotoInfo& photo : photos) {
        const std::string day = dayOf(photo);
        // Only neighbouring photos are compared, so the page must already be in day order for each
        // day to form one group.
        if (groups.empty() || groups.back().shootdate != day) {
            groups.push_back({day, {}});
            // The tile goes only into the page's first group, and only when that group is today.
            if (groups.size() == 1 && day == today) groups.back().items.push_back(std::nullopt);
        }
        groups.back().items.push_back(photo);
    }
    return groups;
}

bool needsTodayBlock(int page, const std::vector<PhotoInfo>& photos, std::string_view today) {
    return page == 1 && (photos.empty() || dayOf(photos.front()) != today);
}

int rows(std::size_t itemCount) { return static_cast<int>((itemCount + columns - 1) / columns); }

// For 5 items there are 2 rows: 2 × 71.875 + 56 = 199.75, and `groupAdvance` makes that 199.
double groupHeight(std::size_t itemCount) { return rows(itemCount) * pitch + groupChrome; }

int groupAdvance(std::size_t itemCount) { return static_cast<int>(groupHeight(itemCount)); }

platform::Rect itemFrame(std::size_t j) {
    // For j = 5 (column 1, row 1) the frame is {91.875, 114.875, 64.375, 64.375}.
    return {pitch * static_cast<double>(j % columns) + itemLeft,
            pitch * static_cast<double>(j / columns) + itemTop, itemSide, itemSide};
}

} // namespace tendril::timeline
