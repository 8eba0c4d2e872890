/*
 * Reports every picture source as available except the camera.
 */
#include "platform/device/ImagePicker.h"

namespace tendril::platform {

bool isSourceTypeAvailable(ImagePickerSource source) { return source != ImagePickerSource::Camera; }

} // namespace tendril::platform
