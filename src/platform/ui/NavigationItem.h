#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril::platform {

// A bar item. Screens give their bar items as custom views (image buttons); a plain item
// with a title and onTap is drawn as a bordered button by the navigation bar.
class BarButtonItem {
public:
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}
    BarButtonItem(std::string title, std::function<void()> onTap)
        : title_(std::move(title)), onTap_(std::move(onTap)) {}

    const std::shared_ptr<View>& customView() const { return customView_; }
    const std::string& title() const { return title_; }
    const std::function<void()>& onTap() const { return onTap_; }

private:
    std::shared_ptr<View> customView_;
    std::string title_;
    std::function<void()> onTap_;
};

// What a screen shows in the navigation bar while it is on top.
class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { left_ = std::move(item); }
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { right_ = std::move(item); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }

private:
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<BarButtonItem> left_;
    std::shared_ptr<BarButtonItem> right_;
    bool hidesBackButton_ = false;
};

} // namespace tendril::platform
