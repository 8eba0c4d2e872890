#include "browse/screens/AttentionViewController.h"

#include "shared/NaviTitle.h"

namespace tendril {

void AttentionViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "我关注的");
}

} // namespace tendril
