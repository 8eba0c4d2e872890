#include "browse/screens/MyInfoViewController.h"

#include "shared/NaviTitle.h"

namespace tendril {

void MyInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "我的");
}

} // namespace tendril
