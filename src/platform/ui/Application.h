#pragma once

namespace tendril::platform {

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// Application-wide interface state: the status bar, the network activity indicator and the
// device's orientation (a change posts deviceOrientationDidChangeNotification with the new
// orientation as payload). Main thread only.
class Application {
public:
    static constexpr double statusBarHeight = 20;

    static Application& shared();

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    DeviceOrientation orientation() const { return orientation_; }
    void setOrientation(DeviceOrientation orientation);
    // Puts everything back as at start (tests).
    void reset();

private:
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
};

} // namespace tendril::platform
