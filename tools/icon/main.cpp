// vellmoor-icon: draws the app's icon, a square SVG, as a square PNG of the given side, with the renderer's librsvg.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    int side = 0;
    // argv[2] is read only when all three arguments are there.
    const std::string_view sideText = argc == 4 ? argv[2] : "";
    const auto [end, parsed] = std::from_chars(sideText.data(), sideText.data() + sideText.size(), side);
    // The end pointer must reach the end of the text: "64px" parses as 64 but stops at the p, and
    // is refused.
    if (argc != 4 || parsed != std::errc{} || end != sideText.data() + sideText.size() || side < 16 || side > 4096) {
        std::cerr << "usage: vellmoor-icon ICON.svg SIDE OUT.png   (SIDE in pixels, 16 to 4096)\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream document;
    document << in.rdbuf();
    if (!in) {
        std::cerr << "vellmoor-icon: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string svg = std::move(document).str();
    // Loading and drawing share this pointer, which GLib wants null at the start of a call. The
    // test below draws only if loading gave a handle, so a loading error is never passed on to the
    // second call.
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> canvas(cairo_create(surface.get()), cairo_destroy);
    // The drawing is scaled to fit this rectangle, whatever size the SVG states: a side of 512
    // fits it into 512 by 512 pixels.
    const RsvgRectangle viewport{0, 0, static_cast<double>(side), static_cast<double>(side)};
    if (!handle || !rsvg_handle_render_document(handle.get(), canvas.get(), &viewport, &error)) {
        std::cerr << "vellmoor-icon: cannot draw " << argv[1] << (error ? std::string(": ") + error->message : "")
                  << '\n';
        if (error) g_error_free(error);
        return 1;
    }
    // Finishes any pending drawing before the pixels are read for the PNG.
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "vellmoor-icon: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
