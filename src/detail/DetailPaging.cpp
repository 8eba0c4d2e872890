/*
 * Pure arithmetic linking photo indexes, view tags, list pages and horizontal offsets; it holds no
 * state.
 */
#include "detail/DetailPaging.h"

#include <cmath>

namespace tendril::detailpaging {

int globalIndex(int pageIndex, int position) { return listPageSize * (pageIndex - 1) + position; }

int photoTag(int globalIndex) { return photoTagBase + globalIndex; }

int listPageOf(int globalIndex) {
    if (globalIndex < 0) return 0;
    return globalIndex / listPageSize + 1;
}

double contentWidth(double pageWidth, int pageIndex, int count) {
    // For example, two list pages with 5 records on the second give W × (40 + 5 − 20) = 25W.
    return pageWidth * (listPageSize * pageIndex + count - listPageSize);
}

int photoInView(double offsetX, double pageWidth) {
    if (pageWidth <= 0) return 0;
    // With W = 320, x = 170 gives ⌊10/320⌋ + 1 = 1, while x = 150 gives ⌊−10/320⌋ + 1 = 0.
    return static_cast<int>(std::floor((offsetX - pageWidth / 2) / pageWidth)) + 1;
}

bool pulledPastEnd(double offsetX, double contentWidth, double pageWidth) {
    return offsetX > contentWidth - pageWidth;
}

int pageAfterContent(double contentWidth, double pageWidth) {
    if (pageWidth <= 0) return 1;
    int shown = static_cast<int>(std::lround(contentWidth / pageWidth));
    // For example, content 25W wide gives 25 photos, ⌈25/20⌉ = 2 pages shown, so page 3 is next.
    return (shown + listPageSize - 1) / listPageSize + 1;
}

// For example, page 3 exists for a total of 41 photos (41 > 40) but not for 40.
bool hasPageAfter(int page, int total) { return total > listPageSize * (page - 1); }

} // namespace tendril::detailpaging
