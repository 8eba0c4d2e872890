/*
 * Gives MyUIButton its subview removal through the shared tendril::removeAllSubviews helper.
 */
#include "browse/MyUIButton.h"

#include "browse/RemoveAllSubviews.h"

namespace tendril {

void MyUIButton::removeAllSubviews() { tendril::removeAllSubviews(*this); }

} // namespace tendril
