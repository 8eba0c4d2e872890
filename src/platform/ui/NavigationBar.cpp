/*
 * Builds the bar's views for one navigation item: a left view or, failing that, a back button,
 * plus a right view and a title, each swapped into its slot by replace. Every showItem call
 * rebuilds all slots and lays them out at once. layoutSubviews pins the right view to the right
 * edge and centres the title. A left view is placed only while it still sits at the origin.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

namespace tendril::platform {

NavigationBar::NavigationBar() : View(Rect{0, 0, 320, height}) {
    setAutoresizingMask(Autoresizing::FlexibleWidth);
}

// The old view is removed only if it is still this bar's subview, so one already moved elsewhere
// is left alone. Passing the view already in the slot does nothing.
void NavigationBar::replace(std::shared_ptr<View>& slot, std::shared_ptr<View> view) {
    if (slot == view) return;
    if (slot && slot->superview() == this) slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) addSubview(slot);
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    if (!item) return nullptr;
    if (item->customView()) return item->customView();
    // A plain item becomes a 30-point-high bordered button, at least 50 points wide, with 8 points
    // of padding each side. A title 60 points wide gives a 76-point button.
    auto button = std::make_shared<Button>(Rect{0, 0, 50, 30}, ButtonType::Custom);
    button->setTitle(item->title());
    button->titleLabel().setFont(Font::boldSystemFont(12));
    button->setCornerRadius(5);
    button->setBorderWidth(1);
    Size fitted = button->sizeThatFits({0, 0});
    button->setFrame({0, 0, std::max(50.0, fitted.width + 16), 30});
    button->onTap = item->onTap();
    return button;
}

void NavigationBar::showItem(NavigationItem* item, NavigationItem* backItem, std::function<void()> onBack) {
    std::shared_ptr<View> left;
    if (item) left = viewFor(item->leftBarButtonItem());
    if (back_) {
        back_->removeFromSuperview();
        back_.reset();
    }
    // The back button appears only when there is no left view, there is an item below, and the top
    // item does not hide it. Its width is the title plus 20, kept between 50 and 120.
    if (!left && item && backItem && !item->hidesBackButton()) {
        back_ = std::make_shared<Button>(Rect{5, 7, 60, 30}, ButtonType::Custom);
        back_->setTitle(backItem->title().empty() ? "Back" : backItem->title());
        back_->titleLabel().setFont(Font::boldSystemFont(12));
        Size fitted = back_->sizeThatFits({0, 0});
        back_->setFrame({5, 7, std::clamp(fitted.width + 20, 50.0, 120.0), 30});
        back_->onTap = std::move(onBack);
        addSubview(back_);
    }
    replace(left_, left);
    replace(right_, item ? viewFor(item->rightBarButtonItem()) : nullptr);
    std::shared_ptr<View> title;
    if (item && item->titleView()) {
        title = item->titleView();
    } else if (item) {
        auto label = std::make_shared<Label>(Rect{0, 0, 200, height});
        label->setText(item->title());
        label->setFont(Font::boldSystemFont(20));
        label->setTextColor(Color::white());
        label->setBackgroundColor(Color::clear());
        label->setTextAlignment(TextAlignment::Center);
        title = label;
    }
    replace(title_, title);
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    // Custom views keep the frame their screen gave them when it placed them; otherwise
    // they sit 5 points in from the edges, centred vertically.
    if (left_) {
        Rect f = left_->frame();
        if (f.x() == 0 && f.y() == 0)
            left_->setFrame({5, (b.height() - f.height()) / 2, f.width(), f.height()});
    }
    if (right_) {
        Rect f = right_->frame();
        right_->setFrame({b.width() - 5 - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
    }
    if (title_) {
        Rect f = title_->frame();
        title_->setFrame({(b.width() - f.width()) / 2, (b.height() - f.height()) / 2, f.width(), f.height()});
    }
}

} // namespace tendril::platform
