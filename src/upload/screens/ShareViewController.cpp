#include "upload/screens/ShareViewController.h"

#include "shared/NaviTitle.h"

namespace tendril {

void ShareViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "拍照");
}

} // namespace tendril
