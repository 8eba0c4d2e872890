#pragma once

namespace tendril::platform {

class NavigationController;
class ViewController;

// Told before a screen of the stack is shown (before its viewWillAppear) and after its
// slide has finished (after its viewDidAppear).
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& /*navigation*/, ViewController& /*controller*/,
                                        bool /*animated*/) {}
    virtual void didShowViewController(NavigationController& /*navigation*/, ViewController& /*controller*/,
                                       bool /*animated*/) {}
};

} // namespace tendril::platform
