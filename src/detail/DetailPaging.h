#pragma once

// The arithmetic of the detail page's horizontal pages. The photo with index g in the
// opener's whole list (g = 20 × (list page − 1) + position in that page, from 0) is a page
// of width W at x = g × W, tagged 10000 + g.
namespace tendril::detailpaging {

inline constexpr int listPageSize = 20;
inline constexpr int photoTagBase = 10000;
// The paging view never scrolls vertically: its content is this high.
inline constexpr double contentHeight = 25;

// g for the record at `position` (from 0) of list page `pageIndex` (from 1).
int globalIndex(int pageIndex, int position);
int photoTag(int globalIndex);
// The list page (from 1) that holds photo g.
int listPageOf(int globalIndex);

// The content width that shows list pages up to `pageIndex`, the last holding `count`
// records: W × (20 × pageIndex + count − 20).
double contentWidth(double pageWidth, int pageIndex, int count);

// The photo in view at horizontal offset x: ⌊(x − W / 2) / W⌋ + 1, so a page counts as in
// view once more than half of it shows.
int photoInView(double offsetX, double pageWidth);

// Whether the user pulled past the last loaded photo.
bool pulledPastEnd(double offsetX, double contentWidth, double pageWidth);

// The list page after the last one shown when the content is `contentWidth` wide (a
// partly filled last page counts as shown), and whether a list of `total` photos reaches
// it: the page a pull past the end loads, whichever page was loaded last.
int pageAfterContent(double contentWidth, double pageWidth);
bool hasPageAfter(int page, int total);

} // namespace tendril::detailpaging
