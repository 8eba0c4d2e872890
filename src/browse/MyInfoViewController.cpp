/*
 * Gives the "我的" screen a white background and its navigation title once its view loads.
 */
#include "browse/MyInfoViewController.h"

#include "messages/NaviTitle.h"

namespace tendril {

void MyInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "我的");
}

} // namespace tendril
