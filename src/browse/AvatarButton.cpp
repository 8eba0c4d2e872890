/*
 * Gives AvatarButton its subview removal by handing the button to the shared
 * tendril::removeAllSubviews helper.
 */
#include "browse/AvatarButton.h"

#include "browse/RemoveAllSubviews.h"

namespace tendril {

void AvatarButton::removeAllSubviews() { tendril::removeAllSubviews(*this); }

} // namespace tendril
