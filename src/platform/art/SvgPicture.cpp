#include "platform/art/SvgPicture.h"

#include "runtime/display/Symbol.h"

#include <librsvg/rsvg.h>

#include <cmath>

namespace vellmoor {

namespace {

// The documents have neither size nor viewBox, so one unit is one unit of the canvas and their origin stays put.
constexpr RsvgRectangle documentViewport{0, 0, 1000, 1000};

} // namespace

SvgPicture::SvgPicture(std::string document, std::string origin) : svg(std::move(document)), from(std::move(origin)) {}

SvgPicture::~SvgPicture() {
    if (handle) g_object_unref(handle);
}

void SvgPicture::load() const {
    if (handle) return;
    GError* error = nullptr;
    auto* loaded = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    const auto failed = [&](const char* what) {
        std::string message = from + ": " + what;
        if (error) {
            message += std::string(": ") + error->message;
            g_error_free(error);
        }
        if (loaded) g_object_unref(loaded);
        throw ArtError(message);
    };
    if (!loaded) failed("librsvg cannot read the drawing");
    RsvgRectangle inkRect{};
    RsvgRectangle logicalRect{};
    const std::string id = std::string("#") + drawingId;
    if (!rsvg_handle_get_geometry_for_layer(loaded, id.c_str(), &documentViewport, &inkRect, &logicalRect, &error))
        failed("librsvg cannot measure the drawing");
    handle = loaded;
    ink = Rect{inkRect.x, inkRect.y, inkRect.width, inkRect.height};
}

Rect SvgPicture::bounds() const {
    const std::lock_guard lock(guard);
    load();
    return ink;
}

void SvgPicture::paint(cairo_t* canvas) const {
    const std::lock_guard lock(guard);
    load();
    if (ink.empty()) return;
    cairo_matrix_t view;
    cairo_get_matrix(canvas, &view);
    const double scale = view.xx;
    const double steadier = std::ceil(scale * 2 - 1e-9) / 2;
    if (svg.find("<pattern") == std::string::npos || view.xy != 0 || view.yx != 0 || view.yy != scale || !(scale > 0) ||
        std::abs(steadier - scale) < 1e-9) {
        render(canvas);
        return;
    }
    // A pattern's tile that does not start and end on whole pixels sends every pixel of the fill down the slowest
    // path of the drawing library, many times slower than one that does. Such a drawing is drawn at the next
    // half-step of scale, where the art's tiles come to whole pixels, and brought to its own scale in one pass.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(canvas, &left, &top, &right, &bottom);
    const Rect shown = Rect{left, top, right - left, bottom - top}.intersected(ink);
    if (shown.empty()) return;
    // On even units, so that the tiles start on whole pixels too.
    const double x = std::floor(shown.x / 2) * 2, y = std::floor(shown.y / 2) * 2;
    const Rect area{x, y, shown.right() - x, shown.bottom() - y};
    const int width = static_cast<int>(std::ceil(area.width * steadier)) + 1;
    const int height = static_cast<int>(std::ceil(area.height * steadier)) + 1;
    cairo_surface_t* larger = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(larger) != CAIRO_STATUS_SUCCESS) {
        // No memory for the larger drawing: the slow way, then.
        cairo_surface_destroy(larger);
        render(canvas);
        return;
    }
    cairo_t* drawing = cairo_create(larger);
    cairo_scale(drawing, steadier, steadier);
    cairo_translate(drawing, -area.x, -area.y);
    try {
        render(drawing);
    } catch (...) {
        cairo_destroy(drawing);
        cairo_surface_destroy(larger);
        throw;
    }
    cairo_destroy(drawing);
    cairo_save(canvas);
    cairo_translate(canvas, area.x, area.y);
    cairo_scale(canvas, 1 / steadier, 1 / steadier);
    cairo_set_source_surface(canvas, larger, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(canvas), CAIRO_FILTER_GOOD);
    cairo_paint(canvas);
    cairo_restore(canvas);
    cairo_surface_destroy(larger);
}

void SvgPicture::render(cairo_t* canvas) const {
    const std::string id = std::string("#") + drawingId;
    GError* error = nullptr;
    if (!rsvg_handle_render_layer(handle, canvas, id.c_str(), &documentViewport, &error)) {
        const std::string message =
            from + ": librsvg cannot draw it" + (error ? std::string(": ") + error->message : "");
        if (error) g_error_free(error);
        throw ArtError(message);
    }
}

} // namespace vellmoor
