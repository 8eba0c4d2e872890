#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril::platform {

// The bar at the top of a navigation stack: the top item's title (or title view), its left
// and right items and, when the stack is deeper than one and the item has no left item, a
// back button titled after the item below. Subclasses change the look (a screen's own bar
// draws a picture as its background) and are handed to NavigationController's constructor.
class NavigationBar : public View {
public:
    static constexpr double height = 44;

    NavigationBar();
    const char* className() const override { return "NavigationBar"; }

    // The artwork drawn over the whole bar instead of the plain tint; empty for the tint.
    const std::string& backgroundImageName() const { return backgroundImageName_; }
    void setBackgroundImageName(std::string name) { backgroundImageName_ = std::move(name); }
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color color) { tintColor_ = color; }

    // Shows `item`; `backItem` is the item below it (null at the root).
    void showItem(NavigationItem* item, NavigationItem* backItem, std::function<void()> onBack);
    View* leftView() const { return left_.get(); }
    View* rightView() const { return right_.get(); }
    View* titleView() const { return title_.get(); }
    Button* backButton() const { return back_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);
    void replace(std::shared_ptr<View>& slot, std::shared_ptr<View> view);

    std::shared_ptr<View> left_;
    std::shared_ptr<View> right_;
    std::shared_ptr<View> title_;
    std::shared_ptr<Button> back_;
    std::string backgroundImageName_;
    Color tintColor_ = Color::rgb(109, 132, 162);
};

} // namespace tendril::platform
