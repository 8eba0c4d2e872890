#include "messages/screens/MessageViewController.h"

#include "shared/NaviTitle.h"

namespace tendril {

void MessageViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "祝福");
}

} // namespace tendril
