#pragma once

#include "platform/graphics/Image.h"

namespace tendril {

// What the effects screen works on: the picture handed in (`originalData`), the working
// picture effects start from (`editData`, which a turn in the original state changes),
// the chosen effect and the quarter turns given to the rendered result.
//
// Effects are previewed on a reduced copy of the working picture, so switching costs a
// pass over a screen-sized picture; the chosen effect is rendered at full size only for
// the picture that goes on to be published (finalPicture). Main thread only.
class EffectEditor {
public:
    // `previewPixels`: the side of the square the preview copy is fitted into (the effects
    // screen's 320-point picture area at the screen's scale).
    EffectEditor(platform::ImageRef original, double previewPixels);

    const platform::ImageRef& original() const { return original_; }
    const platform::ImageRef& editData() const { return editData_; }
    const platform::ImageRef& preview() const { return preview_; }

    // Rendered state (tags 1-4 chosen): the result in `renderedPreview`; original state
    // (the state at first, and after tag 0): the working picture.
    bool isRendered() const { return rendered_; }
    int selectedTag() const { return selectedTag_; }
    const platform::ImageRef& renderedPreview() const { return renderedPreview_; }

    // An effect button. Tags 1-4 apply their effect to the working picture (effects never
    // stack) and answer the preview shown; an effect that yields nothing answers null and
    // leaves the shown result as it was. Tag 0 goes back to the original state.
    platform::ImageRef choose(int tag);

    // The rotate button, a quarter turn clockwise: the shown result turns in the rendered
    // state, the working picture in the original state.
    void rotate();

    // The picture as shown, at full size: the chosen effect and turns applied to the
    // working picture, or the working picture itself in the original state.
    platform::ImageRef finalPicture() const;

private:
    platform::ImageRef original_;
    platform::ImageRef editData_;
    platform::ImageRef preview_;
    platform::ImageRef renderedPreview_;
    double previewPixels_;
    bool rendered_ = false;
    int selectedTag_ = 0;
    // The effect and turns behind renderedPreview_, replayed at full size.
    int renderedTag_ = 0;
    int renderedTurns_ = 0;
};

} // namespace tendril
