#pragma once

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tendril::platform {

class NavigationController;

// A screen: it owns a view tree that is made on first use (loadView, then viewDidLoad) and
// is told when it appears and disappears, always in will/did pairs with the same animated
// flag. Controllers are shared; a container (navigation controller, presenting screen)
// holds the controllers it shows, and a controller knows its container weakly.
//
// Main thread only.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual const char* className() const { return "ViewController"; }

    View* view();
    std::shared_ptr<View> viewShared();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Replaces the view (loadView calls this with the view it built).
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return navigationItem_.title(); }
    void setTitle(std::string title) { navigationItem_.setTitle(std::move(title)); }
    NavigationItem& navigationItem() { return navigationItem_; }
    NavigationController* navigationController() const { return navigationController_; }
    ViewController* parentViewController() const { return parent_; }

    // Modal presentation: the presented screen's view covers the window until dismissed.
    void presentModalViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Dismisses the screen this one presents, or, on a presented screen, itself.
    void dismissModalViewController(bool animated);
    ViewController* modalViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }

    bool isVisible() const { return appearance_ == Appearance::Appeared; }

    // Containers call these to drive the appearance calls; each begin has one end.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();

    // Used by containers to link a child.
    void setParent(ViewController* parent, NavigationController* navigation) {
        parent_ = parent;
        navigationController_ = navigation;
    }

    Responder* nextResponder() const override;

    // The appearance calls. Containers drive them through begin/endAppearance; a screen
    // that keeps stacks of its own (a tab controller) may also call them directly.
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

protected:
    // Builds the view; the default is an empty white view of 320 × 460.
    virtual void loadView();
    virtual void viewDidLoad() {}

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    std::shared_ptr<View> view_;
    NavigationItem navigationItem_;
    NavigationController* navigationController_ = nullptr;
    ViewController* parent_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Appearance appearance_ = Appearance::Disappeared;
    bool pendingAnimated_ = false;
    bool loading_ = false;
};

} // namespace tendril::platform
