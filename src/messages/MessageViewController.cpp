/*
 * Gives the blessing screen a white background and the navigation title "祝福" once its view loads.
 */
#include "messages/MessageViewController.h"

#include "messages/NaviTitle.h"

namespace tendril {

void MessageViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::white());
    setNaviTitle(*this, "祝福");
}

} // namespace tendril
