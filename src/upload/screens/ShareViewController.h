#pragma once

#include "platform/ui/ViewController.h"

namespace tendril {

// The third tab: taking or picking a photo to publish. Until it is built this root is an empty screen under
// its title.
class ShareViewController : public platform::ViewController {
public:
    const char* className() const override { return "ShareViewController"; }

protected:
    void viewDidLoad() override;
};

} // namespace tendril
