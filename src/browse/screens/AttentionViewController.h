#pragma once

#include "platform/ui/ViewController.h"

namespace tendril {

// The second tab: photos of followed families and the show feed. Until it is built this root is an empty
// screen under its title.
class AttentionViewController : public platform::ViewController {
public:
    const char* className() const override { return "AttentionViewController"; }

protected:
    void viewDidLoad() override;
};

} // namespace tendril
