// Draws every picture of the application bundle at 1x and 2x, and a contact sheet of all of
// them for review.
//
//   tendril-artwork --out DIR [--sheet FILE.png]   write DIR/name.png and DIR/name@2x.png
//   tendril-artwork --list                         print "name width height" per picture
#include "Canvas.h"
#include "Catalogue.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace tendril::artwork;

namespace {

// These deleters let unique_ptr destroy cairo surfaces and contexts on every return path.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Each picture gets a fresh context, so cairo state a painter sets ends with that picture. The
// scale maps the artwork's point size onto the pixel size, and the painter works only in points.
// The context is destroyed on return, while the surface, which holds its own cairo reference, is
// handed back flushed and ready to read.
Surface render(const Artwork& artwork, int scale) {
    int width = pixelsFor(artwork.width, scale), height = pixelsFor(artwork.height, scale);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    // Fractional point sizes are rounded to whole pixels; the painter still fills them.
    cairo_scale(cr.get(), width / artwork.width, height / artwork.height);
    Canvas canvas(cr.get(), artwork.width, artwork.height);
    artwork.paint(canvas);
    cairo_surface_flush(surface.get());
    return surface;
}

bool writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    // Write beside and rename so a reader never sees half a picture.
    auto partial = path;
    partial += ".partial";
    // If the PNG write fails, the function returns false before any rename. The rename replaces an
    // existing picture at the path.
    if (cairo_surface_write_to_png(surface, partial.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

bool writeContactSheet(const std::filesystem::path& path) {
    // The sheet has 8 columns. Each cell is 150 wide and 174 tall including the label, and a
    // 60-point header sits on top. 100 pictures give 13 rows, so the sheet is 1200 × 2322.
    const int columns = 8, cell = 150, box = 120, label = 24;
    const auto& items = catalogue();
    int rows = static_cast<int>((items.size() + columns - 1) / columns);
    Surface sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cell, rows * (cell + label) + 60));
    Context cr(cairo_create(sheet.get()));
    Canvas canvas(cr.get(), columns * cell, rows * (cell + label) + 60);
    canvas.roundedRect(0, 0, canvas.width(), canvas.height(), 0);
    canvas.fill(Colour::rgb(247, 244, 242));
    canvas.text("Tendril artwork (" + std::to_string(items.size()) + " pictures, drawn at 2x)", 20, 10,
                canvas.width() - 40, 40, 22, palette::brandDeep, true, Align::Left);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Artwork& artwork = items[i];
        double x = static_cast<double>(i % columns) * cell,
               y = 60 + static_cast<double>(i / columns) * (cell + label);
        // A checkerboard shows where a picture is transparent.
        for (int cy = 0; cy < box; cy += 10)
            for (int cx = 0; cx < box; cx += 10) {
                cairo_rectangle(cr.get(), x + 15 + cx, y + 10 + cy, 10, 10);
                // (cx + cy) / 10 alternates parity from one 10-point square to the next, so the
                // greys form a checkerboard over the 120-point box.
                canvas.fill(((cx + cy) / 10) % 2 ? Colour::rgb(225, 225, 225) : Colour::rgb(250, 250, 250));
            }
        Surface picture = render(artwork, 2);
        double pw = cairo_image_surface_get_width(picture.get()),
               ph = cairo_image_surface_get_height(picture.get());
        // The picture is shrunk to fit the 120-point box but never enlarged. A 240 × 88 render
        // gets fit = 0.5 and is drawn 120 × 44, offset (120 - 44) / 2 = 38 down to centre it.
        double fit = std::min({box / pw, box / ph, 1.0});
        cairo_save(cr.get());
        cairo_translate(cr.get(), x + 15 + (box - pw * fit) / 2, y + 10 + (box - ph * fit) / 2);
        cairo_scale(cr.get(), fit, fit);
        cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        char size[64];
        std::snprintf(size, sizeof size, "%g × %g", artwork.width, artwork.height);
        canvas.text(artwork.name, x + 2, y + box + 12, cell - 4, 16, 12, palette::ink, true);
        canvas.text(size, x + 2, y + box + 28, cell - 4, 14, 10, palette::inkSoft);
    }
    cairo_surface_flush(sheet.get());
    return writePng(sheet.get(), path);
}

} // namespace

// Arguments are read in order. --out and --sheet take the next argument, and anything else,
// including a flag with no value, prints usage and exits with 2. --list prints and exits before
// anything is written, even when --out is given. Pictures are written at 1x and 2x and the run
// stops at the first failure with exit 1; the sheet comes last.
int main(int argc, char** argv) {
    std::filesystem::path out, sheet;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
            sheet = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else {
            std::fprintf(stderr, "usage: tendril-artwork --out DIR [--sheet FILE.png] | --list\n");
            return 2;
        }
    }
    if (list) {
        for (const auto& artwork : catalogue())
            std::printf("%s %g %g\n", artwork.name.c_str(), artwork.width, artwork.height);
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "tendril-artwork: --out DIR is required\n");
        return 2;
    }
    std::error_code error;
    // Missing parent directories are created too, and a directory that already exists is accepted.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "tendril-artwork: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    for (const auto& artwork : catalogue()) {
        for (int scale : {1, 2}) {
            Surface surface = render(artwork, scale);
            auto path = out / fileNameAtScale(artwork.name, scale);
            if (!writePng(surface.get(), path)) {
                std::fprintf(stderr, "tendril-artwork: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    if (!sheet.empty() && !writeContactSheet(sheet)) {
        std::fprintf(stderr, "tendril-artwork: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
