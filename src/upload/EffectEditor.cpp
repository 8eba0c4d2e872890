/*
 * Keeps the effects screen's pictures: a preview copy scaled down from the working picture, the
 * effect rendered on that preview, and the quarter turns given to it. finalPicture replays the
 * effect and turns at full size on the working picture.
 */
#include "upload/EffectEditor.h"

#include "upload/Effects.h"
#include "upload/ImageUtil.h"

#include <algorithm>

namespace tendril {

namespace {

platform::ImageRef turned(platform::ImageRef picture, int quarterTurns) {
    if (!picture || quarterTurns % 4 == 0) {
        return picture;
    }
    // Only the remainder counts: 5 turns rotate 90 degrees and 4 turns none.
    return ImageUtil::imageRotated(*picture, 90.0 * (quarterTurns % 4));
}

} // namespace

EffectEditor::EffectEditor(platform::ImageRef original, double previewPixels)
    : original_(std::move(original)), editData_(original_), previewPixels_(previewPixels) {
    if (editData_ && editData_->width() > 0 && editData_->height() > 0) {
        const double w = editData_->width();
        const double h = editData_->height();
        // Example: a 3000 × 2000 picture with previewPixels 640 gives scale min(1, 0.213, 0.32) =
        // 0.213, a 640 × 427 preview; a picture already within the square shares editData_ as its
        // preview.
        const double scale = std::min({1.0, previewPixels_ / w, previewPixels_ / h});
        preview_ = scale < 1.0 ? ImageUtil::fitInSize(*editData_, w * scale, h * scale) : editData_;
    }
}

platform::ImageRef EffectEditor::choose(int tag) {
    // rendered_ and selectedTag_ change before the render, so a null result keeps the previous
    // renderedPreview_, tag and turns, which finalPicture then replays.
    selectedTag_ = tag;
    if (tag == 0) {
        rendered_ = false;
        return nullptr;
    }
    rendered_ = true;
    platform::ImageRef result = renderEffect(preview_, tag, EffectSize::Full);
    if (!result) {
        return nullptr;
    }
    renderedPreview_ = std::move(result);
    renderedTag_ = tag;
    renderedTurns_ = 0;
    return renderedPreview_;
}

void EffectEditor::rotate() {
    if (rendered_) {
        if (renderedPreview_) {
            renderedPreview_ = ImageUtil::imageRotated(*renderedPreview_, 90);
            ++renderedTurns_;
        }
        return;
    }
    if (!editData_) {
        return;
    }
    editData_ = ImageUtil::imageRotated(*editData_, 90);
    preview_ = ImageUtil::imageRotated(*preview_, 90);
}

platform::ImageRef EffectEditor::finalPicture() const {
    if (!rendered_ || !renderedPreview_) {
        return editData_;
    }
    platform::ImageRef full = renderEffect(editData_, renderedTag_, EffectSize::Full);
    return full ? turned(std::move(full), renderedTurns_) : editData_;
}

} // namespace tendril
