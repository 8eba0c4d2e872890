/*
 * Lays out and fills a sectioned, scrolling list. computeLayout asks the data source and delegate
 * for counts and heights and caches every header, row and footer offset in sections_.
 * updateVisibleCells then reads those cached rects to keep visible_ holding cells only for rows
 * that meet the bounds, sending rows that leave into reusePool_. The delete and insert calls
 * re-key visible_ to the new index paths before relaying out, so surviving cells slide rather than
 * reload. swipedRow_ tracks the one row showing a delete confirmation, and every structural change
 * closes it first through endSwipe.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace tendril::platform {

// Grouped tables shrink the default 22-point section header and footer heights to 10.
TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        setBackgroundColor(Color::rgb(197, 204, 212));
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
    } else {
        setBackgroundColor(Color::white());
    }
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    if (loaded_) reloadData();
}

// Grouped cells are inset 10 points on both sides; a 320-wide table gives cells at x 10 and 300
// wide.
double TableView::cellX() const { return style_ == TableViewStyle::Grouped ? 10 : 0; }

double TableView::cellWidth() const { return bounds().width() - 2 * cellX(); }

// Counts come from the cached layout, not the data source, so they reflect the last computeLayout;
// out-of-range sections give 0.
int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowY.size());
}

// Stacks everything top to bottom in one running y: the table header view, then each section's
// header, rows and footer, then the table footer view. The final y becomes the content height. Old
// section header views are detached first because each pass rebuilds them.
void TableView::computeLayout() {
    for (auto& [section, view] : headers_) view->removeFromSuperview();
    headers_.clear();
    sections_.clear();
    double y = headerView_ ? headerView_->frame().height() : 0;
    if (headerView_) headerView_->setFrame({0, 0, bounds().width(), y});
    // A negative section count from the data source is clamped to zero sections.
    int count = dataSource_ ? std::max(0, dataSource_->numberOfSections(*this)) : 0;
    bool grouped = style_ == TableViewStyle::Grouped;
    for (int s = 0; s < count; ++s) {
        SectionLayout layout;
        std::shared_ptr<View> header = tableDelegate_ ? tableDelegate_->viewForHeader(*this, s) : nullptr;
        std::string title = dataSource_->titleForHeader(*this, s);
        std::optional<double> asked =
            tableDelegate_ ? tableDelegate_->heightForHeader(*this, s) : std::nullopt;
        layout.headerY = y;
        // The delegate's height wins. Otherwise a header view, a non-empty title or grouped style
        // gets sectionHeaderHeight_, and anything else gets 0. For example, a plain section with
        // no title and three default rows takes y 0 to 132 with no header or footer space.
        layout.headerHeight = asked.value_or(header || !title.empty() || grouped ? sectionHeaderHeight_ : 0);
        // The title label is made only when the delegate gave no header view. Its 320 width is
        // replaced by the full table width at the setFrame below.
        if (!header && !title.empty()) {
            auto label = std::make_shared<Label>(Rect{0, 0, 320, layout.headerHeight});
            label->setText(title);
            label->setFont(Font::boldSystemFont(grouped ? 17 : 18));
            label->setTextColor(grouped ? Color::rgb(76, 86, 108) : Color::white());
            label->setBackgroundColor(grouped ? Color::clear() : Color::rgb(144, 159, 170));
            header = label;
        }
        // Headers with zero height are never added, so headers_ holds only the header views
        // actually shown.
        if (header && layout.headerHeight > 0) {
            header->setFrame({0, y, bounds().width(), layout.headerHeight});
            addSubview(header);
            headers_[s] = header;
        }
        y += layout.headerHeight;
        // A negative row count is treated as an empty section.
        int rows = std::max(0, dataSource_->numberOfRows(*this, s));
        for (int r = 0; r < rows; ++r) {
            std::optional<double> h =
                tableDelegate_ ? tableDelegate_->heightForRow(*this, {s, r}) : std::nullopt;
            layout.rowY.push_back(y);
            layout.rowHeight.push_back(h.value_or(rowHeight_));
            y += layout.rowHeight.back();
        }
        std::optional<double> footer =
            tableDelegate_ ? tableDelegate_->heightForFooter(*this, s) : std::nullopt;
        layout.footerY = y;
        layout.footerHeight = footer.value_or(
            grouped || !dataSource_->titleForFooter(*this, s).empty() ? sectionFooterHeight_ : 0);
        y += layout.footerHeight;
        sections_.push_back(std::move(layout));
    }
    // The table footer view keeps its own height and sits after the last section's footer.
    if (footerView_) {
        Rect f = footerView_->frame();
        footerView_->setFrame({0, y, bounds().width(), f.height()});
        y += f.height();
    }
    setContentSize({bounds().width(), y});
}

// Out-of-range paths give an empty Rect. updateVisibleCells relies on this isEmpty result to drop
// cells for rows that no longer exist.
Rect TableView::rectForRow(IndexPath ip) const {
    if (ip.section < 0 || ip.section >= numberOfSections() || ip.row < 0 ||
        ip.row >= numberOfRows(ip.section))
        return {};
    const auto& s = sections_[static_cast<std::size_t>(ip.section)];
    auto row = static_cast<std::size_t>(ip.row);
    return {cellX(), s.rowY[row], cellWidth(), s.rowHeight[row]};
}

Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.headerY, bounds().width(), s.headerHeight};
}

// Scans every row in order and returns the first whose rect holds the point. Points over headers,
// footers or the grouped side margins give nullopt.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < numberOfRows(s); ++r)
            if (rectForRow({s, r}).contains(point)) return IndexPath{s, r};
    return std::nullopt;
}

// Only rows currently in view have cells, so any other row returns nullptr.
TableViewCell* TableView::cellForRow(IndexPath ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second.get();
}

// visible_ is a std::map, so the paths come out in section-then-row order.
std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : visible_) out.push_back(ip);
    return out;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> out;
    for (auto& [ip, cell] : visible_) out.push_back(cell.get());
    return out;
}

View* TableView::headerView(int section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second.get();
}

std::optional<IndexPath> TableView::indexPathOf(const TableViewCell& cell) const {
    for (auto& [ip, shown] : visible_)
        if (shown.get() == &cell) return ip;
    return std::nullopt;
}

// Hands out the most recently recycled cell with that identifier, already reset by
// prepareForReuse. A null result means the data source must build a new cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Cells are detached from both the view tree and the table. Cells with an empty reuse identifier
// are not pooled.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setTable(nullptr);
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

// The first pass drops cells whose row vanished or left the bounds. The second pass walks every
// row: cells already shown move to their new rect, and missing rows get a cell from the data
// source. A null cell from the data source simply leaves that row blank.
void TableView::updateVisibleCells(bool animated) {
    if (!dataSource_) return;
    Rect b = bounds();
    Rect area{b.x(), b.y(), b.width(), b.height()};
    for (auto it = visible_.begin(); it != visible_.end();) {
        Rect r = rectForRow(it->first);
        if (r.isEmpty() || !r.intersects(area)) {
            recycle(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    // Keeps the table alive while the data source and delegate callbacks below run.
    auto protector = shared_from_this();
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int r = 0; r < numberOfRows(s); ++r) {
            IndexPath ip{s, r};
            Rect rect = rectForRow(ip);
            if (!rect.intersects(area)) continue;
            auto it = visible_.find(ip);
            if (it != visible_.end()) {
                // When animated, surviving cells slide to their new rects over deleteDuration,
                // which is how rows close the gap after a deletion.
                if (animated)
                    Animation::animate(deleteDuration, [&] { it->second->setFrame(rect); });
                else
                    it->second->setFrame(rect);
                continue;
            }
            auto cell = dataSource_->cellForRow(*this, ip);
            if (!cell) continue;
            cell->setTable(this);
            cell->setFrame(rect);
            // A cell shows editing controls only when the table is editing and the data source
            // allows editing that row.
            bool editable = editing_ && dataSource_->canEditRow(*this, ip);
            cell->setEditing(editable);
            cell->setSelected(selected_ == ip);
            // New cells go to index 0, so they sit beneath section headers and any other subviews.
            insertSubview(cell, 0);
            visible_[ip] = cell;
            if (tableDelegate_) tableDelegate_->willDisplayCell(*this, *cell, ip);
        }
    }
}

// Closes any swipe before the cells are recycled, so the confirmation is hidden on its old cell
// and the delegate hears didEndEditingRow. The selection is cleared because old index paths may no
// longer exist.
void TableView::reloadData() {
    loaded_ = true;
    endSwipe();
    for (auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    selected_.reset();
    computeLayout();
    // Clamps the offset to the new maximum so that shrinking content does not leave the view
    // scrolled past its end; for example, offset 500 with a new maximum of 200 becomes 200.
    setContentOffset({contentOffset().x, std::min(contentOffset().y, maximumContentOffset().y)});
    updateVisibleCells(false);
}

// The first layout pass triggers the initial load, so data is fetched without an explicit
// reloadData call.
void TableView::layoutSubviews() {
    if (!loaded_) {
        reloadData();
        return;
    }
    updateVisibleCells(false);
}

// Each scroll refreshes the visible cells, but only once the table has loaded.
void TableView::contentOffsetChanged() {
    if (loaded_) updateVisibleCells(false);
}

// Cells are detached from the table at once, so their touches no longer reach cellTapped while
// they fade. The completion puts alpha back to 1 and pools the cells only if the table still
// exists when the fade ends.
void TableView::removeAnimated(std::vector<std::shared_ptr<TableViewCell>> leaving) {
    if (leaving.empty()) return;
    for (auto& cell : leaving) cell->setTable(nullptr);
    std::weak_ptr<View> weak = weak_from_this();
    Animation::animate(
        deleteDuration,
        [&] {
            for (auto& cell : leaving) cell->setAlpha(0);
        },
        [leaving, weak, this](bool) {
            auto self = weak.lock();
            for (auto& cell : leaving) {
                cell->removeFromSuperview();
                cell->setAlpha(1);
                if (self && !cell->reuseIdentifier().empty())
                    reusePool_[cell->reuseIdentifier()].push_back(cell);
            }
        });
}

// Computes the expected per-section counts as the current counts minus the deletions. Each
// surviving visible cell is re-keyed down by the number of deleted rows before it in its section;
// deleting {0,1} and {0,3} moves the cell at {0,4} to {0,2}. A path listed twice lowers the
// expected count twice but is removed only once, so the check fails and the table reloads.
void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    endSwipe();
    std::vector<int> expected;
    for (int s = 0; s < numberOfSections(); ++s) expected.push_back(numberOfRows(s));
    for (auto& ip : paths)
        if (ip.section >= 0 && ip.section < numberOfSections())
            --expected[static_cast<std::size_t>(ip.section)];
    std::set<IndexPath> gone(paths.begin(), paths.end());
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto& [ip, cell] : visible_) {
        if (gone.count(ip)) {
            leaving.push_back(cell);
            continue;
        }
        int before = static_cast<int>(std::count_if(gone.begin(), gone.end(), [&](const IndexPath& g) {
            return g.section == ip.section && g.row < ip.row;
        }));
        moved[{ip.section, ip.row - before}] = cell;
    }
    computeLayout();
    // The data source must already report the reduced counts. Any mismatch in sections or rows
    // falls back to a full reload.
    bool consistent = numberOfSections() == static_cast<int>(expected.size());
    for (int s = 0; consistent && s < numberOfSections(); ++s)
        consistent = numberOfRows(s) == expected[static_cast<std::size_t>(s)];
    if (!consistent) {
        logWarning("TableView: the data source's counts do not match the deleted rows; reloading");
        // Installing moved before reloadData lets the reload recycle the surviving cells along
        // with the leaving ones.
        for (auto& cell : leaving) recycle(cell);
        visible_ = std::move(moved);
        reloadData();
        return;
    }
    // The selection is cleared only when the selected row itself was deleted.
    if (selected_ && gone.count(*selected_)) selected_.reset();
    visible_ = std::move(moved);
    // Every animation value other than None gets the same fade-and-slide.
    bool animated = animation != TableViewRowAnimation::None;
    updateVisibleCells(animated);
    if (animated)
        removeAnimated(std::move(leaving));
    else
        for (auto& cell : leaving) recycle(cell);
}

// Works like deleteRows at section level. A surviving cell's section drops by the number of
// deleted sections before it, so deleting {1} moves {2,0} to {1,0}. Only the section count is
// checked here, and the selection is always cleared.
void TableView::deleteSections(const std::set<int>& gone, TableViewRowAnimation animation) {
    endSwipe();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    int expectedSections = numberOfSections();
    for (int s : gone)
        if (s >= 0 && s < numberOfSections()) --expectedSections;
    for (auto& [ip, cell] : visible_) {
        if (gone.count(ip.section)) {
            leaving.push_back(cell);
            continue;
        }
        int before =
            static_cast<int>(std::count_if(gone.begin(), gone.end(), [&](int g) { return g < ip.section; }));
        moved[{ip.section - before, ip.row}] = cell;
    }
    computeLayout();
    visible_ = std::move(moved);
    if (numberOfSections() != expectedSections) {
        logWarning("TableView: the data source's section count does not match the deletion; reloading");
        for (auto& cell : leaving) recycle(cell);
        reloadData();
        return;
    }
    selected_.reset();
    bool animated = animation != TableViewRowAnimation::None;
    updateVisibleCells(animated);
    if (animated)
        removeAnimated(std::move(leaving));
    else
        for (auto& cell : leaving) recycle(cell);
}

// Shifts each visible cell up by the number of inserted paths in its section at or before its row,
// so inserting {0,0} moves {0,0} to {0,1}. The inserted rows have no entry in visible_, so
// updateVisibleCells asks the data source for them. No count check is made here.
void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    endSwipe();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [ip, cell] : visible_) {
        int before = static_cast<int>(std::count_if(paths.begin(), paths.end(), [&](const IndexPath& p) {
            return p.section == ip.section && p.row <= ip.row;
        }));
        moved[{ip.section, ip.row + before}] = cell;
    }
    visible_ = std::move(moved);
    computeLayout();
    updateVisibleCells(animation != TableViewRowAnimation::None);
}

// Only a visible cell is updated now. A row off screen picks up its selected state when
// updateVisibleCells displays it.
void TableView::selectRow(IndexPath ip, bool animated) {
    if (selected_) deselectRow(*selected_, animated);
    selected_ = ip;
    if (auto* cell = cellForRow(ip)) cell->setSelected(true, animated);
}

void TableView::deselectRow(IndexPath ip, bool animated) {
    if (auto* cell = cellForRow(ip)) cell->setSelected(false, animated);
    if (selected_ == ip) selected_.reset();
}

void TableView::scrollToRow(IndexPath ip, bool animated) { scrollRectToVisible(rectForRow(ip), animated); }

// The animated flag is ignored. Cells off screen get their editing state when they are next
// displayed.
void TableView::setEditing(bool editing, bool) {
    if (editing_ == editing) return;
    editing_ = editing;
    endSwipe();
    for (auto& [ip, cell] : visible_)
        cell->setEditing(editing && dataSource_ && dataSource_->canEditRow(*this, ip));
}

// Requires an editable row whose editing style is Delete and whose cell is visible.
// willBeginEditingRow is sent only outside editing mode, matching the didEndEditingRow sent by
// endSwipe or by the confirm handler.
bool TableView::swipeToDelete(IndexPath ip) {
    if (!dataSource_ || !dataSource_->canEditRow(*this, ip)) return false;
    auto style =
        tableDelegate_ ? tableDelegate_->editingStyleForRow(*this, ip) : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::Delete) return false;
    auto* cell = cellForRow(ip);
    if (!cell) return false;
    endSwipe();
    auto protector = shared_from_this();
    if (tableDelegate_ && !editing_) tableDelegate_->willBeginEditingRow(*this, ip);
    std::string title = tableDelegate_ ? tableDelegate_->titleForDeleteConfirmation(*this, ip) : "Delete";
    swipedRow_ = ip;
    std::weak_ptr<View> weak = weak_from_this();
    cell->showDeleteConfirmation(title, [weak, this, ip] {
        auto self = weak.lock();
        if (!self) return;
        // wasSwipe and the cleared swipedRow_ are taken before the commit. A commit that calls
        // deleteRows then finds no swipe for endSwipe to end, so didEndEditingRow is sent once.
        bool wasSwipe = !editing_;
        if (auto* shown = cellForRow(ip)) shown->hideDeleteConfirmation();
        swipedRow_.reset();
        if (dataSource_) dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
        if (tableDelegate_ && wasSwipe) tableDelegate_->didEndEditingRow(*this, ip);
    });
    return true;
}

// swipedRow_ is reset before the callbacks, so a re-entrant call returns early.
void TableView::endSwipe() {
    if (!swipedRow_) return;
    IndexPath ip = *swipedRow_;
    swipedRow_.reset();
    if (auto* cell = cellForRow(ip)) cell->hideDeleteConfirmation();
    if (tableDelegate_ && !editing_) tableDelegate_->didEndEditingRow(*this, ip);
}

// Ignores swipes with less than 20 points of horizontal travel. The start point is mapped from
// window space into table coordinates to find the row under it.
bool TableView::horizontalSwipe(Point windowStart, Point translation) {
    if (std::abs(translation.x) < 20) return false;
    auto ip = indexPathForRowAtPoint(convertPointFrom(windowStart, nullptr));
    if (!ip) return false;
    return swipeToDelete(*ip);
}

// A tap on a cell the table no longer shows is ignored. While a confirmation is shown, any tap
// only dismisses it. In editing mode, a tap in the left editing control opens the confirmation.
// Tapping the selected row again keeps it selected and repeats didSelectRow.
void TableView::cellTapped(TableViewCell& cell, Point location) {
    auto ip = indexPathOf(cell);
    if (!ip) return;
    auto protector = shared_from_this();
    if (swipedRow_) {
        endSwipe();
        return;
    }
    if (editing_ && cell.isEditing() && location.x < TableViewCell::editingControlWidth) {
        swipeToDelete(*ip);
        return;
    }
    if (!allowsSelection_ || editing_) return;
    if (selected_ && *selected_ != *ip) deselectRow(*selected_, false);
    selected_ = *ip;
    cell.setSelected(true);
    if (tableDelegate_) tableDelegate_->didSelectRow(*this, *ip);
}

} // namespace tendril::platform
