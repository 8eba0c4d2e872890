#pragma once

#include "platform/graphics/Font.h"

#include <limits>
#include <memory>
#include <string_view>

#include <pango/pango.h>

namespace tendril::platform {

// How text that does not fit is broken or cut. The wrapping modes measure every line;
// the others measure one line cut at the width.
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

struct PangoObjectDeleter {
    void operator()(void* object) const;
};
using PangoLayoutPtr = std::unique_ptr<PangoLayout, PangoObjectDeleter>;

// Text measurement and layout with Pango, one point to one layout unit. The renderer
// draws the layouts made here, so what a screen measures is what gets drawn.
//
// Any thread may call these; each thread keeps its own Pango context.
class TextMetrics {
public:
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    // A layout of `text` in `font`, wrapped at `width` (unlimited: one line per paragraph).
    // With a drawing context the layout follows that context's transform and options.
    static PangoLayoutPtr createLayout(std::string_view text, const Font& font, double width,
                                       LineBreakMode mode, PangoContext* context = nullptr);

    // The size of `text` wrapped at `maxWidth`, keeping only the whole lines that fit in
    // `maxHeight`; both figures are rounded up to whole points. Empty text measures 0 × 0.
    static TextSize measure(std::string_view text, const Font& font, double maxWidth = unlimited,
                            double maxHeight = unlimited, LineBreakMode mode = LineBreakMode::WordWrap);

    // The height of one line of the font (ascent plus descent, rounded up).
    static double lineHeight(const Font& font);
};

} // namespace tendril::platform
