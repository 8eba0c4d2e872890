/*
 * Keeps a spinner's size, colour and visibility in step with its style and animating state, hiding
 * it while stopped when hidesWhenStopped_ is set.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace tendril::platform {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style) {
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::clear());
    setStyle(style);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    // The centre is kept while the size changes, so a restyled spinner stays where it was placed;
    // any colour set earlier is replaced.
    double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    Point c = center();
    setBounds({0, 0, side, side});
    setCenter(c);
    color_ = style == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating the spinner stays visible; the new setting applies at the next stop.
    if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

} // namespace tendril::platform
