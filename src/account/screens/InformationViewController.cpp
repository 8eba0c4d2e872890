#include "account/screens/InformationViewController.h"

#include "shared/NaviTitle.h"

namespace tendril {

void InformationViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "更多");
}

} // namespace tendril
