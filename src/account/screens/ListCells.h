#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tendril {

// A row of the account screens' grouped lists: the picture of its place in the group
// (see listRowImage) behind it, no separator of its own.
std::shared_ptr<platform::TableViewCell> makeListCell(int row, int count, double height);

// A title label as the menu rows show it: at (15, 0) across the row, vertically centred.
std::shared_ptr<platform::Label> makeRowTitle(const std::string& text, double height, double fontSize);

} // namespace tendril
