/*
 * Tests TableView against a Messages object that serves as both its data source and its delegate.
 * The areas covered are layout from section and row counts and heights, selection, swipe and
 * edit-mode deletion, section deletion, updates that disagree with the model, and cell reuse.
 * makeTable attaches the table to the window and settles it, so cells and headers exist before any
 * test queries them. The log records selection and delete commits as they reach the model, which
 * lets tests tell whether a gesture only showed a control or actually deleted a row.
 */
#include "platform/ui/TableView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

// Messages in sections; deletion removes the row from the model first, as a screen does.
struct Messages : TableViewDataSource, TableViewDelegate {
    // Two sections holding three and two rows. Tests may replace it or erase from it, always
    // before telling the table, because the table rereads these counts.
    std::vector<std::vector<std::string>> sections{{"a0", "a1", "a2"}, {"b0", "b1"}};
    std::vector<std::string> log;
    // Counts only the cells built because dequeueReusableCell returned none, so comparing it
    // before and after a scroll shows how many cells were reused.
    int cellsMade = 0;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRows(TableView&, int s) override {
        return static_cast<int>(sections[static_cast<std::size_t>(s)].size());
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath ip) override {
        // The identifier passed here must match the one given to the constructor below, or no cell
        // will ever be reused.
        auto cell = table.dequeueReusableCell("message");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "message");
            ++cellsMade;
        }
        cell->textLabel().setText(
            sections[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        // The disclosure accessory is what narrows the content view by 30 points in the layout
        // test.
        cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    std::string titleForHeader(TableView&, int s) override { return s == 0 ? "今天" : "更早"; }
    // Only rows of section 0 are editable, so swipes and editing mode leave section 1 alone.
    bool canEditRow(TableView&, IndexPath ip) override { return ip.section == 0; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, IndexPath ip) override {
        if (style != TableViewCellEditingStyle::Delete) return;
        auto& rows = sections[static_cast<std::size_t>(ip.section)];
        log.push_back("delete " + rows[static_cast<std::size_t>(ip.row)]);
        // The row is removed from the model before deleteRows is called, so the table sees a count
        // that agrees with the deletion.
        rows.erase(rows.begin() + ip.row);
        table.deleteRows({ip}, TableViewRowAnimation::Fade);
    }
    std::optional<double> heightForRow(TableView&, IndexPath ip) override {
        // nullopt keeps the table's default row height, which the layout test expects to be 44.
        // Section 1 rows are 60.
        return ip.section == 1 ? std::optional<double>(60) : std::nullopt;
    }
    void didSelectRow(TableView&, IndexPath ip) override {
        log.push_back("select " + std::to_string(ip.section) + "," + std::to_string(ip.row));
    }
    std::string titleForDeleteConfirmation(TableView&, IndexPath) override { return "删除"; }
};

std::shared_ptr<TableView> makeTable(ScreenTester& screen, Messages& messages,
                                     Rect frame = {0, 0, 320, 416}) {
    auto table = std::make_shared<TableView>(frame);
    table->setDataSource(&messages);
    table->setDelegate(&messages);
    screen.window().addSubview(table);
    // Runs pending layout so that visible cells exist when the function returns.
    screen.settle();
    return table;
}

} // namespace

TEST(TableViewTest, LaysOutSectionsRowsAndHeadersFromItsSources) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    EXPECT_EQ(table->numberOfSections(), 2);
    // Row {0, 1} sits below the 22-point header and one 44-point row: y = 22 + 44 = 66.
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 22 + 44, 320, 44}));
    // Section 1 begins after header 0 (22), three rows (132) and its own header (22), so its first
    // row is at y 176 and is 60 tall.
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 22 + 3 * 44 + 22, 320, 60}));
    // The total height is 176 plus two 60-point rows, which is 296.
    EXPECT_EQ(table->contentSize().height, 22 + 3 * 44 + 22 + 2 * 60);
    EXPECT_EQ(table->cellForRow({1, 1})->textLabel().text(), "b1");
    EXPECT_EQ(screen.viewWithText("更早"), table->headerView(1));
    // The accessory narrows the content view.
    EXPECT_EQ(table->cellForRow({0, 0})->contentView().frame().width(), 320 - 30);
}

TEST(TableViewTest, TappingARowSelectsIt) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    ASSERT_TRUE(screen.tap(*table->cellForRow({1, 0})));
    EXPECT_EQ(messages.log, std::vector<std::string>{"select 1,0"});
    // The selection stays after the delegate call until deselectRow clears it.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 0}));
    EXPECT_TRUE(table->cellForRow({1, 0})->isSelected());
    table->deselectRow({1, 0}, true);
    EXPECT_FALSE(table->cellForRow({1, 0})->isSelected());
}

