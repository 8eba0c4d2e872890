#pragma once

#include "model/PhotoInfo.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril {

// The home page's timeline: one page of photos grouped by shooting day, four 64.375-point
// items a row on a 71.875-point pitch under a 56-point day header.
namespace timeline {

inline constexpr double pitch = 71.875;
inline constexpr double itemSide = 64.375;
inline constexpr double groupChrome = 56;
inline constexpr double todayBlockHeight = 110;
inline constexpr double headerHeight = 120;

// One day's items in list order. An empty item is the take-photo tile, which only today's
// group carries, first.
struct DayGroup {
    std::string shootdate; // "yyyy-MM-dd"
    std::vector<std::optional<PhotoInfo>> items;

    int photoCount() const;
};

// The day of a shooting time: its first ten characters.
std::string dayOf(const PhotoInfo& photo);

// Groups a page in list order: a new group starts whenever the day changes, so a day split
// over two pages gets a group on each. When the page's first photo was shot `today`, its
// group starts with the take-photo tile.
std::vector<DayGroup> groupByDay(const std::vector<PhotoInfo>& photos, std::string_view today);

// Page 1 starts with the "today" block when it has no photos or its first photo was not
// shot today.
bool needsTodayBlock(int page, const std::vector<PhotoInfo>& photos, std::string_view today);

int rows(std::size_t itemCount);
// The group view's height (rows × 71.875 + 56) and how far it moves the next group down
// (that height cut to whole points).
double groupHeight(std::size_t itemCount);
int groupAdvance(std::size_t itemCount);
// Item `j` of a group, in the group view.
platform::Rect itemFrame(std::size_t j);

} // namespace timeline
} // namespace tendril
