#pragma once

#include "platform/ui/ViewController.h"

namespace tendril {

// The first tab: the family's own photo wall. Until it is built this root is an empty screen under its title.
class MyInfoViewController : public platform::ViewController {
public:
    const char* className() const override { return "MyInfoViewController"; }

protected:
    void viewDidLoad() override;
};

} // namespace tendril
