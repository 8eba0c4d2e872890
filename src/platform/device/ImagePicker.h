#pragma once

namespace tendril::platform {

// Where a picture can come from. This desktop has no camera: screens that ask see it is
// unavailable and fall back to the library, as they would on a camera-less device.
enum class ImagePickerSource { PhotoLibrary, Camera, SavedPhotosAlbum };

bool isSourceTypeAvailable(ImagePickerSource source);

} // namespace tendril::platform
