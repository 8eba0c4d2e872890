/*
 * Builds a 320 × 44 row view whose content view holds an image and two labels. The cell style
 * picks the label fonts and colours here, and how the labels are placed in layoutSubviews. The
 * selected and highlighted flags together decide whether the selected background and the labels
 * light up. The delete confirmation button is created and removed on demand. Touches report taps
 * to the owning table, which TableView sets through setTable while the cell is shown.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/TableView.h"

namespace tendril::platform {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)), style_(style) {
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setBackgroundColor(Color::clear());
    imageView_ = std::make_shared<ImageView>();
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::boldSystemFont(style == TableViewCellStyle::Subtitle ? 18 : 20));
    textLabel_->setBackgroundColor(Color::clear());
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setFont(Font::systemFont(style == TableViewCellStyle::Subtitle ? 14 : 17));
    detailTextLabel_->setTextColor(style == TableViewCellStyle::Subtitle ? Color::gray()
                                                                         : Color::rgb(56, 84, 135));
    detailTextLabel_->setBackgroundColor(Color::clear());
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
    addSubview(contentView_);
}

void TableViewCell::setAccessoryType(TableViewCellAccessory accessory) {
    accessory_ = accessory;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background view beneath the content view.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        // A new selected background starts hidden unless the cell is already selected or
        // highlighted. It goes just above the background view when there is one.
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // With selection style None the cell never lights, though selected_ is still recorded.
    bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!lit);
    textLabel_->setHighlighted(lit);
    detailTextLabel_->setHighlighted(lit);
}

void TableViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    // Re-runs setSelected so the lit state is recomputed from both flags.
    setSelected(selected_);
}

void TableViewCell::setEditing(bool editing) {
    if (editing_ == editing) return;
    editing_ = editing;
    // Leaving editing also removes any delete confirmation.
    if (!editing) hideDeleteConfirmation();
    setNeedsLayout();
}

// Replaces any existing button. The width is the larger of 64 and the fitted title width plus 16,
// and the button is right-aligned 10 points from the edge and centred vertically. In a 320 × 44
// cell with a 70-wide title, the button is 86 wide at x 224, y 7.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm) {
    hideDeleteConfirmation();
    deleteButton_ = std::make_shared<Button>(Rect{0, 0, 64, 30});
    deleteButton_->setTitle(title);
    deleteButton_->setBackgroundColor(Color::rgb(200, 30, 30));
    deleteButton_->setCornerRadius(4);
    Size fitted = deleteButton_->sizeThatFits({0, 0});
    double width = std::max(64.0, fitted.width + 16);
    Rect b = bounds();
    deleteButton_->setFrame({b.width() - width - 10, (b.height() - 30) / 2, width, 30});
    deleteButton_->onTap = std::move(onConfirm);
    addSubview(deleteButton_);
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
}

// Resets selection, highlight, confirmation and alpha only. Label text and the image are left for
// the data source to overwrite.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation();
    setAlpha(1);
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    // The left inset reserves room for the editing control. A standard accessory reserves
    // accessoryWidth plus 10 on the right, but only outside editing mode.
    double left = editing_ ? editingControlWidth : 0;
    double right = 0;
    if (accessoryView_) {
        Rect f = accessoryView_->frame();
        right = f.width() + 10;
        accessoryView_->setFrame(
            {b.width() - 10 - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
    } else if (accessory_ != TableViewCellAccessory::None && !editing_) {
        right = accessoryWidth + 10;
    }
    contentView_->setFrame({left, 0, b.width() - left - right, b.height()});
    Rect content = contentView_->bounds();
    double x = 10;
    if (imageView_->hasImage()) {
        Size s = imageView_->sizeThatFits({0, 0});
        // An image without a natural width is shown as a square the height of the content.
        if (s.width == 0) s = {content.height(), content.height()};
        imageView_->setFrame({0, (content.height() - s.height) / 2, s.width, s.height});
        x = s.width + 10;
    }
    double width = content.width() - x - 10;
    // Subtitle stacks the labels at 55% and 40% of the height. Value1 right-aligns the detail and
    // narrows the text label. The other branch shrinks the detail label to zero size, as do
    // Subtitle and Value1 when the detail text is empty.
    if (style_ == TableViewCellStyle::Subtitle && !detailTextLabel_->text().empty()) {
        textLabel_->setFrame({x, 2, width, content.height() * 0.55});
        detailTextLabel_->setFrame({x, content.height() * 0.55, width, content.height() * 0.4});
    } else if (style_ == TableViewCellStyle::Value1 && !detailTextLabel_->text().empty()) {
        Size detail = detailTextLabel_->sizeThatFits({0, 0});
        detailTextLabel_->setFrame({content.width() - 10 - detail.width, 0, detail.width, content.height()});
        textLabel_->setFrame({x, 0, width - detail.width - 10, content.height()});
    } else {
        textLabel_->setFrame({x, 0, width, content.height()});
        detailTextLabel_->setFrame({x, 0, 0, 0});
    }
}

// A highlight shows only while the cell belongs to a table that allows selection.
void TableViewCell::touchesBegan(const Touch&) {
    if (table_ && table_->allowsSelection()) setHighlighted(true);
}

void TableViewCell::touchesEnded(const Touch& touch) {
    // Holds the cell alive because cellTapped can reload the table and drop the cell.
    auto protector = shared_from_this();
    setHighlighted(false);
    Point location = touch.locationIn(*this);
    // Only touches that end inside the cell count. The location is passed in cell coordinates so
    // cellTapped can test the editing control area.
    if (table_ && bounds().contains(location)) table_->cellTapped(*this, location);
}

// A cancelled touch clears the highlight without reporting a tap.
void TableViewCell::touchesCancelled(const Touch&) { setHighlighted(false); }

} // namespace tendril::platform
