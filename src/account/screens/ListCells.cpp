/*
 * Builds the plain pieces of the account lists. Cells get a given height, a clear background and a
 * picture chosen by listRowImage from the row's place and its group's size. Titles are dark labels
 * 25 points in from the left.
 */
#include "account/screens/ListCells.h"

#include "account/ListRows.h"
#include "platform/ui/ImageView.h"

namespace tendril {

using namespace tendril::platform;

std::shared_ptr<TableViewCell> makeListCell(int row, int count, double height) {
    auto cell = std::make_shared<TableViewCell>();
    cell->setFrame({0, 0, 320, height});
    cell->setBackgroundColor(Color::clear());
    cell->setBackgroundView(std::make_shared<ImageView>(Rect{0, 0, 320, height}, listRowImage(row, count)));
    return cell;
}

std::shared_ptr<Label> makeRowTitle(const std::string& text, double height, double fontSize) {
    auto label = std::make_shared<Label>(Rect{25, 0, 220, height});
    label->setText(text);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(Color::rgb(60, 50, 48));
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace tendril