TEST(TableViewTest, SwipeToDeleteAsksForConfirmationThenDeletes) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);

    // Rows of the second section are not editable: a swipe does nothing there.
    ASSERT_TRUE(screen.swipe(*table->cellForRow({1, 0}), {-120, 0}));
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    // The offset is still 0, so the horizontal swipe did not scroll the table either.
    EXPECT_EQ(table->contentOffset().y, 0);

    ASSERT_TRUE(screen.swipe(*table->cellForRow({0, 1}), {-120, 0}));
    ASSERT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));
    // The button is found by the title that titleForDeleteConfirmation returns.
    Button* confirm = screen.button("删除");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm, table->cellForRow({0, 1})->deleteConfirmationButton());
    // Showing the confirmation does not commit anything; only the tap on the button does.
    EXPECT_TRUE(messages.log.empty());

    // Raw pointers are kept so the cells' identities can be compared after the deletion moves rows
    // around.
    TableViewCell* leaving = table->cellForRow({0, 1});
    TableViewCell* following = table->cellForRow({0, 2});
    ASSERT_TRUE(screen.tap(*confirm));
    EXPECT_EQ(messages.log, std::vector<std::string>{"delete a1"});
    EXPECT_EQ(table->numberOfRows(0), 2);
    // The next row slides up into the place of the deleted one and keeps its cell.
    EXPECT_EQ(table->cellForRow({0, 1}), following);
    EXPECT_EQ(following->frame(), table->rectForRow({0, 1}));
    // The frame is already the final slot, while the presentation frame is still animating up from
    // the old one.
    EXPECT_NE(following->presentationFrame(), following->frame());
    EXPECT_EQ(leaving->superview(), table.get()); // fading out
    screen.advance(TableView::deleteDuration);
    // Once deleteDuration has passed, the fading cell has left the table.
    EXPECT_EQ(leaving->superview(), nullptr);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel().text(), "a2");
}

TEST(TableViewTest, AFingersSlowSwipeAlsoOffersTheDelete) {
    // A finger's pan starts after a few points, long before the move is a swipe.
    ScreenTester screen;
    Messages messages;
    // A 200-point frame makes the 296-point content scrollable by up to 96 points, which the
    // second half of the test needs.
    auto table = makeTable(screen, messages, {0, 0, 320, 200});
    ASSERT_TRUE(screen.slide(*table->cellForRow({0, 1}), {-120, 0}));
    EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));
    EXPECT_EQ(table->contentOffset().y, 0);

    // A slow pan that turns downwards still scrolls the table.
    table->setContentOffset({0, 40});
    // The move is mostly downward (60) with a small leftward part (12). The table is expected to
    // scroll back from 40 instead of offering a delete.
    ASSERT_TRUE(screen.slide(*table->cellForRow({0, 2}), {-12, 60}));
    EXPECT_LT(table->contentOffset().y, 40);
}

TEST(TableViewTest, TappingElsewhereHidesTheConfirmation) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    // Opens the confirmation directly, without a gesture.
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    ASSERT_TRUE(screen.tap(*table->cellForRow({0, 2})));
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    EXPECT_EQ(screen.button("删除"), nullptr);
    EXPECT_TRUE(messages.log.empty()); // the tap only closed the confirmation
}

TEST(TableViewTest, EditingModeDeletesThroughTheDeleteControl) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    table->setEditing(true, false);
    EXPECT_TRUE(table->cellForRow({0, 0})->isEditing());
    // Cells of section 1 do not enter editing because canEditRow refuses them.
    EXPECT_FALSE(table->cellForRow({1, 0})->isEditing());
    auto* cell = table->cellForRow({0, 0});
    // The point 10 points in from the cell's left edge, at the middle of its 44-point height, is
    // the spot the test taps as the delete control. It is converted to window coordinates by
    // passing nullptr.
    Point control = cell->convertPointTo({10, 22}, nullptr);
    ASSERT_TRUE(screen.tap(control));
    // Tapping the control only shows the confirmation button, and tapping that button commits the
    // delete.
    ASSERT_TRUE(screen.tap(*screen.button("删除")));
    EXPECT_EQ(messages.log, std::vector<std::string>{"delete a0"});
}

TEST(TableViewTest, DeletingASectionMovesTheOthersUp) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    TableViewCell* b0 = table->cellForRow({1, 0});
    // The model drops the first section before the table is told, as commitEditingStyle does for
    // rows.
    messages.sections.erase(messages.sections.begin());
    table->deleteSections({0}, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfSections(), 1);
    // b0 is now row {0, 0} and keeps the same cell object.
    EXPECT_EQ(table->cellForRow({0, 0}), b0);
    screen.advance(TableView::deleteDuration);
    // The row heights now follow the new section number (44 for section 0).
    EXPECT_EQ(b0->presentationFrame(), (Rect{0, 22, 320, 44}));
}

TEST(TableViewTest, InconsistentDeletionReloadsInsteadOfCorrupting) {
    ScreenTester screen;
    Messages messages;
    auto table = makeTable(screen, messages);
    // The model was not changed: the table must not drop a row it still has.
    table->deleteRows({{0, 0}}, TableViewRowAnimation::None);
    // The table still shows three rows, read again from the unchanged data source.
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel().text(), "a0");
}

TEST(TableViewTest, OnlyRowsInViewHaveCellsAndCellsAreReused) {
    ScreenTester screen;
    Messages messages;
    // One section of 100 rows, far more than fit in 416 points.
    messages.sections = {std::vector<std::string>(100, "row")};
    auto table = makeTable(screen, messages);
    // 416 points show the 22-point header and nine rows (the ninth in part).
    EXPECT_EQ(table->visibleCells().size(), 9u);
    int made = messages.cellsMade;
    screen.dragAndRelease(*table, {0, -440});
    // Scrolling 440 points means row 9, at 22 + 9 * 44 = 418..462, is the first row still in view,
    // while row 8 ends at 418.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 9}));
    // At most one new cell was built for the scroll; the rest came from the reuse queue.
    EXPECT_LE(messages.cellsMade, made + 1);
}
