/*
 * Gives screens the shared navigation-bar pieces: a custom title label, the back action and its
 * button, and a bar that draws its own background image. The back button holds its screen weakly
 * and pops through pressBack, so a button that outlives its screen does nothing.
 */
#include "shared/NaviTitle.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace tendril {

using namespace platform;

void setNaviTitle(ViewController& screen, const std::string& text) {
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 44});
    label->setText(text);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    label->setOpaque(false);
    label->setTextColor(Color::white());
    label->setFont(Font::named("Helvetica", 21));
    // The plain title is set as well as the custom title view, so both carry the same text.
    screen.navigationItem().setTitle(text);
    screen.navigationItem().setTitleView(label);
}

void pressBack(ViewController& screen) {
    if (auto* navigation = screen.navigationController()) navigation->popViewController(true);
}

std::shared_ptr<Button> makeBackButton(ViewController& screen) {
    auto button = std::make_shared<Button>(Rect{5, 6, 50, 31}, ButtonType::Custom);
    button->setTitle("返回");
    button->titleLabel().setFont(Font::systemFont(13));
    button->setBackgroundImageNamed("btn01.png");
    button->setBackgroundImageNamed("btn01_h.png", ControlState::Highlighted);
    // weak_from_this is empty unless the screen is owned by a shared_ptr; in that case taps never
    // reach pressBack.
    std::weak_ptr<ViewController> weak = screen.weak_from_this();
    button->onTap = [weak] {
        if (auto target = weak.lock()) pressBack(*target);
    };
    return button;
}

// The image is set at construction, so the bar returned by make() is already styled when
// NavigationController receives it.
MyUINavigationBar::MyUINavigationBar() { setBackgroundImageName("bar_bg.png"); }

std::shared_ptr<NavigationBar> MyUINavigationBar::make() { return std::make_shared<MyUINavigationBar>(); }

} // namespace tendril
