/*
 * Feeds a platform table from the blessing list it borrows. Each blessing is one section: row 0
 * shows the blessing and later rows show its replies. Cells are reused under one of two
 * identifiers, chosen by row. Author and reply taps on a cell are forwarded through the table's
 * own callbacks, so the page can set them at any time. Row heights come from each entry's
 * displayHeight, and headers and footers take no height.
 */
#include "detail/screens/BlessTable.h"

#include "detail/screens/BlessRowCell.h"

namespace tendril {

using namespace tendril::platform;

int BlessTable::numberOfSections(TableView&) { return static_cast<int>(list_.blessListArray().size()); }

int BlessTable::numberOfRows(TableView&, int section) { return list_.numberOfRows(section); }

// A dequeued cell may have shown another row, so its content and both callbacks are set again
// here. Every cell is pointed at the table's one nameWidths_ map.
std::shared_ptr<TableViewCell> BlessTable::cellForRow(TableView& table, IndexPath indexPath) {
    const bool blessingRow = indexPath.row == 0;
    const char* identifier = blessingRow ? BlessRowCell::blessingIdentifier : BlessRowCell::replyIdentifier;
    auto cell = std::dynamic_pointer_cast<BlessRowCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = std::make_shared<BlessRowCell>(identifier);
    cell->setNameWidths(&nameWidths_);
    cell->onAuthor = [this](const std::string& userid, const std::string& username) {
        if (onAuthor) onAuthor(userid, username);
    };
    cell->onReply = [this](AvatarButton& button) {
        if (onReply) onReply(button);
    };
    const PhotoBlessInfo& blessing = list_.blessing(indexPath.section);
    if (blessingRow)
        cell->showBlessing(blessing);
    else
        cell->showReply(list_.reply(indexPath.section, indexPath.row), blessing.blessid.value_or(""));
    return cell;
}

bool BlessTable::canEditRow(TableView&, IndexPath indexPath) { return canDelete && canDelete(indexPath); }

void BlessTable::commitEditingStyle(TableView&, TableViewCellEditingStyle style, IndexPath indexPath) {
    if (style == TableViewCellEditingStyle::Delete && onDelete) onDelete(indexPath);
}

std::optional<double> BlessTable::heightForRow(TableView&, IndexPath indexPath) {
    if (indexPath.row == 0) return list_.blessing(indexPath.section).displayHeight;
    return list_.reply(indexPath.section, indexPath.row).displayHeight;
}

std::optional<double> BlessTable::heightForHeader(TableView&, int) { return 0.0; }

std::optional<double> BlessTable::heightForFooter(TableView&, int) { return 0.0; }

// The row is deselected at once. Only a blessing row toggles its replies; a tap on a reply row
// does nothing more.
void BlessTable::didSelectRow(TableView& table, IndexPath indexPath) {
    table.deselectRow(indexPath, false);
    if (indexPath.row == 0 && onToggle) onToggle(indexPath.section);
}

std::string BlessTable::titleForDeleteConfirmation(TableView&, IndexPath) { return "删除"; }

} // namespace tendril
