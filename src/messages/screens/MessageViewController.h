#pragma once

#include "platform/ui/ViewController.h"

namespace tendril {

// The fourth tab: received blessings and notices. Until it is built this root is an empty screen under its
// title.
class MessageViewController : public platform::ViewController {
public:
    const char* className() const override { return "MessageViewController"; }

protected:
    void viewDidLoad() override;
};

} // namespace tendril
