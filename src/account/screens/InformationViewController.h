#pragma once

#include "platform/ui/ViewController.h"

namespace tendril {

// The fifth tab: the settings menu. Until it is built this root is an empty screen under its title.
class InformationViewController : public platform::ViewController {
public:
    const char* className() const override { return "InformationViewController"; }

protected:
    void viewDidLoad() override;
};

} // namespace tendril
