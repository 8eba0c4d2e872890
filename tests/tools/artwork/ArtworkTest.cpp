/*
 * Checks the artwork from the outside. It scans the source tree for quoted picture names and
 * requires each to be in the catalogue and built at 1x and 2x. It requires catalogue names to be
 * unique, passed unchanged by the bundle's file-name check, and ending in .png. Each built PNG is
 * loaded with cairo to compare its pixel size and to require drawn pixels at 2x, and the contact
 * sheet's size is checked. Paths come from the build macros TENDRIL_BUILD_RESOURCES,
 * TENDRIL_SOURCE_TREE and TENDRIL_ARTWORK_SHEET.
 */
#include "Catalogue.h"

#include "platform/foundation/Files.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace tendril::artwork;
namespace fs = std::filesystem;

namespace {

const fs::path resources{TENDRIL_BUILD_RESOURCES};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface loadPng(const fs::path& path) {
    // Cairo hands back an error surface, not null, for a missing or unreadable file, so the status
    // decides. Returning nullptr lets the unique_ptr destroy that surface and lets tests use
    // ASSERT_NE.
    Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

// Picture names quoted in a source text. A printf-style placeholder stands for the first
// of a numbered series ("carousel%d.png" needs "carousel1.png"); a literal starting with "_"
// is a suffix glued to a name built elsewhere ("_s.png"), not a name.
std::set<std::string> pictureNamesIn(const std::string& text) {
    // A match is a quoted token ending in .png with no whitespace, slash or backslash, whose first
    // character is not an underscore. So "Documents/cache/x.png" and "not a picture.png" are
    // skipped.
    static const std::regex literal(R"re("([^"\s/\\_][^"\s/\\]*\.png)")re");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        std::string name = (*it)[1];
        // Each two-character placeholder becomes "1", for example "carousel%d.png" becomes
        // "carousel1.png". The search restarts from the beginning until none is left.
        for (const char* placeholder : {"%d", "%i", "%@"}) {
            // Erase and insert rather than replace: GCC 12 misreads the replace at -O3 (-Wrestrict).
            for (auto at = name.find(placeholder); at != std::string::npos; at = name.find(placeholder))
                name.erase(at, 2).insert(at, 1, '1');
        }
        names.insert(name);
    }
    return names;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ArtworkNames, ScannerFindsQuotedPictureNames) {
    struct Case {
        const char* source;
        std::set<std::string> expected;
    };
    // "b.jpg" is ignored because only .png counts; "_s.png" is ignored because it starts with an
    // underscore.
    const Case cases[] = {
        {R"(button.setImage(Image::named("btn01.png"));)", {"btn01.png"}},
        {R"(format("carousel%d.png", i); named("+.png"))", {"carousel1.png", "+.png"}},
        {R"("a.png" "b.jpg" "c.png")", {"a.png", "c.png"}},
        {R"(frame + (small ? "_s.png" : ".png"))", {}},
        {R"(path("Documents/cache/x.png"); "not a picture.png")", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureNamesIn(c.source), c.expected) << c.source;
}

TEST(ArtworkNames, EveryPictureNamedInTheSourcesExistsAtBothScales) {
    std::set<std::string> referenced;
    for (const auto& entry : fs::recursive_directory_iterator(TENDRIL_SOURCE_TREE)) {
        auto extension = entry.path().extension();
        // Only C++ sources and headers are scanned.
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        for (auto& name : pictureNamesIn(readAll(entry.path()))) referenced.insert(name);
    }
    for (const auto& name : referenced) {
        EXPECT_NE(findArtwork(name), nullptr) << name << " is used in src/ but not in the artwork catalogue";
        EXPECT_TRUE(fs::exists(resources / fileNameAtScale(name, 1))) << name;
        EXPECT_TRUE(fs::exists(resources / fileNameAtScale(name, 2))) << name;
    }
}

TEST(ArtworkNames, NamesAreUniqueAndServableByTheBundle) {
    std::set<std::string> seen;
    for (const auto& artwork : catalogue()) {
        EXPECT_TRUE(seen.insert(artwork.name).second) << "duplicate " << artwork.name;
        // The bundle's file-name check must accept each name and return it unchanged.
        auto safe = tendril::platform::files::safeFileName(artwork.name);
        ASSERT_TRUE(safe.has_value()) << artwork.name;
        EXPECT_EQ(*safe, artwork.name);
        EXPECT_EQ(fs::path(artwork.name).extension(), ".png") << artwork.name;
    }
}

TEST(ArtworkFiles, EveryPictureIsWrittenAtItsSizeAndIsNotBlank) {
    for (const auto& artwork : catalogue()) {
        for (int scale : {1, 2}) {
            auto path = resources / fileNameAtScale(artwork.name, scale);
            Surface surface = loadPng(path);
            ASSERT_NE(surface, nullptr) << path;
            EXPECT_EQ(cairo_image_surface_get_width(surface.get()), pixelsFor(artwork.width, scale)) << path;
            EXPECT_EQ(cairo_image_surface_get_height(surface.get()), pixelsFor(artwork.height, scale))
                << path;
            // Pixel content is checked only at 2x.
            if (scale != 2) continue;
            const unsigned char* data = cairo_image_surface_get_data(surface.get());
            int stride = cairo_image_surface_get_stride(surface.get());
            int opaque = 0;
            for (int y = 0; y < cairo_image_surface_get_height(surface.get()); ++y)
                for (int x = 0; x < cairo_image_surface_get_width(surface.get()); ++x)
                    if (data[y * stride + x * 4 + 3] > 32) ++opaque;
            EXPECT_GT(opaque, 0) << path << " draws nothing";
        }
    }
}

TEST(ArtworkFiles, ContactSheetShowsEveryPicture) {
    Surface sheet = loadPng(TENDRIL_ARTWORK_SHEET);
    ASSERT_NE(sheet, nullptr);
    // Eight cells of 150 across, one row of 174 per eight pictures under a 60-point title.
    int rows = static_cast<int>((catalogue().size() + 7) / 8);
    EXPECT_EQ(cairo_image_surface_get_width(sheet.get()), 8 * 150);
    EXPECT_EQ(cairo_image_surface_get_height(sheet.get()), rows * 174 + 60);
}

TEST(ArtworkFiles, ScaledNamesFollowTheRetinaConvention) {
    EXPECT_EQ(fileNameAtScale("btn01.png", 1), "btn01.png");
    EXPECT_EQ(fileNameAtScale("btn01.png", 2), "btn01@2x.png");
    EXPECT_EQ(fileNameAtScale("+.png", 2), "+@2x.png");
    // Sizes scale and then round: 13.5 points give 14 pixels at 1x and 27 at 2x.
    EXPECT_EQ(pixelsFor(13.5, 1), 14);
    EXPECT_EQ(pixelsFor(13.5, 2), 27);
}

} // namespace
