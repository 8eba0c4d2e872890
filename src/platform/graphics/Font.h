#pragma once

#include <string>
#include <utility>

namespace tendril::platform {

enum class FontWeight { Regular, Bold };

// A font asked for by family, size in points and weight. Families the machine lacks fall
// back to the project's CJK-capable face, so Chinese text always has glyphs and the same
// measurements on every machine that ran the install script.
struct Font {
    std::string family = systemFamily;
    double size = 17;
    FontWeight weight = FontWeight::Regular;

    static constexpr const char* systemFamily = "WenQuanYi Micro Hei";

    static Font systemFont(double size) { return Font{systemFamily, size, FontWeight::Regular}; }
    static Font boldSystemFont(double size) { return Font{systemFamily, size, FontWeight::Bold}; }
    static Font named(std::string family, double size) {
        return Font{std::move(family), size, FontWeight::Regular};
    }

    Font withSize(double newSize) const { return Font{family, newSize, weight}; }

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace tendril::platform
