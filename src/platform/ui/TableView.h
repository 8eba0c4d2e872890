#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tendril::platform {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom };

// A scrolling list of sections and rows. Only the rows in view have cells; cells that
// scroll out go to a reuse pool by identifier (dequeueReusableCell). Row deletions fade
// the removed cells out and slide the rest up in 0.3 s on the run loop clock.
//
// Swipe-to-delete: a horizontal swipe over an editable row shows the delete confirmation
// button on its cell, titled by the delegate; tapping it asks the data source to commit
// the deletion. Editing mode shows the delete control on every editable row instead.
//
// The data source and delegate are not owned.
class TableView : public ScrollView {
public:
    static constexpr double deleteDuration = 0.3;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    const char* className() const override { return "TableView"; }

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color) { separatorColor_ = color; }
    bool hasSeparators() const { return separators_; }
    void setHasSeparators(bool separators) { separators_ = separators; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    void reloadData();
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    Rect rectForRow(IndexPath indexPath) const;
    Rect rectForHeader(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    TableViewCell* cellForRow(IndexPath indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCell*> visibleCells() const;
    View* headerView(int section) const;

    // Selection. Code selection does not tell the delegate, as on the phone.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(IndexPath indexPath, bool animated);
    void deselectRow(IndexPath indexPath, bool animated);
    void scrollToRow(IndexPath indexPath, bool animated);

    // Changes: the data source already holds the new counts when these are called.
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteSections(const std::set<int>& sections, TableViewRowAnimation animation);
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void beginUpdates() {}
    void endUpdates() {}

    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // Shows the delete confirmation on a row, as a swipe over it does; answers whether the
    // row may be deleted.
    bool swipeToDelete(IndexPath indexPath);
    std::optional<IndexPath> rowShowingDeleteConfirmation() const { return swipedRow_; }

    // Called by the cells.
    void cellTapped(TableViewCell& cell, Point location);

    void layoutSubviews() override;

protected:
    void contentOffsetChanged() override;
    bool horizontalSwipe(Point windowStart, Point translation) override;

private:
    struct SectionLayout {
        double headerY = 0;
        double headerHeight = 0;
        std::vector<double> rowY;
        std::vector<double> rowHeight;
        double footerY = 0;
        double footerHeight = 0;
    };
    void computeLayout();
    void updateVisibleCells(bool animated);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void endSwipe();
    std::optional<IndexPath> indexPathOf(const TableViewCell& cell) const;
    double cellX() const;
    double cellWidth() const;
    void removeAnimated(std::vector<std::shared_ptr<TableViewCell>> leaving);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<SectionLayout> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::shared_ptr<View> headerView_;
    std::shared_ptr<View> footerView_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> swipedRow_;
    Color separatorColor_ = Color::white(0.88);
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewStyle style_;
    bool allowsSelection_ = true;
    bool separators_ = true;
    bool editing_ = false;
    bool loaded_ = false;
};

} // namespace tendril::platform
